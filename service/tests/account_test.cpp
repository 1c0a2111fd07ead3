// The signed-in user's profile and bindings; no user can touch another's.
#include <gtest/gtest.h>

#include "test_support.h"

namespace tinuvo::test {
namespace {

// Two users signed in by mobile number, with a 1000-second token lifetime, so each test can check
// that one user's actions leave the other untouched.
class Account : public ::testing::Test {
 protected:
  TestService svc{[](Config &c) { c.token_ttl_seconds = 1000; }};
  SignedIn alice = sign_in(svc, "13800138000");
  SignedIn bob = sign_in(svc, "13900139000");

  json update(const std::string &query, const std::string &token) {
    // Profile changes go as query parameters on a PUT with an empty body.
    return body_of(svc.client().Put("/account/update?" + query, auth(token), "", "text/plain"));
  }
  json me(const std::string &token) { return get_json(svc, "/tinuvo/me", token); }
};

TEST_F(Account, ProfileAnswersTheRecordWithTheSameTokenAndKeepsItAlive) {
  auto record = me(alice.token);
  EXPECT_EQ(record["uid"], alice.uid);
  EXPECT_EQ(record["access_token"], alice.token);
  // The expected default nickname is 用户 followed by the number's last four digits.
  EXPECT_EQ(record["nickname"], "用户8000");
  // Three 900-second gaps add up to 2700 seconds, past the lifetime, so the token survives only
  // because each /tinuvo/me call renews it; the final 1000-second gap without a call lets it
  // expire.
  for (int i = 0; i < 3; ++i) {
    svc.advance(900);
    EXPECT_EQ(me(alice.token)["uid"], alice.uid);
  }
  svc.advance(1000);
  EXPECT_EQ(me(alice.token)["ret"], 101010);
}

TEST_F(Account, NicknameIsTrimmedCheckedAndChangesOnlyTheCaller) {
  auto answer = update("nickname=%20%E5%B0%8F%E6%98%8E%20", alice.token);  // " 小明 "
  EXPECT_EQ(answer["ret"], 0);
  EXPECT_EQ(answer["nickname"], "小明");
  EXPECT_EQ(me(alice.token)["nickname"], "小明");
  EXPECT_EQ(me(bob.token)["nickname"], "用户9000");

  struct Case {
    std::string query, msg;
  };
  // A nickname that is blank after trimming, 33 characters against the 32 limit, a newline,
  // invalid UTF-8 bytes, and no known field each get their own 400 message.
  const Case refused[] = {
      {"nickname=%20%20", "昵称不能为空"},
      {"nickname=" + std::string(33, 'a'), "昵称不能超过 32 个字符"},
      {"nickname=a%0Ab", "昵称含有无效字符"},
      {"nickname=%FF%FE", "昵称含有无效字符"},
      {"other=1", "没有要更新的资料"},
  };
  for (const auto &c : refused) EXPECT_EQ(update(c.query, alice.token), (json{{"ret", 400}, {"msg", c.msg}})) << c.query;
  // Exactly 32 characters is accepted, so the limit is inclusive.
  EXPECT_EQ(update("nickname=" + std::string(32, 'a'), alice.token)["ret"], 0);
  // An empty token is refused before any field is checked.
  EXPECT_EQ(update("nickname=x", "")["ret"], 101010);
}

TEST_F(Account, AvatarMustBeAPictureFromOurObjectStore) {
  // The accepted form is the service's public URL, then /objects/avatar/, a 32-character name and
  // .png.
  std::string ours = svc.ctx().public_url + "/objects/avatar/" + std::string(32, 'a') + ".png";
  EXPECT_EQ(update("avatar=" + url_encode(ours), alice.token)["avatar"], ours);
  // A foreign host, a name containing a quote and a script URL must all be refused.
  const std::vector<std::string> bad_urls = {"https://tracker.example/p.png",
                                             svc.ctx().public_url + "/objects/x\".png", "javascript:alert(1)"};
  for (const auto &bad : bad_urls)
    EXPECT_EQ(update("avatar=" + url_encode(bad), alice.token)["msg"], "头像地址无效，请重新上传头像")
        << bad;
}

TEST_F(Account, BindingANewNumberNeedsItsCode) {
  auto code = sms_code(svc, "13700137000");
  // Picks a wrong code that can never equal the real one.
  EXPECT_EQ(post_json(svc, "/account/mobile/bind", {{"mobile", "13700137000"}, {"code", "0000" == code ? "1111" : "0000"}},
                      alice.token)["msg"],
            "验证码错误");
  EXPECT_EQ(post_json(svc, "/account/mobile/bind", {{"mobile", "13700137000"}, {"code", code}}, alice.token)["ret"], 0);
  EXPECT_EQ(me(alice.token)["mobile"], "13700137000");
  // The old number is free again and signs up a new user.
  svc.advance(60);
  // A different uid shows that the old number no longer belongs to alice.
  EXPECT_NE(sign_in(svc, "13800138000").uid, alice.uid);
}

TEST_F(Account, NumberOfAnotherUserCannotBeTakenAndCostsNoCode) {
  // The clock moves 60 seconds past the fixture's sign-in of bob, which already asked for a code
  // for this number.
  svc.advance(60);
  auto code = sms_code(svc, "13900139000");
  EXPECT_EQ(post_json(svc, "/account/mobile/bind", {{"mobile", "13900139000"}, {"code", code}}, alice.token),
            (json{{"ret", 409}, {"msg", "该手机号已绑定其他账号"}}));
  // The refused bind left the code unused, so bob can still sign in with it.
  EXPECT_EQ(post_json(svc, "/account/signin", {{"mobile", "13900139000"}, {"code", code}})["uid"], bob.uid);
}

TEST_F(Account, EmailIsBoundWithTheCodeMailedToIt) {
  // The '+' and the dots in the local part must be accepted.
  const std::string address = "alice.w+ai@example.co";
  EXPECT_EQ(post_json(svc, "/tinuvo/edumail", {{"email", address}}, alice.token)["ret"], 0);
  // The development outbox returns the mail sent to the address, including its code.
  auto mail = get_json(svc, "/dev/outbox?to=" + url_encode(address));
  ASSERT_EQ(mail["to"], address);
  EXPECT_EQ(post_json(svc, "/tinuvo/bind_email", json{{"email", address}, {"code", "12345"}}, alice.token)["msg"], "验证码错误");
  EXPECT_EQ(post_json(svc, "/tinuvo/bind_email", json{{"email", address}, {"code", mail["code"]}}, alice.token)["ret"], 0);
  EXPECT_EQ(me(alice.token)["email"], address);

  // Bob can neither ask for a code for it nor bind it.
  EXPECT_EQ(post_json(svc, "/tinuvo/edumail", {{"email", address}}, bob.token)["msg"], "该邮箱已绑定其他账号");
  EXPECT_EQ(post_json(svc, "/tinuvo/bind_email", json{{"email", address}, {"code", mail["code"]}}, bob.token)["ret"], 409);
}

TEST_F(Account, EmailAddressesAreCheckedLikeTheApp) {
  // The cases are a domain with no dot, a one-letter top-level part, a space, an empty local part,
  // a digit in the top-level part, and 255 characters against the 254 limit.
  const std::vector<std::string> bad_addresses = {"a@b", "a@b.c", "a b@c.de", "@c.de", "a@.de1",
                                                  std::string(250, 'a') + "@x.de"};
  for (const auto &bad : bad_addresses)
    EXPECT_EQ(post_json(svc, "/tinuvo/edumail", {{"email", bad}}, alice.token)["msg"], "请输入正确的邮箱地址") << bad;
  // Without a token, even a valid address is refused as not signed in.
  EXPECT_EQ(post_json(svc, "/tinuvo/edumail", {{"email", "x@y.de"}})["ret"], 101010);
}

TEST_F(Account, EveryAccountRouteNeedsAToken) {
  for (const char *path : {"/account/mobile/bind", "/tinuvo/edumail", "/tinuvo/bind_email", "/account/invitation/invite"})
    EXPECT_EQ(post_json(svc, path, json::object())["ret"], 101010) << path;
  for (const char *path : {"/tinuvo/me", "/account/invitation/?p=1&ps=10"}) EXPECT_EQ(get_json(svc, path)["ret"], 101010);
}

}  // namespace
}  // namespace tinuvo::test
