// Bad request bodies get a clear Chinese message and never reach a handler
// half-parsed; the service keeps serving afterwards.
#include <gtest/gtest.h>

#include "test_support.h"

namespace tinuvo::test {
namespace {

// Reads a JSON object body capped at max_json_bytes, then a string name and an integer count; the
// first step that fails supplies the answer.
Result<json> echo(Call &call) {
  auto body = json_object_body(call.req, call.ctx.config.max_json_bytes);
  if (!body) return body.error();
  auto name = string_field(*body, "name");
  if (!name) return name.error();
  auto count = int_field(*body, "count");
  if (!count) return count.error();
  return json{{"name", *name}, {"count", *count}};
}

const Route kEcho[] = {{"POST", "/probe/echo", Auth::None, echo}};

class Bodies : public ::testing::Test {
 protected:
  // The JSON limit of 512 bytes sits well under the 4096-byte request limit, so each limit can be
  // hit on its own.
  TestService svc{[](Config &c) {
                    c.max_json_bytes = 512;
                    c.max_request_bytes = 4096;
                  },
                  [](Router &r) { r.add(kEcho); }};

  json post(const std::string &body) { return body_of(svc.client().Post("/probe/echo", body, "application/json")); }
};

TEST_F(Bodies, WellFormedBodyReachesTheHandler) {
  EXPECT_EQ(post(R"({"name":"小明","count":3})"), (json{{"ret", 0}, {"name", "小明"}, {"count", 3}}));
}

TEST_F(Bodies, MalformedOrMistypedBodiesAreRefusedWithAMessage) {
  struct Case {
    std::string body;
    std::string msg;
  };
  // Empty, cut-off, trailing-comma, invalid-byte and non-object bodies, a missing or null name,
  // and wrongly typed fields each map to one message; null counts as missing.
  const Case cases[] = {
      {"", "请求内容为空"},
      {"{", "请求内容不是有效的 JSON"},
      {"{\"name\": \"a\",}", "请求内容不是有效的 JSON"},
      {"\xff\xfe", "请求内容不是有效的 JSON"},
      {"[1,2]", "请求内容必须是 JSON 对象"},
      {"\"text\"", "请求内容必须是 JSON 对象"},
      {R"({"count":1})", "缺少参数 name"},
      {R"({"name":null,"count":1})", "缺少参数 name"},
      {R"({"name":5,"count":1})", "参数 name 类型错误"},
      {R"({"name":"a","count":"1"})", "参数 count 类型错误"},
      {R"({"name":"a","count":1.5})", "参数 count 类型错误"},
  };
  for (const auto &c : cases) EXPECT_EQ(post(c.body), (json{{"ret", 400}, {"msg", c.msg}})) << c.body;
}

TEST_F(Bodies, OversizeJsonIsRefused) {
  // About 630 bytes: over the 512-byte JSON limit but under the request limit, so the JSON reader
  // is what refuses it.
  std::string big = R"({"name":")" + std::string(600, 'x') + R"(","count":1})";
  EXPECT_EQ(post(big), (json{{"ret", 413}, {"msg", "请求内容过大"}}));
}

TEST_F(Bodies, RequestAboveThePayloadLimitIsRefusedBeforeBeingRead) {
  // 10000 bytes is over the 4096-byte request limit.
  auto res = svc.client().Post("/probe/echo", std::string(10000, 'x'), "application/json");
  ASSERT_TRUE(res);
  EXPECT_EQ(body_of(res), (json{{"ret", 413}, {"msg", "请求内容过大"}}));
  // A normal request right afterwards shows the service still serves.
  EXPECT_EQ(post(R"({"name":"a","count":1})")["ret"], 0);
}

}  // namespace
}  // namespace tinuvo::test
