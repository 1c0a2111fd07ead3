// Sync: another device sees sessions and rounds changed since it last
// looked, deletions included, and never another user's data.
#include <gtest/gtest.h>

#include "test_support.h"

namespace tinuvo::test {
namespace {

// Fixture with one user and one session that has a system prompt. Members initialise in
// declaration order.
class ChatSync : public ::testing::Test {
 protected:
  TestService svc;
  SignedIn user = sign_in(svc, "13800138000");
  std::int64_t session = post_json(svc, "/api/chat/", {{"session_name", "旅行计划"}, {"system_prompt", "你是导游"}, {"model", 1}},
                                   user.token)["session_id"];

  // Returns the round id from the last streamed frame, skipping the body's trailing newline.
  std::string ask(const std::string &text) {
    auto res = svc.client().Post("/api/chat/post", auth(user.token),
                                 json{{"session_id", session}, {"prompt", text}, {"model_id", 1}}.dump(),
                                 "application/json");
    std::string body = res->body;
    auto last_line = body.substr(body.rfind('\n', body.size() - 2) + 1);
    return json::parse(last_line)["id"];
  }
};

TEST_F(ChatSync, SessionListReportsChangesSinceAGivenTime) {
  std::int64_t created = svc.now();
  auto all = get_json(svc, "/api/chat/sync?update_time=0", user.token);
  ASSERT_EQ(all.size(), 1u);
  EXPECT_EQ(all[0]["session_name"], "旅行计划");
  EXPECT_EQ(all[0]["system_prompt"], "你是导游");
  EXPECT_EQ(all[0]["is_delete"], false);

  svc.advance(10);
  // created+1 lies after the session's creation, so nothing is reported until a question touches
  // the session again.
  EXPECT_EQ(get_json(svc, "/api/chat/sync?update_time=" + std::to_string(created + 1), user.token).size(), 0u);
  ask("去哪里玩");
  auto changed = get_json(svc, "/api/chat/sync?update_time=" + std::to_string(created + 1), user.token);
  ASSERT_EQ(changed.size(), 1u);
  // The changed entry carries the newest prompt.
  EXPECT_EQ(changed[0]["prompt"], "去哪里玩");

  svc.advance(10);
  svc.client().Delete("/api/chat/" + std::to_string(session), auth(user.token));
  // Using svc.now() as update_time still returns the deletion made at that moment, so changes
  // stamped exactly at update_time count.
  auto deleted = get_json(svc, "/api/chat/sync?update_time=" + std::to_string(svc.now()), user.token);
  ASSERT_EQ(deleted.size(), 1u);
  EXPECT_EQ(deleted[0]["is_delete"], true);

  auto other = sign_in(svc, "13900139000");
  // A different user sees an empty list, not the other user's sessions.
  EXPECT_EQ(get_json(svc, "/api/chat/sync?update_time=0", other.token), json::array());
}

TEST_F(ChatSync, RoundsComeAsQuestionAndAnswerItemsWithDeletions) {
  std::string gpt_id = ask("第一天去哪");
  auto items = get_json(svc, "/api/chat/sync/data?session_id=" + std::to_string(session) + "&update_time=0", user.token);
  // A round syncs as two items sharing one gpt_id, the user side first.
  ASSERT_EQ(items.size(), 2u);
  EXPECT_EQ(items[0]["gpt_id"], gpt_id);
  EXPECT_EQ(items[0]["role"], "user");
  EXPECT_EQ(items[0]["content"], "第一天去哪");
  EXPECT_EQ(items[1]["role"], "assistant");
  EXPECT_FALSE(items[1]["content"].get<std::string>().empty());

  svc.advance(5);
  // Only the assistant side is deleted, so only that item comes back, marked as deleted.
  svc.client().Delete("/api/chat/data/" + std::to_string(session), auth(user.token),
                      json::array({{{"gpt_id", gpt_id}, {"role", "assistant"}}}).dump(), "application/json");
  auto since = get_json(svc,
                        "/api/chat/sync/data?session_id=" + std::to_string(session) + "&update_time=" +
                            std::to_string(svc.now()),
                        user.token);
  ASSERT_EQ(since.size(), 1u);
  EXPECT_EQ(since[0]["role"], "assistant");
  EXPECT_EQ(since[0]["is_delete"], true);
}

TEST_F(ChatSync, RoundsOfAnotherUsersSessionAreNotFound) {
  ask("秘密");
  auto other = sign_in(svc, "13900139000");
  // Another user's session answers 404, as an unknown one would.
  EXPECT_EQ(get_json(svc, "/api/chat/sync/data?session_id=" + std::to_string(session), other.token),
            (json{{"ret", 404}, {"msg", "会话不存在"}}));
  EXPECT_EQ(get_json(svc, "/api/chat/sync/data", user.token)["msg"], "缺少参数 session_id");
  // Negative update_time values are rejected.
  EXPECT_EQ(get_json(svc, "/api/chat/sync?update_time=-5", user.token)["msg"], "参数 update_time 无效");
}

}  // namespace
}  // namespace tinuvo::test
