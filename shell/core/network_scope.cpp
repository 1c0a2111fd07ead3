/*
 * Decides whether the page may contact a URL. The URL is reduced to a strictly parsed scheme, host
 * and port, which must match one of three rules: the configured service origin exactly; or, on
 * https port 443, a subdomain of the vendor domain or a one-label "tinuvo-" bucket of the storage
 * host. The settings are lower-cased and the service origin parsed once in the constructor, so
 * each check compares lower-case strings.
 */
#include "network_scope.h"

#include <algorithm>
#include <cctype>
#include <charconv>

namespace tinuvo {
namespace {

std::string lower(std::string_view s) {
  std::string out(s);
  std::transform(out.begin(), out.end(), out.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return out;
}

bool is_label_char(char c) {
  return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-';
}

// Dotted DNS name (or IPv4 literal) in lower case: labels of [a-z0-9-],
// none empty (so no leading, doubled or trailing dot).
bool is_plain_host(std::string_view host) {
  if (host.empty()) return false;
  size_t label_len = 0;
  for (char c : host) {
    if (c == '.') {
      if (label_len == 0) return false;
      label_len = 0;
    } else if (is_label_char(c)) {
      ++label_len;
    } else {
      return false;
    }
  }
  return label_len > 0;
}

bool ends_with(std::string_view s, std::string_view suffix) {
  return s.size() >= suffix.size() && s.substr(s.size() - suffix.size()) == suffix;
}

}  // namespace

std::optional<ParsedOrigin> parse_http_origin(std::string_view url) {
  size_t colon = url.find(':');
  if (colon == std::string_view::npos) return std::nullopt;
  ParsedOrigin origin;
  origin.scheme = lower(url.substr(0, colon));
  if (origin.scheme != "http" && origin.scheme != "https") return std::nullopt;
  std::string_view rest = url.substr(colon + 1);
  if (rest.substr(0, 2) != "//") return std::nullopt;
  rest.remove_prefix(2);
  size_t end = rest.find_first_of("/?#");
  std::string_view authority = rest.substr(0, end);
  // Rejecting "[" and "]" also refuses IPv6 literals, so the only colon left in an accepted
  // authority is the port separator.
  if (authority.find_first_of("@\\%[] \t") != std::string_view::npos) return std::nullopt;
  std::string_view host = authority;
  origin.port = origin.scheme == "https" ? 443 : 80;
  if (size_t port_colon = authority.rfind(':'); port_colon != std::string_view::npos) {
    host = authority.substr(0, port_colon);
    std::string_view port_text = authority.substr(port_colon + 1);
    int port = 0;
    auto [ptr, ec] = std::from_chars(port_text.data(), port_text.data() + port_text.size(), port);
    // A signed value such as "-80" parses but fails the range check, and trailing text fails the
    // end-pointer check.
    if (port_text.empty() || ec != std::errc() || ptr != port_text.data() + port_text.size() ||
        port <= 0 || port > 65535)
      return std::nullopt;
    origin.port = port;
  }
  origin.host = lower(host);
  if (!is_plain_host(origin.host)) return std::nullopt;
  return origin;
}

NetworkScope::NetworkScope(NetworkScopeSettings settings) : settings_(std::move(settings)) {
  settings_.vendor_domain = lower(settings_.vendor_domain);
  settings_.bucket_host = lower(settings_.bucket_host);
  // An empty or unparsable service origin leaves service_ empty, so only the https rules apply.
  if (!settings_.service_origin.empty()) service_ = parse_http_origin(settings_.service_origin);
}

bool NetworkScope::allows(std::string_view url) const {
  auto origin = parse_http_origin(url);
  if (!origin) return false;
  if (service_ && origin->scheme == service_->scheme && origin->host == service_->host &&
      origin->port == service_->port)
    return true;
  // Apart from the service origin, only https on the default port passes; a matching host on port
  // 8443 is refused.
  if (origin->scheme != "https" || origin->port != 443) return false;
  const std::string& host = origin->host;
  // Any subdomain of the vendor domain: "<something>.gettinuvo.com".
  const std::string vendor_suffix = "." + settings_.vendor_domain;
  // The bare vendor domain does not end with "." plus itself, so it is not covered. An empty
  // setting would make the suffix a lone "." and is skipped.
  if (!settings_.vendor_domain.empty() && ends_with(host, vendor_suffix) &&
      host.size() > vendor_suffix.size())
    return true;
  // A bucket of the storage host: "tinuvo-<name>.<bucket host>", one label.
  const std::string bucket_suffix = "." + settings_.bucket_host;
  // A host ending in the storage suffix is decided here alone. The part before the suffix must be
  // "tinuvo-" plus at least one character and contain no dot. So "tinuvo-a.<host>" passes, while
  // "x.tinuvo-a.<host>" and "tinuvo-.<host>" do not.
  if (!settings_.bucket_host.empty() && ends_with(host, bucket_suffix)) {
    std::string_view bucket = std::string_view(host).substr(0, host.size() - bucket_suffix.size());
    return bucket.starts_with("tinuvo-") && bucket.size() > 7 &&
           bucket.find('.') == std::string_view::npos;
  }
  return false;
}

}  // namespace tinuvo
