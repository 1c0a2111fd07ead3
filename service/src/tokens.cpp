/*
 * Keeps sign-in tokens as SHA-256 hashes with an expiry time. issue records a new random token's
 * hash, and check maps a presented token back to its uid while it is unexpired. renew moves an
 * unexpired token's expiry a full ttl past now. Every lookup hashes first, so only the client ever
 * holds the plain token.
 */
#include "tokens.h"

#include "crypto.h"

namespace tinuvo {

namespace {
// Tokens we issue are 64 hex digits; anything much longer is not ours and is
// refused before hashing.
constexpr std::size_t kMaxTokenLength = 256;
}  // namespace

// Wraps issue_in in db_.with; a caller already inside db.with must call issue_in directly.
std::string TokenStore::issue(std::int64_t uid) {
  return db_.with([&](Database &d) { return issue_in(d, uid); });
}

std::string TokenStore::issue_in(Database &db, std::int64_t uid) {
  std::string token = random_hex(32);
  std::int64_t now = now_();
  // Expired rows are swept on every issue, so the table never grows past the live tokens plus
  // those expired since the last sign-in.
  db.prepare("DELETE FROM auth_tokens WHERE expires_at <= ?").bind_all(now).run();
  db.prepare("INSERT INTO auth_tokens(token_hash, uid, created_at, expires_at) VALUES (?, ?, ?, ?)")
      .bind_all(sha256_hex(token), uid, now, now + ttl_)
      .run();
  return token;
}

std::optional<std::int64_t> TokenStore::check(const std::string &token) {
  if (token.empty() || token.size() > kMaxTokenLength) return std::nullopt;
  std::string hash = sha256_hex(token);
  return db_.with([&](Database &d) -> std::optional<std::int64_t> {
    auto st = d.prepare("SELECT uid FROM auth_tokens WHERE token_hash = ? AND expires_at > ?");
    st.bind_all(hash, now_());
    if (!st.step()) return std::nullopt;
    return st.int64(0);
  });
}

// The expires_at > now condition means an already expired token is never revived, and an unknown
// token changes nothing.
void TokenStore::renew(const std::string &token) {
  std::string hash = sha256_hex(token);
  db_.with([&](Database &d) {
    std::int64_t now = now_();
    d.prepare("UPDATE auth_tokens SET expires_at = ? WHERE token_hash = ? AND expires_at > ?")
        .bind_all(now + ttl_, hash, now)
        .run();
  });
}

}  // namespace tinuvo
