// Binding an inviter and listing one's invitations.
#include <gtest/gtest.h>

#include "test_support.h"

namespace tinuvo::test {
namespace {

// Each test signs in two fresh users, and the inviter's six-digit code is read from its sign-in
// record.
class Invitations : public ::testing::Test {
 protected:
  TestService svc;
  SignedIn inviter = sign_in(svc, "13800138000");
  SignedIn guest = sign_in(svc, "13900139000");
  // This initializer reads inviter, which is declared earlier; moving it above inviter would read
  // an unset record.
  std::string inviter_code = inviter.record["invitation_code"];

  json invite(const json &code, const std::string &token) {
    return post_json(svc, "/account/invitation/invite", {{"code", code}}, token);
  }
  json list(const std::string &query, const std::string &token) {
    return get_json(svc, "/account/invitation/?" + query, token);
  }
};

TEST_F(Invitations, BindingShowsInTheProfileAndInTheInvitersList) {
  svc.advance(5);
  // Spaces around the code are trimmed before it is checked, and the bind is stamped with the
  // clock after advance(5), which the list's add_time must match.
  EXPECT_EQ(invite(" " + inviter_code + " ", guest.token), (json{{"ret", 0}, {"is_success", true}}));
  auto me = get_json(svc, "/tinuvo/me", guest.token);
  EXPECT_EQ(me["invitation_uid"], inviter.uid);
  // Default nicknames are 用户 plus the last four digits of the mobile, so 13800138000 gives 用户8000.
  EXPECT_EQ(me["invitation_nickname"], "用户8000");
  EXPECT_EQ(list("p=1&ps=100", inviter.token),
            json::array({{{"avatar", ""}, {"nickname", "用户9000"}, {"add_time", svc.now()}}}));
  // The guest invited no one, so its list is an empty array.
  EXPECT_EQ(list("p=1&ps=100", guest.token), json::array());
}

TEST_F(Invitations, RefusalsSayWhy) {
  struct Case {
    json code;
    int ret;
    std::string msg;
  };
  // In order: the guest's own code, a well-formed code no one holds (000000 unless the inviter
  // happens to hold it), too short, a non-digit, and a number instead of a string.
  const Case cases[] = {
      {guest.record["invitation_code"], 400, "不能绑定自己的邀请码"},
      {inviter_code == "000000" ? "000001" : "000000", 404, "邀请码不存在，请检查后重试"},
      {"12345", 400, "请输入 6 位数字邀请码"},
      {"12345a", 400, "请输入 6 位数字邀请码"},
      {123456, 400, "参数 code 类型错误"},
  };
  for (const auto &c : cases) EXPECT_EQ(invite(c.code, guest.token), (json{{"ret", c.ret}, {"msg", c.msg}})) << c.code;
  // After every refusal the guest is still unbound, with invitation_uid 0.
  EXPECT_EQ(get_json(svc, "/tinuvo/me", guest.token)["invitation_uid"], 0);
}

TEST_F(Invitations, AnInviterIsBoundOnlyOnce) {
  svc.advance(60);
  auto third = sign_in(svc, "13700137000");
  ASSERT_EQ(invite(inviter_code, guest.token)["is_success"], true);
  EXPECT_EQ(invite(third.record["invitation_code"], guest.token),
            (json{{"ret", 409}, {"msg", "您已绑定过邀请人，不能重复绑定"}}));
  // The second bind is refused with 409 and leaves the first inviter in place.
  EXPECT_EQ(get_json(svc, "/tinuvo/me", guest.token)["invitation_uid"], inviter.uid);
}

TEST_F(Invitations, ListIsPagedNewestFirst) {
  std::vector<std::int64_t> invited;
  // Advancing 60 seconds before each sign-in gives each bind a distinct add_time, which makes the
  // newest-first order checkable.
  for (const char *mobile : {"13700137000", "13600136000", "13500135000"}) {
    svc.advance(60);
    auto user = sign_in(svc, mobile);
    ASSERT_EQ(invite(inviter_code, user.token)["is_success"], true);
    invited.push_back(svc.now());
  }
  auto first = list("p=1&ps=2", inviter.token);
  ASSERT_EQ(first.size(), 2u);
  EXPECT_EQ(first[0]["add_time"], invited[2]);
  EXPECT_EQ(first[1]["add_time"], invited[1]);
  auto second = list("p=2&ps=2", inviter.token);
  ASSERT_EQ(second.size(), 1u);
  // The last page holds the oldest bind, from 13700137000, hence nickname 用户7000.
  EXPECT_EQ(second[0]["nickname"], "用户7000");
  // With no query the default paging returns all three invitations.
  EXPECT_EQ(list("", inviter.token).size(), 3u);
  // A page below 1, a size above 100, a non-number and a negative are each refused with ret 400.
  for (const char *bad : {"p=0", "ps=101", "p=x", "ps=-1"}) EXPECT_EQ(list(bad, inviter.token)["ret"], 400) << bad;
}

}  // namespace
}  // namespace tinuvo::test
