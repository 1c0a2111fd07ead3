/*
 * Implements the test harness: TestService points a Config at a fresh temp folder and a fake
 * clock, creates the Service logging to an in-memory stream, lets a test add routes, binds an
 * ephemeral loopback port and runs serve() on its own thread. stop() and the destructor shut it
 * down, and the destructor also deletes the folder unless it was kept. The free helpers wrap
 * httplib requests, turn unusable answers into test failures instead of exceptions, and drive
 * phone sign-in through the dev outbox.
 */
#include "test_support.h"

#include <chrono>
#include <cctype>
#include <cstdio>
#include <cstdlib>

namespace tinuvo::test {

namespace fs = std::filesystem;

namespace {
fs::path make_temp_dir() {
  std::string templ = (fs::temp_directory_path() / "tinuvo-service-test-XXXXXX").string();
  // mkdtemp replaces the XXXXXX in place, so templ then holds the path of the folder it created.
  if (!mkdtemp(templ.data())) throw std::runtime_error("mkdtemp failed");
  return templ;
}
}  // namespace

TestService::TestService(ConfigEdit edit, RouteSetup extra_routes) : dir_(make_temp_dir()) {
  Config config;
  config.host = "127.0.0.1";
  config.port = 0;
  config.data_dir = dir_;
  config.dev_outbox = true;
  // A developer's own upstream settings must not leak into the tests.
  config.upstream_from_environment = false;
  config.offline_frame_gap_ms = 0;
  // The service reads time from the atomic counter, so advance() moves the clock for every handler
  // without sleeping.
  config.now = [this] { return now_.load(); };
  if (edit) edit(config);
  auto created = Service::create(config, log_);
  if (!created) throw std::runtime_error("service did not start: " + created.error().msg);
  service_ = std::move(created.value());
  // Routes are added before bind() so they exist before any connection can arrive.
  if (extra_routes) extra_routes(service_->router());
  auto port = service_->bind();
  if (!port) throw std::runtime_error(port.error().msg);
  port_ = *port;
  thread_ = std::thread([this] { service_->serve(); });
  // Readiness, not a guess: the socket already listens after bind(), and
  // is_running() turns true once the accept loop has started.
  auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (!service_->is_running()) {
    if (std::chrono::steady_clock::now() > deadline) throw std::runtime_error("service never became ready");
    std::this_thread::yield();
  }
}

void TestService::stop() {
  // A thread that is not joinable means stop() already ran, so the destructor may call it again
  // after a test has.
  if (!thread_.joinable()) return;
  service_->stop();
  thread_.join();
}

TestService::~TestService() {
  stop();
  // The service is destroyed before the folder is removed, so its database is closed first.
  service_.reset();
  std::error_code ec;
  if (!keep_dir_) fs::remove_all(dir_, ec);
}

httplib::Client TestService::client() const {
  httplib::Client cli("127.0.0.1", port_);
  // Bounded timeouts keep a hung server from stalling a test indefinitely.
  cli.set_connection_timeout(5);
  cli.set_read_timeout(10);
  return cli;
}

nlohmann::json body_of(const httplib::Result &res) {
  if (!res) {
    ADD_FAILURE() << "no answer: " << httplib::to_string(res.error());
    // A null body makes the caller's comparisons fail rather than crash.
    return nullptr;
  }
  auto body = nlohmann::json::parse(res->body, nullptr, false);
  if (body.is_discarded()) ADD_FAILURE() << "answer is not JSON: " << res->body;
  return body;
}

std::int64_t insert_user(Context &ctx, const std::string &mobile) {
  return ctx.db.with([&](Database &db) {
    db.prepare("INSERT INTO users(mobile, invitation_code, created_at) VALUES (?, ?, ?)")
        .bind_all(mobile, mobile.substr(mobile.size() - 6), ctx.now())
        .run();
    return db.last_insert_rowid();
  });
}

httplib::Headers auth(const std::string &token) { return {{"Authorization", token}}; }

std::string url_encode(const std::string &text) {
  std::string out;
  char buf[4];
  for (unsigned char c : text) {
    if (std::isalnum(c) || c == '-' || c == '_' || c == '.' || c == '~') {
      out += static_cast<char>(c);
    } else {
      // Every other byte becomes %XX in uppercase hex, e.g. a space gives %20 and '<' gives %3C;
      // buf holds those three characters plus the terminator.
      std::snprintf(buf, sizeof buf, "%%%02X", c);
      out += buf;
    }
  }
  return out;
}

nlohmann::json post_json(TestService &svc, const std::string &path, const nlohmann::json &body,
                         const std::string &token) {
  httplib::Headers headers;
  // An empty token sends no Authorization header at all.
  if (!token.empty()) headers = auth(token);
  return body_of(svc.client().Post(path, headers, body.dump(), "application/json"));
}

nlohmann::json get_json(TestService &svc, const std::string &path, const std::string &token) {
  httplib::Headers headers;
  if (!token.empty()) headers = auth(token);
  return body_of(svc.client().Get(path, headers));
}

std::string sms_code(TestService &svc, const std::string &mobile) {
  auto asked = get_json(svc, "/account/get_signin_code?mobile=" + mobile);
  EXPECT_EQ(asked["ret"], 0) << asked.dump();
  auto message = get_json(svc, "/dev/outbox?to=" + mobile);
  // An outbox answer without a code gives an empty string, so the failure surfaces in the caller's
  // later sign-in check.
  return message.value("code", "");
}

SignedIn sign_in(TestService &svc, const std::string &mobile) {
  auto code = sms_code(svc, mobile);
  auto record = post_json(svc, "/account/signin", {{"mobile", mobile}, {"code", code}});
  EXPECT_EQ(record["ret"], 0) << record.dump();
  // A missing uid or token falls back to 0 or empty, so callers still get a value after a failed
  // sign-in.
  return {record.value("uid", std::int64_t{0}), record.value("access_token", ""), record};
}

}  // namespace tinuvo::test
