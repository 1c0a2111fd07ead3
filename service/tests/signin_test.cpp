// Phone sign-in: codes are random, single use, short-lived, rate-limited and
// survive only five wrong tries; a new number signs up a new user.
#include <gtest/gtest.h>

#include <regex>

#include "test_support.h"

namespace tinuvo::test {
namespace {

class PhoneSignin : public ::testing::Test {
 protected:
  TestService svc;
  const std::string mobile = "13800138000";

  json signin_with(const std::string &code) {
    return post_json(svc, "/account/signin", {{"mobile", mobile}, {"code", code}});
  }
  // Returns a four-digit code that surely differs from the real one: 0000, or 1111 when the real
  // code is 0000.
  static std::string wrong(const std::string &code) { return code == "0000" ? "1111" : "0000"; }
};

TEST_F(PhoneSignin, NewNumberSignsUpAndTheSameNumberSignsInAgain) {
  auto first = sign_in(svc, mobile);
  EXPECT_GT(first.uid, 0);
  // Access tokens are 64 characters long.
  EXPECT_EQ(first.token.size(), 64u);
  EXPECT_EQ(first.record["mobile"], mobile);
  EXPECT_EQ(first.record["email"], "");
  EXPECT_EQ(first.record["invitation_uid"], 0);
  EXPECT_TRUE(std::regex_match(first.record["invitation_code"].get<std::string>(), std::regex("[0-9]{6}")));

  svc.advance(60);
  auto again = sign_in(svc, mobile);
  EXPECT_EQ(again.uid, first.uid);
  EXPECT_NE(again.token, first.token);
  EXPECT_EQ(get_json(svc, "/tinuvo/me", first.token)["uid"], first.uid);  // both sessions stay valid

  auto other = sign_in(svc, "13900139000");
  EXPECT_NE(other.uid, first.uid);
  // Each user gets an invitation code of its own.
  EXPECT_NE(other.record["invitation_code"], first.record["invitation_code"]);
}

TEST_F(PhoneSignin, CodeIsFourDigitsAndTheMessageSaysSo) {
  auto code = sms_code(svc, mobile);
  EXPECT_TRUE(std::regex_match(code, std::regex("[0-9]{4}")));
  // The dev outbox shows the message sent to that number, and its text must contain the code.
  auto message = get_json(svc, "/dev/outbox?to=" + mobile);
  EXPECT_EQ(message["to"], mobile);
  EXPECT_NE(message["text"].get<std::string>().find(code), std::string::npos);
}

TEST_F(PhoneSignin, WrongCodeIsRefusedAndTheRightOneStillWorks) {
  auto code = sms_code(svc, mobile);
  EXPECT_EQ(signin_with(wrong(code)), (json{{"ret", 400}, {"msg", "验证码错误"}}));
  EXPECT_EQ(signin_with(code)["ret"], 0);
}

TEST_F(PhoneSignin, CodeWorksOnlyOnce) {
  auto code = sms_code(svc, mobile);
  ASSERT_EQ(signin_with(code)["ret"], 0);
  EXPECT_EQ(signin_with(code), (json{{"ret", 400}, {"msg", "验证码已失效，请重新获取"}}));
}

TEST_F(PhoneSignin, CodeExpiresAfterFiveMinutes) {
  auto code = sms_code(svc, mobile);
  // 299 seconds in, a newly issued code for another number still works; one more second puts the
  // first code at 300 seconds, which is already expired.
  svc.advance(299);
  auto fresh = sms_code(svc, "13700137000");
  EXPECT_EQ(post_json(svc, "/account/signin", {{"mobile", "13700137000"}, {"code", fresh}})["ret"], 0);
  svc.advance(1);
  EXPECT_EQ(signin_with(code), (json{{"ret", 400}, {"msg", "验证码已过期，请重新获取"}}));
}

TEST_F(PhoneSignin, FiveWrongTriesKillTheCode) {
  auto code = sms_code(svc, mobile);
  // Each of five wrong tries is reported as a plain wrong code; the sixth attempt, even with the
  // right code, reports too many tries.
  for (int i = 0; i < 5; ++i) EXPECT_EQ(signin_with(wrong(code))["msg"], "验证码错误");
  EXPECT_EQ(signin_with(code), (json{{"ret", 400}, {"msg", "验证码错误次数过多，请重新获取"}}));
}

TEST_F(PhoneSignin, OneCodePerNumberPerMinuteAndOnlyTheNewestCounts) {
  auto first = sms_code(svc, mobile);
  svc.advance(59);
  auto refused = get_json(svc, "/account/get_signin_code?mobile=" + mobile);
  // After 59 of the 60 seconds the refusal gives the remaining wait: 60 − 59 = 1 second.
  EXPECT_EQ(refused, (json{{"ret", 429}, {"msg", "验证码发送过于频繁，请 1 秒后再试"}}));
  EXPECT_EQ(get_json(svc, "/account/get_signin_code?mobile=13900139000")["ret"], 0);  // per number
  svc.advance(1);
  auto second = sms_code(svc, mobile);
  // The new code replaces the old one; when both happen to be equal the old-code check is skipped,
  // since it would succeed.
  if (first != second) EXPECT_EQ(signin_with(first)["msg"], "验证码错误");
  EXPECT_EQ(signin_with(second)["ret"], 0);
}

TEST_F(PhoneSignin, NoCodeRequestedMeansNothingToCheck) {
  EXPECT_EQ(signin_with("1234"), (json{{"ret", 400}, {"msg", "请先获取验证码"}}));
}

TEST_F(PhoneSignin, MalformedNumbersAndCodesAreRefused) {
  // Bad numbers in turn: starting with 12, ten digits, twelve digits, a letter, a +86 prefix, and
  // empty.
  for (const char *bad : {"12800138000", "1380013800", "138001380000", "1380013800a", "+8613800138000", ""}) {
    EXPECT_EQ(get_json(svc, std::string("/account/get_signin_code?mobile=") + bad)["msg"], "请输入正确的手机号") << bad;
  }
  EXPECT_EQ(get_json(svc, "/account/get_signin_code")["msg"], "缺少参数 mobile");
  sms_code(svc, mobile);
  // Codes must be exactly four digits, and a leading space is not trimmed here, unlike invitation
  // codes.
  for (const char *bad : {"123", "12345", "12a4", " 123"}) EXPECT_EQ(signin_with(bad)["msg"], "请输入 4 位数字验证码") << bad;
  // A JSON number instead of a string is a type error, not a format error.
  EXPECT_EQ(post_json(svc, "/account/signin", {{"mobile", mobile}, {"code", 1234}})["msg"], "参数 code 类型错误");
}

TEST_F(PhoneSignin, CodesAndTokensStayOutOfTheRequestLog) {
  auto code = sms_code(svc, mobile);
  auto record = signin_with(code);
  get_json(svc, "/tinuvo/me", record["access_token"]);
  svc.stop();
  std::istringstream lines(svc.log());
  std::string line;
  int dev_lines = 0;
  while (std::getline(lines, line)) {
    // Only lines starting with [dev-outbox] may carry the code, and exactly one such line is
    // expected for the single code sent.
    if (line.rfind("[dev-outbox]", 0) == 0) {
      ++dev_lines;  // the development sender's console is the one exception
      continue;
    }
    EXPECT_EQ(line.find(code), std::string::npos) << line;
    EXPECT_EQ(line.find(record["access_token"].get<std::string>()), std::string::npos) << line;
    // The mobile number must not appear either, matching the masking of query values.
    EXPECT_EQ(line.find(mobile), std::string::npos) << line;
  }
  EXPECT_EQ(dev_lines, 1);
}

TEST(Sender, WithoutAGatewayNoCodeIsClaimedSentAndTheOutboxDoesNotExist) {
  // With the dev outbox off no sender is configured, so asking for a code answers 503 and
  // /dev/outbox is an unknown route.
  TestService svc([](Config &c) { c.dev_outbox = false; });
  EXPECT_EQ(get_json(svc, "/account/get_signin_code?mobile=13800138000"),
            (json{{"ret", 503}, {"msg", "验证码发送服务未配置，请稍后再试"}}));
  EXPECT_EQ(get_json(svc, "/dev/outbox?to=13800138000")["ret"], 404);
  // Nothing was kept, so no minute-long wait is imposed by a failed send.
  EXPECT_EQ(get_json(svc, "/account/get_signin_code?mobile=13800138000")["ret"], 503);
}

TEST(DevOutbox, AnswersOnlyForKnownRecipients) {
  TestService svc;
  EXPECT_EQ(get_json(svc, "/dev/outbox")["msg"], "缺少参数 to");
  // An address with no message yields 404, not an empty message.
  EXPECT_EQ(get_json(svc, "/dev/outbox?to=nobody@example.com")["ret"], 404);
}

}  // namespace
}  // namespace tinuvo::test
