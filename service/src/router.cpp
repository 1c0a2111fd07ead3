/*
 * Binds each entry of a route table to the HTTP server under its method and prefixed pattern.
 * Every request then goes through dispatch. Dispatch resolves the Authorization header to a uid as
 * the route's Auth level asks, runs the JSON or raw handler, and turns the returned Result into
 * the envelope. An exception escaping a handler is logged to standard error and answered with the
 * internal failure.
 */
#include "router.h"

#include <iostream>

namespace tinuvo {

// Unlike fail(), which always answers HTTP 200, this keeps a real 500 status.
Failure internal_failure() { return Failure{code::kInternal, "服务器内部错误，请稍后再试", 500}; }

void Router::add(std::span<const Route> routes, const std::string &prefix) {
  for (const Route &route : routes) {
    std::string pattern = prefix + route.pattern;
    // The route is copied into the lambda, so the caller's table need not outlive add; this is
    // captured, so the Router must outlive request handling.
    auto handler = [this, route](const httplib::Request &req, httplib::Response &res) { dispatch(route, req, res); };
    std::string method = route.method;
    if (method == "GET") server_.Get(pattern, handler);
    else if (method == "POST") server_.Post(pattern, handler);
    else if (method == "PUT") server_.Put(pattern, handler);
    else if (method == "DELETE") server_.Delete(pattern, handler);
    else throw std::logic_error("unsupported method in route table: " + method);
  }
}

void Router::dispatch(const Route &route, const httplib::Request &req, httplib::Response &res) {
  Call call{req, res, ctx_, 0, {}};
  try {
    if (route.auth != Auth::None) {
      std::string token = req.get_header_value("Authorization");
      // An empty header skips the store entirely; under Auth::Optional an unknown token leaves uid
      // 0, a visitor.
      auto uid = token.empty() ? std::nullopt : ctx_.tokens.check(token);
      if (uid) {
        call.uid = *uid;
        call.token = token;
      } else if (route.auth == Auth::Required) {
        write_failure(res, fail(code::kNotSignedIn, kNotSignedInMsg));
        return;
      }
    }
    if (route.json) {
      // When json is set it wins over raw.
      auto result = route.json(call);
      if (result) write_success(res, std::move(result.value()));
      else write_failure(res, result.error());
    } else {
      auto status = route.raw(call);
      if (!status) write_failure(res, status.error());
    }
  } catch (const std::exception &e) {
    std::cerr << "internal error in " << req.method << " " << req.path << ": " << e.what() << std::endl;
    write_failure(res, internal_failure());
  }
}

}  // namespace tinuvo
