// QR sign-in through the served page: confirm as a phone would, the page's
// poll gets a one-time code for the app's origin only, and the code signs in
// exactly once.
#include <gtest/gtest.h>

#include <regex>

#include "test_support.h"

namespace tinuvo::test {
namespace {

class QrSignin : public ::testing::Test {
 protected:
  TestService svc;

  // Loads the page the app embeds and returns the ticket its script polls.
  std::string open_page(const std::string &origin = "tinuvo-app://localhost") {
    // The origin is percent-encoded so the page receives it intact.
    auto page = svc.client().Get("/pages/qr-login?origin=" + url_encode(origin));
    EXPECT_EQ(page->status, 200);
    EXPECT_EQ(page->get_header_value("Content-Type"), "text/html; charset=utf-8");
    std::smatch m;
    // The ticket is 32 lowercase hex characters; a page without this script line yields an empty
    // ticket, which callers assert against.
    if (!std::regex_search(page->body, m, std::regex("const ticket=\"([0-9a-f]{32})\",origin=\"([^\"]*)\"")))
      return "";
    EXPECT_EQ(m[2].str(), origin);
    EXPECT_NE(page->body.find("<svg"), std::string::npos);
    // The script posts the code only to the origin the page was rendered for.
    EXPECT_NE(page->body.find("postMessage({code:s.code},origin)"), std::string::npos);
    return m[1].str();
  }
  json status(const std::string &ticket) { return get_json(svc, "/pages/qr-login/status?ticket=" + ticket); }
  std::string confirm(const std::string &ticket, const std::string &extra = "") {
    return svc.client().Get("/pages/qr-login/confirm?ticket=" + ticket + extra)->body;
  }
  json exchange(const std::string &code) { return get_json(svc, "/tinuvo/weixin/login?code=" + code); }
};

TEST_F(QrSignin, ConfirmedTicketYieldsAOneTimeCodeThatSignsIn) {
  std::string ticket = open_page();
  ASSERT_FALSE(ticket.empty());
  EXPECT_EQ(status(ticket)["state"], "pending");
  // Confirming is a plain GET on the ticket, as a phone would open it, and its answer page carries
  // the confirmed text.
  EXPECT_NE(confirm(ticket).find("已确认登录"), std::string::npos);

  auto confirmed = status(ticket);
  ASSERT_EQ(confirmed["state"], "confirmed");
  std::string code = confirmed["code"];
  EXPECT_EQ(status(ticket), (json{{"ret", 0}, {"state", "used"}}));  // handed out once

  auto record = exchange(code);
  EXPECT_EQ(record["ret"], 0);
  EXPECT_GT(record["uid"].get<std::int64_t>(), 0);
  EXPECT_EQ(record["nickname"], "微信用户");
  EXPECT_EQ(get_json(svc, "/tinuvo/me", record["access_token"])["uid"], record["uid"]);
  // A second exchange of the same code is refused with ret 400.
  EXPECT_EQ(exchange(code), (json{{"ret", 400}, {"msg", "登录码无效或已过期，请重新扫码"}}));
}

TEST_F(QrSignin, SameWechatIdentityReturnsToTheSameAccount) {
  // Each call runs the whole flow on a new ticket; an empty wx leaves the identity parameter off,
  // and the same identity must map to the same uid.
  auto sign_in_as = [&](const std::string &wx) {
    std::string ticket = open_page();
    confirm(ticket, wx.empty() ? "" : "&wx=" + wx);
    return exchange(status(ticket)["code"])["uid"].get<std::int64_t>();
  };
  auto first = sign_in_as("");
  EXPECT_EQ(sign_in_as(""), first);
  EXPECT_NE(sign_in_as("another_user"), first);
}

TEST_F(QrSignin, PageForAnotherOriginHasNoTicketAndPostsNothing) {
  // An untrusted origin and an empty one both get a page with no postMessage call and an
  // untrusted-source notice.
  for (const char *origin : {"https://evil.example", ""}) {
    auto page = svc.client().Get(std::string("/pages/qr-login?origin=") + url_encode(origin));
    EXPECT_EQ(page->body.find("postMessage"), std::string::npos) << origin;
    EXPECT_NE(page->body.find("来源不受信任"), std::string::npos) << origin;
  }
}

TEST_F(QrSignin, TicketAndCodeExpire) {
  std::string late = open_page();
  // After 300 seconds an unconfirmed ticket has expired: confirm shows the expired page and status
  // reports expired.
  svc.advance(300);
  EXPECT_NE(confirm(late).find("二维码已失效"), std::string::npos);
  EXPECT_EQ(status(late)["state"], "expired");

  std::string ticket = open_page();
  confirm(ticket);
  std::string code = status(ticket)["code"];
  // A code not exchanged within 300 seconds is refused as well.
  svc.advance(300);
  EXPECT_EQ(exchange(code)["ret"], 400);
}

TEST_F(QrSignin, UnknownTicketsAndCodesLeadNowhere) {
  // An unknown ticket reads as expired rather than as a separate not-found state.
  EXPECT_EQ(status(std::string(32, '0'))["state"], "expired");
  EXPECT_NE(confirm(std::string(32, '0')).find("二维码已失效"), std::string::npos);
  // wx=<script> arrives percent-encoded and is refused as an invalid identity.
  EXPECT_NE(confirm(open_page(), "&wx=%3Cscript%3E").find("身份标识无效"), std::string::npos);
  EXPECT_EQ(exchange("nonsense")["ret"], 400);
  EXPECT_EQ(get_json(svc, "/tinuvo/weixin/login")["msg"], "缺少参数 code");
}

}  // namespace
}  // namespace tinuvo::test
