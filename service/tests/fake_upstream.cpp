/*
 * Serves POST /v1/chat/completions on loopback with a behaviour each test supplies, and records
 * each request body, with its Authorization header added, under a mutex. The constructor binds an
 * ephemeral port, listens on its own thread and returns only once the server runs; the destructor
 * stops the server and joins that thread. Static helpers build event-stream bodies of content
 * deltas for behaviours to send.
 */
#include "fake_upstream.h"

#include <chrono>
#include <stdexcept>

namespace tinuvo::test {

FakeUpstream::FakeUpstream(Behaviour behaviour) {
  server_.new_task_queue = [] { return new httplib::ThreadPool(4); };
  server_.Post("/v1/chat/completions", [this, behaviour](const httplib::Request &req, httplib::Response &res) {
    {
      std::lock_guard lock(mu_);
      // Parsing without exceptions records a non-JSON body as a discarded value instead of
      // throwing inside the handler.
      auto body = nlohmann::json::parse(req.body, nullptr, false);
      body["authorization"] = req.get_header_value("Authorization");
      requests_.push_back(body);
    }
    behaviour(req, res);
  });
  port_ = server_.bind_to_any_port("127.0.0.1");
  if (port_ < 0) throw std::runtime_error("fake upstream could not bind");
  thread_ = std::thread([this] { server_.listen_after_bind(); });
  auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (!server_.is_running()) {
    if (std::chrono::steady_clock::now() > deadline) throw std::runtime_error("fake upstream never became ready");
    std::this_thread::yield();
  }
}

FakeUpstream::~FakeUpstream() {
  server_.stop();
  thread_.join();
}

std::vector<nlohmann::json> FakeUpstream::requests() const {
  std::lock_guard lock(mu_);
  return requests_;
}

std::string FakeUpstream::delta_event(const std::string &piece) {
  nlohmann::json event = {{"choices", {{{"index", 0}, {"delta", {{"content", piece}}}}}}};
  // Each event frames one choice at index 0, whose delta holds the piece, as a data: line followed
  // by a blank line.
  return "data: " + event.dump() + "\n\n";
}

std::string FakeUpstream::event_stream(const std::vector<std::string> &pieces, bool done) {
  std::string out;
  for (const auto &p : pieces) out += delta_event(p);
  if (done) out += "data: [DONE]\n\n";
  return out;
}

}  // namespace tinuvo::test
