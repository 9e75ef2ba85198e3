#pragma once
// The save files on disk: where they are, reading them whole, replacing them
// so that a crash or a full disk never leaves half a save, and putting an
// unreadable save aside instead of overwriting it.
//
// Nothing here logs or throws; every failure comes back as a result for the
// caller to report.

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>

#include "engine/resources/TextAssets.h"

namespace game {

class SaveFileStore {
 public:
  // `folder` is the player's data folder; it is not created here.
  explicit SaveFileStore(std::filesystem::path folder);

  const std::filesystem::path& Folder() const { return folder_; }
  // folder/"data.dat"
  const std::filesystem::path& MainPath() const { return mainPath_; }
  // folder/"dataBackUp.dat"; only ever read.
  const std::filesystem::path& BackupPath() const { return backupPath_; }

  // True when `path` names a regular file (following links).
  static bool Exists(const std::filesystem::path& path);

  // The whole content of the file, byte for byte, or why there is none. Only
  // a regular file is read (links followed): a pipe, a device or a folder in
  // its place is refused at once, never waited on.
  static engine::FileText Read(const std::filesystem::path& path);
  // The same, without the reason.
  static std::optional<std::string> ReadText(const std::filesystem::path& path);

  // Replaces `target` with `text` atomically: the text goes to a new
  // temporary file in the same folder (".<name>.tmp-XXXXXX", locked while it
  // is written), is flushed to the disk, and the temporary file is then
  // renamed over `target`. On any failure the previous
  // file stays as it was, no temporary file is left, `reason` says why and
  // the result is false.
  static bool WriteTextAtomic(const std::filesystem::path& target, std::string_view text,
                              std::error_code& reason);
  static bool WriteTextAtomic(const std::filesystem::path& target, std::string_view text);

  // Removes the temporary files that writers of `target` killed mid-write
  // left in its folder, and returns how many. Only target's own temporary
  // names, only that folder, only regular files; a temporary file that a
  // writer is writing right now (another instance on the same folder) is
  // locked by it and stays.
  static int RemoveStaleTemporaries(const std::filesystem::path& target);

  // Renames `path` (whatever stands there: a file, a pipe, a folder) to
  // "<name>.unreadable-<YYYYMMDD-HHMMSS>" in the same folder, stamped with
  // engine::WallClock::Current(), so that an unreadable save survives the
  // fresh one written in its place. Never replaces an earlier kept file: a
  // second one in the same second gets "-2", "-3", ... after the stamp.
  // Returns the new path; nothing when `path` is missing or cannot be renamed
  // (then it is untouched), with `reason` saying why.
  static std::optional<std::filesystem::path> KeepAside(const std::filesystem::path& path,
                                                        std::error_code& reason);
  static std::optional<std::filesystem::path> KeepAside(const std::filesystem::path& path);

 private:
  std::filesystem::path folder_;
  std::filesystem::path mainPath_;
  std::filesystem::path backupPath_;
};

}  // namespace game
