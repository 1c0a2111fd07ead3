// Chat service sessions, model catalogue, side deletion and the presets the
// chat pages start from.
#include <gtest/gtest.h>

#include "test_support.h"

namespace tinuvo::test {
namespace {

// Two users, so ownership checks can use the second one's token.
class ChatSessions : public ::testing::Test {
 protected:
  TestService svc;
  SignedIn alice = sign_in(svc, "13800138000");
  SignedIn bob = sign_in(svc, "13900139000");

  json create(const json &body, const std::string &token) { return post_json(svc, "/api/chat/", body, token); }
  std::int64_t new_session(const std::string &token, const std::string &title = "开始聊天吧！") {
    return create({{"session_name", title}, {"system_prompt", "你是助手"}, {"model", 1}}, token)["session_id"];
  }
  json put(const std::string &path, const json &body, const std::string &token) {
    return body_of(svc.client().Put(path, auth(token), body.dump(), "application/json"));
  }
  json del(const std::string &path, const std::string &token, const std::string &body = "") {
    return body_of(svc.client().Delete(path, auth(token), body, "application/json"));
  }
  // Reads the name straight from the table, so failed requests can be shown to have left it
  // unchanged.
  std::string stored_name(std::int64_t id) {
    return svc.ctx().db.with([&](Database &db) {
      auto st = db.prepare("SELECT session_name FROM chat_sessions WHERE session_id = ?");
      st.bind_all(id);
      st.step();
      return st.text(0);
    });
  }
};

TEST(ChatModels, CatalogueMatchesTheAppsBuiltInList) {
  TestService svc;
  auto list = get_json(svc, "/api/chat/models");
  ASSERT_TRUE(list.is_array());
  // The catalogue lists 17 models in a fixed order that is not sorted by id. The entry at index 2
  // is id 2, which is disabled.
  ASSERT_EQ(list.size(), 17u);
  EXPECT_EQ(list[0]["id"], 1);
  EXPECT_EQ(list[0]["name"], "GPT-4o mini");
  EXPECT_EQ(list[0]["default"], true);
  EXPECT_EQ(list[0]["defaultPrompt"], "你是大型语言模型，回答尽可能简洁。");
  EXPECT_EQ(list[2]["id"], 2);
  EXPECT_EQ(list[2]["disabled"], 1);
  EXPECT_EQ(list[11]["defaultPrompt"], "你是大型语言模型，回答尽可能详细，并且给出回答思路详细过程。");
  std::vector<int> ids;
  for (const auto &m : list) ids.push_back(m["id"]);
  EXPECT_EQ(ids, (std::vector<int>{1, 3, 2, 18, 6, 14, 4, 8, 5, 7, 10, 13, 15, 16, 20, 21, 22}));
}

TEST_F(ChatSessions, CreatedSessionBelongsToItsOwnerOnly) {
  auto id = new_session(alice.token);
  EXPECT_GT(id, 0);
  EXPECT_EQ(put("/api/chat/" + std::to_string(id), {{"session_name", "新标题"}}, alice.token)["ret"], 0);
  EXPECT_EQ(stored_name(id), "新标题");

  // Renaming, deleting or side-deleting another user's session gives the same 404 as a missing
  // session, and the name is unchanged.
  const json not_found = {{"ret", 404}, {"msg", "会话不存在"}};
  EXPECT_EQ(put("/api/chat/" + std::to_string(id), {{"session_name", "bob"}}, bob.token), not_found);
  EXPECT_EQ(del("/api/chat/" + std::to_string(id), bob.token), not_found);
  EXPECT_EQ(del("/api/chat/data/" + std::to_string(id), bob.token, "[]"), not_found);
  EXPECT_EQ(stored_name(id), "新标题");

  EXPECT_EQ(del("/api/chat/" + std::to_string(id), alice.token)["ret"], 0);
  // After deletion, even the owner gets 404.
  EXPECT_EQ(put("/api/chat/" + std::to_string(id), {{"session_name", "again"}}, alice.token), not_found);
}

TEST_F(ChatSessions, CreationRefusesUnusableModelsAndMissingSignIn) {
  // Disabled model 2, unknown 999, a string model, and a missing token are each refused with their
  // own message. Model 18 with a preset is accepted.
  EXPECT_EQ(create({{"session_name", "x"}, {"system_prompt", ""}, {"model", 2}}, alice.token),
            (json{{"ret", 400}, {"msg", "当前模型已不可用"}}));
  EXPECT_EQ(create({{"session_name", "x"}, {"system_prompt", ""}, {"model", 999}}, alice.token)["msg"], "未知的模型");
  EXPECT_EQ(create({{"session_name", "x"}, {"model", "1"}}, alice.token)["msg"], "参数 model 类型错误");
  EXPECT_EQ(create({{"session_name", "x"}, {"model", 1}}, "")["ret"], 101010);
  auto with_preset = create({{"session_name", "x"}, {"model", 18}, {"preset_id", 3}}, alice.token);
  EXPECT_GT(with_preset["session_id"].get<std::int64_t>(), 0);
}

TEST_F(ChatSessions, LongTitlesAreCutAt255Utf16Units) {
  std::string emoji = "😀";  // two UTF-16 units
  std::string title = std::string(254, 'a') + emoji + "tail";
  auto id = new_session(alice.token, title);
  // 254 'a' plus the two-unit emoji would make 256 units. The whole emoji is dropped rather than
  // split, leaving 254.
  EXPECT_EQ(stored_name(id), std::string(254, 'a'));  // the emoji would make 256
  std::string chinese;
  for (int i = 0; i < 300; ++i) chinese += "题";
  put("/api/chat/" + std::to_string(id), {{"session_name", chinese}}, alice.token);
  // Each of these characters is one UTF-16 unit and three UTF-8 bytes, so 300 are cut to 255
  // characters, or 765 bytes.
  EXPECT_EQ(stored_name(id), chinese.substr(0, 255 * 3));
}

TEST_F(ChatSessions, SideDeletionChecksItsBody) {
  auto path = "/api/chat/data/" + std::to_string(new_session(alice.token));
  struct Case {
    std::string body, msg;
  };
  // Malformed JSON, a non-list, a role other than user or assistant, a missing gpt_id and a
  // non-object item each get their own message.
  const Case cases[] = {
      {"{", "请求内容不是有效的 JSON"},
      {R"({"gpt_id":"a"})", "请求内容必须是列表"},
      {R"([{"gpt_id":"a","role":"system"}])", "参数 role 只能是 user 或 assistant"},
      {R"([{"role":"user"}])", "缺少参数 gpt_id"},
      {R"([1])", "列表项必须是对象"},
  };
  for (const auto &c : cases) EXPECT_EQ(del(path, alice.token, c.body)["msg"], c.msg) << c.body;
  // An unknown gpt_id is not an error. The deletion succeeds with ret 0.
  EXPECT_EQ(del(path, alice.token, R"([{"gpt_id":"unknown","role":"user"}])")["ret"], 0);
}

TEST(Presets, NewUserPresetsAndRolesCarryTheirExamples) {
  TestService svc;
  // Presets are read without signing in. ps limits the page size, so ps=1 returns one entry.
  auto newer = get_json(svc, "/tinuvo/preset/recommends/newuser?p=1&ps=10");
  ASSERT_TRUE(newer.is_array());
  ASSERT_GE(newer.size(), 2u);
  for (const auto &p : newer) {
    EXPECT_FALSE(p["title"].get<std::string>().empty());
    EXPECT_FALSE(p["prompt"].get<std::string>().empty());
    EXPECT_TRUE(p["examples"].is_array());
    EXPECT_GT(p["model_id"].get<int>(), 0);
  }
  EXPECT_EQ(get_json(svc, "/tinuvo/preset/recommends/newuser?p=1&ps=1").size(), 1u);
  auto roles = get_json(svc, "/tinuvo/preset/role/");
  ASSERT_TRUE(roles.is_array());
  EXPECT_GE(roles.size(), 3u);
}

}  // namespace
}  // namespace tinuvo::test
