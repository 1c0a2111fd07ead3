/*
 * Turns request paths into asset-table keys. resolve_asset_path tries the exact path, then the
 * path with ".html", then /index.html. percent_decode rejects malformed escapes.
 */
#include "asset_lookup.h"

namespace tinuvo {

std::string resolve_asset_path(std::string_view request_path,
                               const std::function<bool(std::string_view)>& exists) {
  std::string path(request_path);
  // A missing leading slash is added: "a.js" becomes "/a.js", and an empty path becomes "/".
  if (path.empty() || path.front() != '/') path.insert(path.begin(), '/');
  if (exists(path)) return path;
  std::string with_html = path + ".html";
  if (exists(with_html)) return with_html;
  return "/index.html";
}

static int hex_value(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

std::optional<std::string> percent_decode(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '%') {
      out.push_back(text[i]);
      continue;
    }
    // Two characters must follow each '%': "%4" or a trailing "%" gives nullopt.
    if (i + 2 >= text.size()) return std::nullopt;
    int hi = hex_value(text[i + 1]), lo = hex_value(text[i + 2]);
    if (hi < 0 || lo < 0) return std::nullopt;
    // For example "%2F" gives 2*16+15 = 47, which is '/'. "%00" yields a NUL byte.
    out.push_back(static_cast<char>(hi * 16 + lo));
    i += 2;
  }
  return out;
}

}  // namespace tinuvo
