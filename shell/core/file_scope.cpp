/*
 * Keeps the files and folders the page was granted and stores them as JSON. canonical_path
 * resolves links, or for a file not yet created resolves its parent and appends the name. Grants
 * and checks both compare canonical strings, so any alias of a granted path matches. A folder
 * grant covers the folder and its direct children only. Loading falls back to an empty scope on a
 * missing or bad file; saving writes a temporary file and renames it over the old one.
 */
#include "file_scope.h"

#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

namespace tinuvo {
namespace fs = std::filesystem;

Result<fs::path> canonical_path(const std::string& path) {
  fs::path p(path);
  // Empty and relative paths are refused before the filesystem is touched.
  if (path.empty() || !p.is_absolute()) return fail("path must be absolute: " + path);
  std::error_code ec;
  fs::path resolved = fs::canonical(p, ec);
  // The path exists, so it is returned with every link and "." or ".." resolved.
  if (!ec) return resolved;
  fs::path name = p.filename();
  // A missing path whose last part is empty (trailing slash), "." or ".." has no name to create.
  if (name.empty() || name == "." || name == "..") return fail("no such path: " + path);
  fs::path parent = fs::canonical(p.parent_path(), ec);
  // The parent must exist: "/home/u/new.txt" resolves if /home/u exists, while
  // "/home/u/gone/new.txt" fails.
  if (ec) return fail("no such folder: " + p.parent_path().string());
  // A dangling symbolic link must not count as "a file to be created".
  if (fs::is_symlink(fs::symlink_status(parent / name, ec))) return fail("dangling link: " + path);
  return parent / name;
}

Status FileScope::grant_file(const std::string& path) {
  auto canonical = canonical_path(path);
  if (!canonical) return Error{canonical.error()};
  // The canonical form is stored, so a later check through a link or ".." still matches.
  files_.insert(canonical->string());
  return ok_status();
}

Status FileScope::grant_directory(const std::string& path) {
  auto canonical = canonical_path(path);
  if (!canonical) return Error{canonical.error()};
  directories_.insert(canonical->string());
  return ok_status();
}

bool FileScope::allows(const std::string& path) const {
  auto canonical = canonical_path(path);
  if (!canonical) return false;
  const std::string text = canonical->string();
  if (files_.contains(text) || directories_.contains(text)) return true;
  // Only one level is covered: a grant of "/d" allows "/d/x" but not "/d/sub/x" unless "/d/sub" is
  // granted too.
  return directories_.contains(canonical->parent_path().string());
}

std::string FileScope::to_json() const {
  nlohmann::json doc{{"version", 1}, {"files", files_}, {"directories", directories_}};
  return doc.dump(2);
}

Result<FileScope> FileScope::from_json(const std::string& text) {
  // With exceptions off, bad JSON yields a discarded value, which fails the is_object check below.
  auto doc = nlohmann::json::parse(text, nullptr, /*allow_exceptions=*/false);
  if (!doc.is_object() || doc.value("version", 0) != 1) return fail("unreadable grants file");
  FileScope scope;
  for (const char* key : {"files", "directories"}) {
    auto list = doc.find(key);
    // A missing list is allowed, but a list or item of the wrong type fails the whole file.
    if (list == doc.end()) continue;
    if (!list->is_array()) return fail("unreadable grants file");
    for (const auto& item : *list) {
      if (!item.is_string()) return fail("unreadable grants file");
      auto& target = std::string_view(key) == "files" ? scope.files_ : scope.directories_;
      std::string path = item.get<std::string>();
      // Relative entries are dropped without error. Kept entries are stored as written, not
      // canonicalized again.
      if (fs::path(path).is_absolute()) target.insert(path);
    }
  }
  return scope;
}

FileScope load_file_scope(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  // A missing or unopenable file gives an empty scope, the same result as an unreadable one.
  if (!in) return {};
  std::stringstream text;
  text << in.rdbuf();
  auto scope = FileScope::from_json(text.str());
  return scope ? std::move(*scope) : FileScope{};
}

Status save_file_scope(const FileScope& scope, const fs::path& file) {
  std::error_code ec;
  fs::create_directories(file.parent_path(), ec);
  if (ec) return fail("cannot create " + file.parent_path().string() + ": " + ec.message());
  fs::path temp = file;
  // Writing a sibling .tmp file and renaming it means a failed write never leaves the grants file
  // half-written.
  temp += ".tmp";
  {
    std::ofstream out(temp, std::ios::binary | std::ios::trunc);
    out << scope.to_json();
    out.flush();
    // Flushing before checking the stream state makes a failed write show up here, before the
    // rename.
    if (!out) return fail("cannot write " + temp.string());
  }
  fs::rename(temp, file, ec);
  if (ec) return fail("cannot replace " + file.string() + ": " + ec.message());
  return ok_status();
}

}  // namespace tinuvo
