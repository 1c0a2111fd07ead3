// Browser access: only the app's own origin (and origins added on purpose)
// may call the service from a page.
#include <gtest/gtest.h>

#include "test_support.h"

namespace tinuvo::test {
namespace {

class Cors : public ::testing::Test {
 protected:
  TestService svc;

  // Sends a preflight for /tinuvo/me that asks for every custom header the app sends.
  httplib::Result preflight(const std::string &origin) {
    httplib::Request req;
    req.method = "OPTIONS";
    req.path = "/tinuvo/me";
    req.headers = {{"Origin", origin},
                   {"Access-Control-Request-Method", "GET"},
                   {"Access-Control-Request-Headers", "authorization,device-os,os-version,app-name,app-version,device-name"}};
    return svc.client().send(req);
  }
};

TEST_F(Cors, PreflightFromTheAppOriginAllowsTheClientsHeaders) {
  auto res = preflight("tinuvo-app://localhost");
  ASSERT_TRUE(res);
  // An allowed preflight answers 204, echoes the exact origin, and lists each requested header and
  // the four methods.
  EXPECT_EQ(res->status, 204);
  EXPECT_EQ(res->get_header_value("Access-Control-Allow-Origin"), "tinuvo-app://localhost");
  std::string allowed = res->get_header_value("Access-Control-Allow-Headers");
  for (const char *h : {"Authorization", "Content-Type", "device-os", "os-version", "app-name", "app-version", "device-name"})
    EXPECT_NE(allowed.find(h), std::string::npos) << h;
  std::string methods = res->get_header_value("Access-Control-Allow-Methods");
  for (const char *m : {"GET", "POST", "PUT", "DELETE"}) EXPECT_NE(methods.find(m), std::string::npos) << m;
}

TEST_F(Cors, PreflightFromAnotherOriginIsRefusedWithoutCorsHeaders) {
  // A foreign host, "null", a lookalike with a suffix, and an empty origin all get 403 with no
  // allow header, so matching is exact.
  for (const char *origin : {"https://evil.example", "null", "tinuvo-app://localhost.evil", ""}) {
    auto res = preflight(origin);
    ASSERT_TRUE(res) << origin;
    EXPECT_EQ(res->status, 403) << origin;
    EXPECT_FALSE(res->has_header("Access-Control-Allow-Origin")) << origin;
  }
}

TEST_F(Cors, AnswersReflectOnlyAllowedOrigins) {
  auto mine = svc.client().Get("/", {{"Origin", "tinuvo-app://localhost"}});
  EXPECT_EQ(mine->get_header_value("Access-Control-Allow-Origin"), "tinuvo-app://localhost");
  // Vary: Origin is set because the allow header depends on the request's origin.
  EXPECT_EQ(mine->get_header_value("Vary"), "Origin");
  auto other = svc.client().Get("/", {{"Origin", "https://evil.example"}});
  EXPECT_FALSE(other->has_header("Access-Control-Allow-Origin"));
}

TEST_F(Cors, RefusalsCarryTheHeaderSoTheAppCanReadTheMessage) {
  // The 101010 refusal and the unknown path both still carry the allow header for the app's
  // origin.
  auto res = svc.client().Get("/tinuvo/me", {{"Origin", "tinuvo-app://localhost"}});
  EXPECT_EQ(res->get_header_value("Access-Control-Allow-Origin"), "tinuvo-app://localhost");
  EXPECT_EQ(body_of(res)["ret"], 101010);
  auto missing = svc.client().Get("/nope", {{"Origin", "tinuvo-app://localhost"}});
  EXPECT_EQ(missing->get_header_value("Access-Control-Allow-Origin"), "tinuvo-app://localhost");
}

TEST(CorsSetting, ExtraOriginIsAcceptedOnlyWhenConfigured) {
  // An origin is accepted only after it is added to allowed_origins in the config.
  TestService svc([](Config &c) { c.allowed_origins.push_back("http://localhost:5173"); });
  auto res = svc.client().Get("/", {{"Origin", "http://localhost:5173"}});
  EXPECT_EQ(res->get_header_value("Access-Control-Allow-Origin"), "http://localhost:5173");
}

}  // namespace
}  // namespace tinuvo::test
