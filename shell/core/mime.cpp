/*
 * Maps a path to the Content-Type string it is served with. The text after the last dot of the
 * last path component is lower-cased and looked up in a fixed table of extensions. Rows marked as
 * text get a UTF-8 charset parameter appended. Anything unknown, or a name without an extension,
 * falls back to a generic binary type.
 */
#include "mime.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <utility>

namespace tinuvo {
namespace {

struct MimeRow {
  std::string_view extension;
  std::string_view type;
  bool text;
};

// The table is searched linearly from the top, and each extension appears once, so row order never
// changes the answer. Keys must be lower case because the lookup lower-cases only the path.
constexpr std::array<MimeRow, 28> kTable{{
    {"html", "text/html", true},
    {"htm", "text/html", true},
    {"js", "text/javascript", true},
    {"mjs", "text/javascript", true},
    {"css", "text/css", true},
    {"json", "application/json", true},
    {"map", "application/json", true},
    {"webmanifest", "application/manifest+json", true},
    {"txt", "text/plain", true},
    {"xml", "application/xml", true},
    {"svg", "image/svg+xml", true},
    {"wasm", "application/wasm", false},
    {"png", "image/png", false},
    {"jpg", "image/jpeg", false},
    {"jpeg", "image/jpeg", false},
    {"gif", "image/gif", false},
    {"webp", "image/webp", false},
    {"avif", "image/avif", false},
    {"ico", "image/vnd.microsoft.icon", false},
    {"bmp", "image/bmp", false},
    {"woff", "font/woff", false},
    {"woff2", "font/woff2", false},
    {"ttf", "font/ttf", false},
    {"otf", "font/otf", false},
    {"eot", "application/vnd.ms-fontobject", false},
    {"mp3", "audio/mpeg", false},
    {"mp4", "video/mp4", false},
    {"pdf", "application/pdf", false},
}};

// Dots in folder names are ignored: "/a.b/c" yields "" and "/assets/App.JS" yields "js". A
// trailing dot gives "", but a leading dot does not, so ".txt" yields "txt".
std::string lower_extension(std::string_view path) {
  size_t slash = path.rfind('/');
  std::string_view name = slash == std::string_view::npos ? path : path.substr(slash + 1);
  size_t dot = name.rfind('.');
  if (dot == std::string_view::npos || dot + 1 == name.size()) return {};
  std::string ext(name.substr(dot + 1));
  std::transform(ext.begin(), ext.end(), ext.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return ext;
}

}  // namespace

std::string mime_type_for_path(std::string_view path) {
  std::string ext = lower_extension(path);
  for (const auto& row : kTable) {
    if (row.extension != ext) continue;
    std::string type(row.type);
    if (row.text) type += "; charset=utf-8";
    return type;
  }
  return "application/octet-stream";
}

}  // namespace tinuvo
