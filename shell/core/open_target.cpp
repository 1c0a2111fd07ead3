/*
 * Sorts a target the page asks to open into either a URI passed on as given or a local file path,
 * and refuses everything else. Absolute paths and file URLs both go through the file scope and
 * come back canonical. http(s) targets need a parsable origin but may name any host, and mailto
 * targets are passed through unchecked.
 */
#include "open_target.h"

#include <algorithm>
#include <cctype>

#include "asset_lookup.h"
#include "network_scope.h"

namespace tinuvo {
namespace {

std::string lower_scheme(std::string_view target) {
  size_t colon = target.find(':');
  if (colon == std::string_view::npos) return {};
  std::string scheme(target.substr(0, colon));
  std::transform(scheme.begin(), scheme.end(), scheme.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return scheme;
}

Result<OpenTarget> local_file(const std::string& path, const FileScope& scope) {
  // The scope check runs on the path as given, but the returned value is its canonical form.
  if (!scope.allows(path)) return fail("open target is outside the file-access scope: " + path);
  auto canonical = canonical_path(path);
  if (!canonical) return Error{canonical.error()};
  return OpenTarget{OpenTarget::Kind::kLocalFile, canonical->string()};
}

}  // namespace

Result<OpenTarget> classify_open_target(std::string_view target, const FileScope& scope) {
  if (target.empty()) return fail("empty open target");
  // Line breaks are refused in every form, before any other check.
  if (target.find_first_of("\r\n") != std::string_view::npos) return fail("invalid open target");
  if (target.front() == '/') return local_file(std::string(target), scope);
  std::string scheme = lower_scheme(target);
  if (scheme == "http" || scheme == "https") {
    if (!parse_http_origin(target)) return fail("invalid web address");
    return OpenTarget{OpenTarget::Kind::kUri, std::string(target)};
  }
  if (scheme == "mailto") return OpenTarget{OpenTarget::Kind::kUri, std::string(target)};
  if (scheme == "file") {
    std::string_view rest = target.substr(5);
    if (rest.starts_with("//localhost/")) rest.remove_prefix(11);
    else if (rest.starts_with("///")) rest.remove_prefix(2);
    else return fail("only local file addresses can be opened");
    auto path = percent_decode(rest);
    if (!path) return fail("invalid file address");
    return local_file(*path, scope);
  }
  return fail("open target not allowed: only web, mail and granted local files can be opened");
}

}  // namespace tinuvo
