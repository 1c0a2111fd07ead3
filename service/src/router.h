#pragma once
// Route tables: each resource file lists its routes at the top and hands
// them to a Router, which checks the sign-in, runs the handler and writes the
// envelope. Handlers return values; they never write failures themselves.
#include <httplib.h>

#include <span>
#include <string>

#include "context.h"
#include "envelope.h"

namespace tinuvo {

enum class Auth {
  None,      // no user needed; a token, if any, is ignored
  Optional,  // a valid token identifies the user, a missing one means a visitor
  Required,  // a missing, unknown or expired token answers 101010
};

struct Call {
  const httplib::Request &req;
  httplib::Response &res;
  Context &ctx;
  std::int64_t uid = 0;  // 0: visitor
  std::string token;     // the token that identified uid
};

// A handler either returns the JSON body of a success, or writes the
// response itself (pages, pictures, streams) and returns only its status.
using JsonHandler = Result<json> (*)(Call &);
using RawHandler = Status (*)(Call &);

struct Route {
  const char *method;
  const char *pattern;  // cpp-httplib regular expression
  Auth auth;
  JsonHandler json = nullptr;
  RawHandler raw = nullptr;
};

class Router {
 public:
  Router(httplib::Server &server, Context &ctx) : server_(server), ctx_(ctx) {}
  void add(std::span<const Route> routes, const std::string &prefix = "");

 private:
  void dispatch(const Route &route, const httplib::Request &req, httplib::Response &res);
  httplib::Server &server_;
  Context &ctx_;
};

// Failure for faults we did not foresee; details go to the log only.
Failure internal_failure();

}  // namespace tinuvo
