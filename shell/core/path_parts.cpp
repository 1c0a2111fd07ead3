/*
 * Splits paths as plain strings and never touches the file system. Trailing slashes are dropped
 * first, but a lone "/" is kept.
 */
#include "path_parts.h"

namespace tinuvo {
namespace {

std::string_view trim_trailing_slashes(std::string_view path) {
  while (path.size() > 1 && path.back() == '/') path.remove_suffix(1);
  return path;
}

}  // namespace

Result<std::string> path_basename(std::string_view path) {
  path = trim_trailing_slashes(path);
  // "", "/" and "///" have no last component; "a/b/" gives "b", and "name" gives itself.
  if (path.empty() || path == "/") return fail("path has no last component");
  size_t slash = path.rfind('/');
  return std::string(slash == std::string_view::npos ? path : path.substr(slash + 1));
}

Result<std::string> path_extname(std::string_view path) {
  auto name = path_basename(path);
  if (!name) return name;
  size_t dot = name->rfind('.');
  // ".bashrc" is a name, not an extension.
  if (dot == std::string::npos || dot == 0 || dot + 1 == name->size())
    return fail("path has no extension");
  return name->substr(dot + 1);
}

Result<std::string> path_dirname(std::string_view path) {
  path = trim_trailing_slashes(path);
  size_t slash = path.rfind('/');
  if (slash == std::string_view::npos) return fail("path has no parent");
  // A parent at the root is "/" itself, so "/a" gives "/" and "/" also gives "/". A name with no
  // slash, such as "a", has no parent.
  if (slash == 0) return std::string("/");
  return std::string(path.substr(0, slash));
}

}  // namespace tinuvo
