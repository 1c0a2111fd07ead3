// Collections: marking rounds, listing entries per session, the full entry
// with its share id; only one's own sessions.
#include <gtest/gtest.h>

#include "test_support.h"

namespace tinuvo::test {
namespace {

// Fixture with one signed-in user and one fresh session. The members initialise in declaration
// order, so svc must exist before sign_in, and user before new_session uses its token.
class Collections : public ::testing::Test {
 protected:
  TestService svc;
  SignedIn user = sign_in(svc, "13800138000");
  std::int64_t session = new_session();

  std::int64_t new_session() {
    return post_json(svc, "/api/chat/", {{"session_name", "收藏测试"}, {"system_prompt", ""}, {"model", 1}},
                     user.token)["session_id"];
  }
  // Posts a question and returns the round id from the last streamed line. rfind starts at
  // size()-2, which skips the final frame's trailing newline. For a body "a\nb\n" it finds index
  // 1, so substr(2) is "b\n", the last frame.
  std::string ask(std::int64_t in, const std::string &text) {
    auto res = svc.client().Post("/api/chat/post", auth(user.token),
                                 json{{"session_id", in}, {"prompt", text}, {"model_id", 1}}.dump(), "application/json");
    std::string body = res->body;
    return json::parse(body.substr(body.rfind('\n', body.size() - 2) + 1))["id"];
  }
  // Every collection route for a session hangs off this prefix. add posts to it, while cancel uses
  // PUT.
  std::string base(std::int64_t in) { return "/api/chat/session/collection/" + std::to_string(in); }
  json add(std::int64_t in, const std::string &gpt_id, const std::string &token) {
    return post_json(svc, base(in) + "/add", {{"gpt_id", gpt_id}}, token);
  }
  json cancel(std::int64_t in, const std::string &gpt_id) {
    return body_of(svc.client().Put(base(in) + "/cancel", auth(user.token), json{{"gpt_id", gpt_id}}.dump(),
                                    "application/json"));
  }
};

TEST_F(Collections, CollectedRoundsAppearInTheListAndTheFullEntry) {
  std::string first = ask(session, "第一个问题");
  std::string second = ask(session, "第二个问题");
  std::string third = ask(session, "第三个问题");
  EXPECT_EQ(get_json(svc, "/api/chat/session/collection?p=1&ps=20", user.token), json::array());

  // The clock moves before marking, so later equality with svc.now() shows the times come from the
  // marking and not from the questions.
  svc.advance(3);
  for (const auto &id : {first, second, third}) EXPECT_EQ(add(session, id, user.token)["ret"], 0);
  auto list = get_json(svc, "/api/chat/session/collection?p=1&ps=20", user.token);
  ASSERT_EQ(list.size(), 1u);
  EXPECT_EQ(list[0]["session_id"], session);
  EXPECT_EQ(list[0]["collection_num"], 3);
  EXPECT_EQ(list[0]["collection_update_time"], svc.now());
  ASSERT_EQ(list[0]["collection_last_data"].size(), 4u);  // the latest two rounds, both sides
  // The test expects the third question at index 1 of the preview, carrying the collect time of
  // the marking.
  EXPECT_EQ(list[0]["collection_last_data"][1]["content"], "第三个问题");
  EXPECT_EQ(list[0]["collection_last_data"][1]["collect_time"], svc.now());

  // Cancelling the second round leaves two rounds, so four items, and the test expects the first
  // question last.
  EXPECT_EQ(cancel(session, second)["ret"], 0);
  auto full = get_json(svc, base(session) + "/data", user.token);
  EXPECT_EQ(full["collection_num"], 2);
  ASSERT_EQ(full["collection_data_list"].size(), 4u);
  EXPECT_EQ(full["collection_data_list"][3]["content"], "第一个问题");
  // The share id has 24 characters, and a second read returns the same one.
  std::string share_id = full["share_id"];
  EXPECT_EQ(share_id.size(), 24u);
  EXPECT_EQ(get_json(svc, base(session) + "/data", user.token)["share_id"], share_id);  // stable
}

TEST_F(Collections, MarksReachOtherDevicesThroughSync) {
  std::string id = ask(session, "要收藏的");
  // The advance puts update_time after the question, so only the marked round's two items count as
  // changed.
  svc.advance(10);
  add(session, id, user.token);
  auto changed = get_json(svc, "/api/chat/sync/data?session_id=" + std::to_string(session) + "&update_time=" +
                                   std::to_string(svc.now()),
                          user.token);
  ASSERT_EQ(changed.size(), 2u);
  EXPECT_EQ(changed[0]["is_collection"], true);
}

TEST_F(Collections, RefusesUnknownRoundsAndOtherUsersSessions) {
  std::string id = ask(session, "私密问题");
  // Another user's session answers 404 with the same message the service gives for a missing
  // session.
  auto other = sign_in(svc, "13900139000");
  EXPECT_EQ(add(session, id, other.token), (json{{"ret", 404}, {"msg", "会话不存在"}}));
  EXPECT_EQ(get_json(svc, base(session) + "/data", other.token)["ret"], 404);
  EXPECT_EQ(add(session, "nope", user.token), (json{{"ret", 404}, {"msg", "消息不存在"}}));
  EXPECT_EQ(post_json(svc, base(session) + "/add", json::object(), user.token)["msg"], "缺少参数 gpt_id");
  // An empty token is refused with 101010, the not-signed-in code.
  EXPECT_EQ(add(session, id, "")["ret"], 101010);
}

}  // namespace
}  // namespace tinuvo::test
