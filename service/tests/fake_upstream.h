#pragma once
// An OpenAI-compatible chat-completions server on loopback whose behaviour
// each test sets; it records every request body it receives.
#include <httplib.h>

#include <functional>
#include <mutex>
#include <nlohmann/json.hpp>
#include <string>
#include <thread>
#include <vector>

namespace tinuvo::test {

class FakeUpstream {
 public:
  using Behaviour = std::function<void(const httplib::Request &, httplib::Response &)>;

  explicit FakeUpstream(Behaviour behaviour);
  ~FakeUpstream();

  std::string base_url() const { return "http://127.0.0.1:" + std::to_string(port_) + "/v1"; }
  std::vector<nlohmann::json> requests() const;

  // An event-stream body sending the pieces as deltas, then [DONE].
  static std::string event_stream(const std::vector<std::string> &pieces, bool done = true);
  static std::string delta_event(const std::string &piece);

 private:
  httplib::Server server_;
  std::thread thread_;
  int port_ = 0;
  mutable std::mutex mu_;
  std::vector<nlohmann::json> requests_;
};

}  // namespace tinuvo::test
