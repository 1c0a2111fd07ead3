// One HTTP request through libsoup, answered on the main thread.
#pragma once
#include <libsoup/soup.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "command_router.h"
#include "gobject_ptr.h"
#include "network_scope.h"

namespace tinuvo::gtk {

struct HttpRequest {
  std::string method = "GET";
  std::string url;
  Json headers = Json::object();
  std::optional<std::vector<uint8_t>> body;
};

struct HttpResponse {
  int status = 0;
  std::string url;  // after redirects
  Json headers = Json::object();
  std::vector<uint8_t> body;
};

SoupSession* shared_soup_session();

// `scope`: every hop must be inside it; nullptr for the shell's own requests
// (the update endpoint, a signed update archive).
void http_request(HttpRequest request, const NetworkScope* scope,
                  std::function<void(Result<HttpResponse>)> done);

}  // namespace tinuvo::gtk
