// Paths the page may read and write: files chosen in a dialog, files dropped
// on the window, and dropped folders with their direct children (not their
// subfolders). Grants are kept as canonical paths, and every check resolves
// `..` and symbolic links first, so a link inside a granted folder cannot lead
// out of it.
#pragma once
#include <filesystem>
#include <set>
#include <string>

#include "result.h"

namespace tinuvo {

// The canonical form of an absolute path; a path that does not exist yet (a
// file about to be saved) resolves through its existing parent folder.
Result<std::filesystem::path> canonical_path(const std::string& path);

class FileScope {
 public:
  Status grant_file(const std::string& path);
  Status grant_directory(const std::string& path);
  bool allows(const std::string& path) const;

  const std::set<std::string>& files() const { return files_; }
  const std::set<std::string>& directories() const { return directories_; }

  std::string to_json() const;
  // Unreadable text gives an error; the caller then starts with an empty scope.
  static Result<FileScope> from_json(const std::string& text);

 private:
  std::set<std::string> files_;
  std::set<std::string> directories_;
};

// The grants file of the app's data folder. Saving writes a temporary file and
// renames it, so a crash never leaves half a grants file behind.
FileScope load_file_scope(const std::filesystem::path& file);
Status save_file_scope(const FileScope& scope, const std::filesystem::path& file);

}  // namespace tinuvo
