#pragma once
// A real tinuvo-service on an ephemeral loopback port, with a fake clock, a
// throw-away data folder and the development outbox, plus a real client.
#include <gtest/gtest.h>
#include <httplib.h>

#include <atomic>
#include <filesystem>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <thread>

#include "service.h"

namespace tinuvo::test {

class TestService {
 public:
  using ConfigEdit = std::function<void(Config &)>;
  using RouteSetup = std::function<void(Router &)>;

  explicit TestService(ConfigEdit edit = {}, RouteSetup extra_routes = {});
  ~TestService();

  httplib::Client client() const;
  Context &ctx() { return service_->context(); }
  Service &service() { return *service_; }
  const std::filesystem::path &data_dir() const { return dir_; }
  // The data folder outlives this object; the caller removes it.
  std::filesystem::path keep_data_dir() {
    keep_dir_ = true;
    return dir_;
  }
  std::string base_url() const { return "http://127.0.0.1:" + std::to_string(port_); }

  void advance(std::int64_t seconds) { now_ += seconds; }
  std::int64_t now() const { return now_; }

  // Stops the server (in-flight requests finish) and waits for it.
  void stop();
  // Request log and console; read only after stop().
  std::string log() const { return log_.str(); }

 private:
  std::filesystem::path dir_;
  bool keep_dir_ = false;
  std::atomic<std::int64_t> now_{1'700'000'000};
  std::ostringstream log_;
  std::unique_ptr<Service> service_;
  std::thread thread_;
  int port_ = 0;
};

// The parsed JSON body of an answer; fails the test if there is none.
nlohmann::json body_of(const httplib::Result &res);

// Creates a user row directly and returns its uid.
std::int64_t insert_user(Context &ctx, const std::string &mobile);

// A header set carrying the sign-in token the way the app sends it.
httplib::Headers auth(const std::string &token);

// Asks for a sign-in code for mobile and reads it back from the dev outbox.
std::string sms_code(TestService &svc, const std::string &mobile);

struct SignedIn {
  std::int64_t uid = 0;
  std::string token;
  nlohmann::json record;
};
// Signs in (signing up on first use) through the phone-code routes.
SignedIn sign_in(TestService &svc, const std::string &mobile);

// Percent-encodes everything but unreserved characters, for query values.
std::string url_encode(const std::string &text);

// POSTs a JSON body, optionally with a token, and returns the parsed answer.
nlohmann::json post_json(TestService &svc, const std::string &path, const nlohmann::json &body,
                         const std::string &token = "");
nlohmann::json get_json(TestService &svc, const std::string &path, const std::string &token = "");

}  // namespace tinuvo::test
