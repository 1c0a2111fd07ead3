// Which URLs the page may fetch through the shell's HTTP client: https on any
// subdomain of the vendor domain, https on a "tinuvo-*" bucket of the storage
// host, and (development builds) the origin of the local stand-in service.
#pragma once
#include <optional>
#include <string>
#include <string_view>

namespace tinuvo {

struct ParsedOrigin {
  std::string scheme;  // lower case
  std::string host;    // lower case
  int port = 0;        // explicit or the scheme's default
};

// Strict parse of an absolute http(s) URL's origin. Refuses user info,
// percent-encoded or otherwise unusual host characters, trailing dots and
// backslashes, so the scope check sees the host the HTTP client will contact.
std::optional<ParsedOrigin> parse_http_origin(std::string_view url);

struct NetworkScopeSettings {
  std::string vendor_domain;   // "gettinuvo.com"
  std::string bucket_host;     // "oss-cn-hangzhou.aliyuncs.com"
  std::string service_origin;  // "http://127.0.0.1:8787", or empty
};

class NetworkScope {
 public:
  explicit NetworkScope(NetworkScopeSettings settings);
  bool allows(std::string_view url) const;

 private:
  NetworkScopeSettings settings_;
  std::optional<ParsedOrigin> service_;
};

}  // namespace tinuvo
