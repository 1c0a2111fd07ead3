/*
 * Checks parse_options: the defaults when no arguments are given, every flag setting its config
 * value, and refusals of malformed command lines with the reason in the message. The default data
 * folder follows XDG_DATA_HOME when it is set and otherwise falls back to .local/share under HOME,
 * so the first test changes those variables in the process environment.
 */
#include <gtest/gtest.h>

#include "options.h"

namespace tinuvo {
namespace {

TEST(Options, DefaultsListenOnLoopback8787UnderTheUsersDataFolder) {
  setenv("XDG_DATA_HOME", "/tmp/xdg-test", 1);
  auto o = parse_options({});
  ASSERT_TRUE(o);
  EXPECT_EQ(o->config.host, "127.0.0.1");
  EXPECT_EQ(o->config.port, 8787);
  EXPECT_EQ(o->config.data_dir, "/tmp/xdg-test/tinuvo-service");
  EXPECT_FALSE(o->config.dev_outbox);
  EXPECT_EQ(o->config.allowed_origins, std::vector<std::string>{"tinuvo-app://localhost"});
  unsetenv("XDG_DATA_HOME");
  setenv("HOME", "/home/someone", 1);
  EXPECT_EQ(parse_options({})->config.data_dir, "/home/someone/.local/share/tinuvo-service");
}

TEST(Options, FlagsSetTheirValues) {
  auto o = parse_options({"--port", "0", "--host", "::1", "--data-dir", "/srv/t", "--dev-outbox", "--allow-origin",
                          "http://localhost:5173", "--token-days", "2", "--public-url", "http://h:1", "--offline-frame-ms", "250"});
  ASSERT_TRUE(o) << o.error().msg;
  EXPECT_EQ(o->config.port, 0);
  EXPECT_EQ(o->config.host, "::1");
  EXPECT_EQ(o->config.data_dir, "/srv/t");
  EXPECT_TRUE(o->config.dev_outbox);
  // The extra --allow-origin is added to the default origin rather than replacing it, giving two.
  EXPECT_EQ(o->config.allowed_origins.size(), 2u);
  // --token-days is given in days and stored in seconds: 2 days is 172800 seconds.
  EXPECT_EQ(o->config.token_ttl_seconds, 2 * 24 * 3600);
  EXPECT_EQ(o->config.public_url, "http://h:1");
  EXPECT_EQ(o->config.offline_frame_gap_ms, 250);
  EXPECT_TRUE(parse_options({"--help"})->help);
}

TEST(Options, BadCommandLinesAreRefusedWithTheReason) {
  struct Case {
    std::vector<std::string> args;
    std::string says;
  };
  // Ports must lie in 0 to 65535, token days must be at least 1 and the frame gap at most 10000
  // ms; out-of-range numbers get the same reason as non-numbers.
  const Case cases[] = {
      {{"--port"}, "missing value"},
      {{"--port", "80x"}, "expected a number"},
      {{"--port", "65536"}, "expected a number"},
      {{"--port", "-1"}, "expected a number"},
      {{"--token-days", "0"}, "expected a number"},
      {{"--offline-frame-ms", "10001"}, "expected a number"},
      {{"--data-dir", ""}, "empty value"},
      {{"--verbose"}, "unknown option"},
  };
  for (const auto &c : cases) {
    auto o = parse_options(c.args);
    ASSERT_FALSE(o) << c.args[0];
    EXPECT_NE(o.error().msg.find(c.says), std::string::npos) << o.error().msg;
  }
}

}  // namespace
}  // namespace tinuvo
