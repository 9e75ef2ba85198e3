#include "engine/core/Json.h"

#include <fmt/format.h>

#include <exception>
#include <new>

namespace engine::json {
namespace {

// Builds the document from the parser's events, one level at a time, and
// stops the parser at the first level past the limit: the text is refused
// before anything that deep exists.
class DocumentBuilder {
 public:
  using number_integer_t = Json::number_integer_t;
  using number_unsigned_t = Json::number_unsigned_t;
  using number_float_t = Json::number_float_t;
  using string_t = Json::string_t;
  using binary_t = Json::binary_t;

  explicit DocumentBuilder(Json& root) : root_(root) {}

  const std::string& Error() const { return error_; }

  bool null() { return Place(nullptr); }
  bool boolean(bool v) { return Place(v); }
  bool number_integer(number_integer_t v) { return Place(v); }
  bool number_unsigned(number_unsigned_t v) { return Place(v); }
  bool number_float(number_float_t v, const string_t&) { return Place(v); }
  bool string(string_t& v) { return Place(std::move(v)); }
  bool binary(binary_t&) { return false; }  // never in a JSON text

  bool start_object(std::size_t) { return Open(Json::object()); }
  bool key(string_t& k) {
    member_ = &(*open_.back())[std::move(k)];
    return true;
  }
  bool end_object() { return Close(); }
  bool start_array(std::size_t) { return Open(Json::array()); }
  bool end_array() { return Close(); }

  bool parse_error(std::size_t position, const std::string&, const nlohmann::detail::exception& e) {
    // 406: a number the parser read as infinite.
    error_ = e.id == 406
                 ? fmt::format("a number at byte {} is beyond the range of a double", position)
                 : fmt::format("not valid JSON at byte {}", position);
    return false;
  }

 private:
  // Puts a value where the text has it: the root, the next element of the
  // open list, or the member of the open object whose key came last.
  Json* Put(Json&& value) {
    if (open_.empty()) {
      root_ = std::move(value);
      return &root_;
    }
    Json& container = *open_.back();
    if (container.is_array()) {
      container.get_ref<Json::array_t&>().push_back(std::move(value));
      return &container.back();
    }
    *member_ = std::move(value);
    return member_;
  }
  bool Place(Json&& value) {
    Put(std::move(value));
    return true;
  }
  bool Open(Json&& container) {
    if (open_.size() >= static_cast<std::size_t>(kMaxDepth)) {
      error_ = fmt::format("the text nests deeper than {} levels", kMaxDepth);
      return false;
    }
    open_.push_back(Put(std::move(container)));
    return true;
  }
  bool Close() {
    open_.pop_back();
    return true;
  }

  Json& root_;
  // The lists and objects being filled, outermost first. A pointer stays
  // valid while its container is open: only the innermost one grows.
  std::vector<Json*> open_;
  Json* member_ = nullptr;
  std::string error_;
};

}  // namespace

bool Parse(std::string_view text, Json& document, std::string& error) {
  document = Json();
  Json parsed;
  DocumentBuilder builder(parsed);
  bool ok = false;
  try {
    ok = Json::sax_parse(text.begin(), text.end(), &builder);
  } catch (const std::bad_alloc&) {
    error = "the text is too large to read";
    return false;
  } catch (const std::exception&) {
    error = "not valid JSON";
    return false;
  }
  if (!ok) {
    error = builder.Error().empty() ? "not valid JSON" : builder.Error();
    return false;
  }
  document = std::move(parsed);
  return true;
}

const Json* ParseListFile(std::string_view text, std::string_view key, Json& document,
                          std::string* error) {
  std::string why;
  if (Parse(text, document, why)) {
    const auto list = document.is_object() ? document.find(key) : document.end();
    if (document.is_object() && list != document.end() && list->is_array()) return &*list;
    why = fmt::format("expects an object with a list \"{}\"", key);
  }
  if (error) *error = std::move(why);
  return nullptr;
}

std::string PrintableAscii(std::string_view text) {
  std::string out(text);
  for (char& c : out) {
    if (c < 0x20 || c > 0x7e) c = '?';
  }
  return out;
}

void PrefixKey(Problem& p, std::string_view key) {
  std::string prefix(key);
  if (!p.path.empty() && p.path.front() != '[') prefix += '.';
  p.path.insert(0, prefix);
}

void PrefixIndex(Problem& p, std::size_t index) {
  std::string prefix = "[" + std::to_string(index) + "]";
  if (!p.path.empty() && p.path.front() != '[') prefix += '.';
  p.path.insert(0, prefix);
}

bool ReadValue(const Json& j, bool& out, Problem& p) {
  if (!j.is_boolean()) return Fail(p, "is not true or false");
  out = j.get<bool>();
  return true;
}

bool ReadValue(const Json& j, double& out, Problem& p) {
  if (!j.is_number()) return Fail(p, "is not a number");
  // Parse() refuses numbers beyond a double, so every value is finite.
  out = j.get<double>();
  return true;
}

bool ReadValue(const Json& j, float& out, Problem& p) {
  if (!j.is_number()) return Fail(p, "is not a number");
  const double v = j.get<double>();
  if (!std::isfinite(v) || std::fabs(v) > static_cast<double>(std::numeric_limits<float>::max())) {
    return Fail(p, "is not a number within the range of a float");
  }
  out = static_cast<float>(v);
  return true;
}

bool ReadValue(const Json& j, std::string& out, Problem& p) {
  if (!j.is_string()) return Fail(p, "is not a text");
  out = j.get_ref<const Json::string_t&>();
  return true;
}

namespace detail {
namespace {

// True when `v` is a whole number in [low, high]. `high` is 2^k - 1 for an
// integer type of k value bits: as a double it is either exact or rounds up
// to 2^k, so high + 1 is 2^k exactly and the comparison with it is exact.
bool WholeDouble(double v, double low, double high) {
  return std::isfinite(v) && v >= low && v < high + 1.0 && std::trunc(v) == v;
}

}  // namespace

bool WholeNumber(const Json& j, std::int64_t low, std::int64_t high, std::int64_t& out) {
  if (j.is_number_unsigned()) {
    const auto v = j.get<std::uint64_t>();
    if (v > static_cast<std::uint64_t>(high)) return false;
    out = static_cast<std::int64_t>(v);
    return true;
  }
  if (j.is_number_integer()) {
    const auto v = j.get<std::int64_t>();
    if (v < low || v > high) return false;
    out = v;
    return true;
  }
  if (j.is_number_float()) {
    const double v = j.get<double>();
    if (!WholeDouble(v, static_cast<double>(low), static_cast<double>(high))) return false;
    out = static_cast<std::int64_t>(v);
    return true;
  }
  return false;
}

bool WholeNumber(const Json& j, std::uint64_t high, std::uint64_t& out) {
  if (j.is_number_unsigned()) {
    const auto v = j.get<std::uint64_t>();
    if (v > high) return false;
    out = v;
    return true;
  }
  if (j.is_number_integer()) {
    const auto v = j.get<std::int64_t>();
    if (v < 0 || static_cast<std::uint64_t>(v) > high) return false;
    out = static_cast<std::uint64_t>(v);
    return true;
  }
  if (j.is_number_float()) {
    const double v = j.get<double>();
    if (!WholeDouble(v, 0.0, static_cast<double>(high))) return false;
    out = static_cast<std::uint64_t>(v);
    return true;
  }
  return false;
}

std::string NotAnInteger(bool isSigned, int bits, std::int64_t low, std::uint64_t high) {
  if (isSigned && bits == 32) return "is not a 32-bit integer";
  return fmt::format("is not a whole number from {} to {}", low, high);
}

}  // namespace detail
}  // namespace engine::json
