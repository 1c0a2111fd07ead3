// The answer envelope and the single error path: successes are the whole
// body, refusals are {ret, msg}, faults and unknown routes never crash.
#include <gtest/gtest.h>

#include "test_support.h"

namespace tinuvo::test {
namespace {

// Four probe routes, one per result shape: an object, a bare array, a refusal built by fail(), and
// a thrown exception; none of them needs auth.
const Route kProbeRoutes[] = {
    {"GET", "/probe/ok", Auth::None, [](Call &) -> Result<json> { return json{{"items", {1, 2}}}; }},
    {"GET", "/probe/list", Auth::None, [](Call &) -> Result<json> { return json::array({"a", "b"}); }},
    {"GET", "/probe/refuse", Auth::None, [](Call &) -> Result<json> { return fail(40123, "不行"); }},
    {"GET", "/probe/throw", Auth::None, [](Call &) -> Result<json> { throw std::runtime_error("boom"); }},
};

class Envelope : public ::testing::Test {
 protected:
  // The route setup runs after the service is created but before it binds, so the probes are
  // served from the very first request.
  TestService svc{{}, [](Router &r) { r.add(kProbeRoutes); }};
};

TEST_F(Envelope, SuccessIsTheWholeBodyWithRetZero) {
  auto res = svc.client().Get("/probe/ok");
  ASSERT_TRUE(res);
  EXPECT_EQ(res->status, 200);
  EXPECT_EQ(res->get_header_value("Content-Type"), "application/json; charset=utf-8");
  // An object payload gains ret 0 beside its own keys, so {"items":[1,2]} comes back as
  // {"ret":0,"items":[1,2]}.
  EXPECT_EQ(body_of(res), (json{{"ret", 0}, {"items", {1, 2}}}));
}

TEST_F(Envelope, ArrayPayloadIsSentBare) {
  // An array has no keys to merge ret into, so it is expected back unchanged, with no wrapper.
  EXPECT_EQ(body_of(svc.client().Get("/probe/list")), json::array({"a", "b"}));
}

TEST_F(Envelope, RefusalIsRetAndMsgOnlyWithHttp200) {
  auto res = svc.client().Get("/probe/refuse");
  ASSERT_TRUE(res);
  // Refusals keep HTTP 200; the error code travels only in ret.
  EXPECT_EQ(res->status, 200);
  EXPECT_EQ(body_of(res), (json{{"ret", 40123}, {"msg", "不行"}}));
}

TEST_F(Envelope, UnknownRouteAnswersEnvelopeWith404) {
  // An unrelated path and one under the /api/chat prefix must both fall through to the same 404
  // envelope.
  for (const char *path : {"/nope", "/api/chat/nothing-here"}) {
    auto res = svc.client().Get(path);
    ASSERT_TRUE(res) << path;
    EXPECT_EQ(res->status, 404) << path;
    EXPECT_EQ(body_of(res), (json{{"ret", 404}, {"msg", "接口不存在"}})) << path;
  }
}

TEST_F(Envelope, HandlerFaultBecomesInternalErrorAndServiceKeepsServing) {
  auto res = svc.client().Get("/probe/throw");
  ASSERT_TRUE(res);
  EXPECT_EQ(res->status, 500);
  auto body = body_of(res);
  EXPECT_EQ(body["ret"], 500);
  EXPECT_EQ(body["msg"], "服务器内部错误，请稍后再试");
  // The fault's own text stays in the server's log, not in the answer.
  EXPECT_EQ(res->body.find("boom"), std::string::npos);
  // A second request to the same service shows the throw did not take the server down.
  EXPECT_EQ(svc.client().Get("/probe/ok")->status, 200);
}

TEST_F(Envelope, LogHasOneLinePerRequestWithoutQueryValues) {
  svc.client().Get("/probe/ok?mobile=13800138000&code=1234");
  svc.client().Get("/nope");
  // stop() must come first, since the log stream is read only after the server thread has been
  // joined.
  svc.stop();
  std::string log = svc.log();
  // Query keys are expected sorted and their values masked, so mobile=…&code=… is logged as
  // code=…&mobile=….
  EXPECT_NE(log.find("GET /probe/ok?code=…&mobile=… 200 "), std::string::npos) << log;
  EXPECT_NE(log.find("GET /nope 404 "), std::string::npos) << log;
  EXPECT_EQ(log.find("13800138000"), std::string::npos) << log;
  EXPECT_EQ(log.find("1234"), std::string::npos) << log;
}

}  // namespace
}  // namespace tinuvo::test
