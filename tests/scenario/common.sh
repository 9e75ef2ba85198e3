# Helpers the scenarios share. Source it once $work (a scratch folder) is set.

fail() { echo "FAIL: $*"; exit 1; }

# Runs a command for at most a minute; keeps its exit status in $status and
# what it printed, both outputs, in $work/out.
status=0
run_checked() {
  status=0
  timeout 60 "$@" >"$work/out" 2>&1 || status=$?
}

# The last command was refused (exit 2) with exactly this line among its output.
refused() {
  [ "$status" -eq 2 ] || { cat "$work/out"; fail "$1: exit $status, not 2"; }
  grep -qxF -- "$1" "$work/out" || { cat "$work/out"; fail "no line: $1"; }
}
