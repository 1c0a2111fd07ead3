// Sign-in tokens: hashed at rest, expiring, checked on every call that needs
// a user; anything else answers 101010 with the app's text.
#include <gtest/gtest.h>

#include "crypto.h"
#include "test_support.h"

namespace tinuvo::test {
namespace {

// Two probe routes that echo the caller's uid: one requires a token, the other also admits
// visitors.
const Route kWhoAmI[] = {
    {"GET", "/probe/required", Auth::Required, [](Call &c) -> Result<json> { return json{{"uid", c.uid}}; }},
    {"GET", "/probe/optional", Auth::Optional, [](Call &c) -> Result<json> { return json{{"uid", c.uid}}; }},
};

class Tokens : public ::testing::Test {
 protected:
  // Tokens live 1000 seconds; the user is inserted and issued a token directly, without the
  // sign-in routes.
  TestService svc{[](Config &c) { c.token_ttl_seconds = 1000; }, [](Router &r) { r.add(kWhoAmI); }};
  std::int64_t uid = insert_user(svc.ctx(), "13800138000");
  std::string token = svc.ctx().tokens.issue(uid);

  json who(const httplib::Headers &headers, const char *path = "/probe/required") {
    return body_of(svc.client().Get(path, headers));
  }
};

const json kNotSignedIn = {{"ret", 101010}, {"msg", "用户未登录或者登录超时"}};

TEST_F(Tokens, ValidTokenInAuthorizationHeaderIdentifiesTheUser) {
  EXPECT_EQ(who(auth(token)), (json{{"ret", 0}, {"uid", uid}}));
}

TEST_F(Tokens, MissingUnknownOrMalformedTokenAnswers101010) {
  // The cases are no header, an empty value, an unknown random token, the right token behind a
  // Bearer prefix, and a 5000-character value.
  const httplib::Headers cases[] = {
      {},
      auth(""),
      auth(random_hex(32)),
      auth("Bearer " + token),  // the app sends the bare token; a scheme word means a foreign client
      auth(std::string(5000, 'a')),
  };
  for (const auto &headers : cases) EXPECT_EQ(who(headers), kNotSignedIn);
}

TEST_F(Tokens, TokenExpiresAfterItsLifetime) {
  // The token still works at 999 seconds and has expired at 1000, so the lifetime ends exactly at
  // the configured length.
  svc.advance(999);
  EXPECT_EQ(who(auth(token))["uid"], uid);
  svc.advance(1);
  EXPECT_EQ(who(auth(token)), kNotSignedIn);
}

TEST_F(Tokens, RenewingKeepsATokenInUseAlive) {
  // Renewing at 900 seconds restarts the 1000-second lifetime: 900 seconds later the token still
  // works, and 100 more reach 1000 since the renewal.
  svc.advance(900);
  svc.ctx().tokens.renew(token);
  svc.advance(900);
  EXPECT_EQ(who(auth(token))["uid"], uid);
  svc.advance(100);
  EXPECT_EQ(who(auth(token)), kNotSignedIn);
  // An expired token cannot be brought back.
  svc.ctx().tokens.renew(token);
  EXPECT_EQ(who(auth(token)), kNotSignedIn);
}

TEST_F(Tokens, OnlyTheHashIsStored) {
  auto stored = svc.ctx().db.with([](Database &db) {
    auto st = db.prepare("SELECT token_hash FROM auth_tokens");
    st.step();
    return st.text(0);
  });
  // The stored value is the SHA-256 hex of the token, not the token itself.
  EXPECT_EQ(stored, sha256_hex(token));
}

TEST_F(Tokens, OptionalRouteTreatsABadTokenAsAVisitor) {
  // On an optional route a bad token answers success with uid 0 instead of 101010.
  EXPECT_EQ(who(auth("stale"), "/probe/optional"), (json{{"ret", 0}, {"uid", 0}}));
  EXPECT_EQ(who(auth(token), "/probe/optional")["uid"], uid);
}

}  // namespace
}  // namespace tinuvo::test
