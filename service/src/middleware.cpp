#include "middleware.h"

#include <algorithm>
#include <chrono>
#include <mutex>
#include <optional>

#include "envelope.h"
#include "router.h"

namespace tinuvo {

namespace {

// The custom headers the app's service client sends on every call.
constexpr const char *kAllowedRequestHeaders =
    "Authorization, Content-Type, Accept, device-os, os-version, app-name, app-version, device-name";

// Requests are handled start to finish on one pool thread, so the start time
// can live in a thread-local between the pre-routing hook and the logger.
thread_local std::optional<std::chrono::steady_clock::time_point> request_started;

bool origin_allowed(const std::vector<std::string> &allowed, const std::string &origin) {
  return !origin.empty() && std::find(allowed.begin(), allowed.end(), origin) != allowed.end();
}

void answer_preflight(const std::vector<std::string> &allowed, const httplib::Request &req,
                      httplib::Response &res) {
  std::string origin = req.get_header_value("Origin");
  if (!origin_allowed(allowed, origin)) {
    write_failure(res, Failure{code::kForbidden, "不允许的来源", 403});
    return;
  }
  res.status = 204;
  res.set_header("Access-Control-Allow-Methods", "GET, POST, PUT, DELETE, OPTIONS");
  res.set_header("Access-Control-Allow-Headers", kAllowedRequestHeaders);
  res.set_header("Access-Control-Max-Age", "600");
}

// Fills in bodies for answers cpp-httplib produced on its own (no route,
// oversize or unreadable requests). Refusals the user can act on go out as
// HTTP 200 so the app shows our message instead of a bare status code.
void fill_error_body(const httplib::Request &, httplib::Response &res) {
  if (!res.body.empty()) return;
  switch (res.status) {
    case 404: write_failure(res, Failure{code::kNotFound, "接口不存在", 404}); break;
    case 413: write_failure(res, fail(code::kTooLarge, "请求内容过大")); break;
    case 400: write_failure(res, fail(code::kBadRequest, "请求格式错误")); break;
    default: write_failure(res, Failure{res.status, "请求失败", res.status}); break;
  }
}

}  // namespace

std::string loggable_target(const httplib::Request &req) {
  std::string out = req.path;
  char sep = '?';
  for (const auto &[key, value] : req.params) {
    out += sep;
    out += key;
    out += "=…";
    sep = '&';
  }
  return out;
}

void install_middleware(httplib::Server &server, std::vector<std::string> allowed_origins, std::ostream &log) {
  auto log_mutex = std::make_shared<std::mutex>();

  server.set_pre_routing_handler([allowed_origins](const httplib::Request &req, httplib::Response &res) {
    request_started = std::chrono::steady_clock::now();
    if (req.method != "OPTIONS") return httplib::Server::HandlerResponse::Unhandled;
    answer_preflight(allowed_origins, req, res);
    return httplib::Server::HandlerResponse::Handled;
  });

  server.set_post_routing_handler([allowed_origins](const httplib::Request &req, httplib::Response &res) {
    std::string origin = req.get_header_value("Origin");
    // Only listed origins are reflected; others get no CORS header at all,
    // so a browser keeps their pages from reading our answers.
    if (origin_allowed(allowed_origins, origin)) {
      res.set_header("Access-Control-Allow-Origin", origin);
      res.set_header("Vary", "Origin");
    }
  });

  server.set_error_handler(fill_error_body);

  server.set_exception_handler([](const httplib::Request &, httplib::Response &res, std::exception_ptr) {
    write_failure(res, internal_failure());
  });

  server.set_logger([&log, log_mutex](const httplib::Request &req, const httplib::Response &res) {
    std::string ms = "-";
    if (request_started) {
      auto elapsed = std::chrono::steady_clock::now() - *request_started;
      ms = std::to_string(std::chrono::duration_cast<std::chrono::milliseconds>(elapsed).count());
    }
    request_started.reset();
    std::string line = req.method + " " + loggable_target(req) + " " + std::to_string(res.status) + " " + ms + "ms\n";
    std::lock_guard lock(*log_mutex);
    log << line << std::flush;
  });
}

}  // namespace tinuvo
