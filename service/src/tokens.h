#pragma once
// Sign-in tokens: random, shown to the client once, kept only as SHA-256.
#include <cstdint>
#include <optional>
#include <string>

#include "config.h"
#include "db.h"

namespace tinuvo {

class TokenStore {
 public:
  TokenStore(Database &db, Clock now, std::int64_t ttl_seconds) : db_(db), now_(std::move(now)), ttl_(ttl_seconds) {}

  // A new token for uid, valid for the configured time.
  std::string issue(std::int64_t uid);
  // Same, for callers already inside a transaction on db.
  std::string issue_in(Database &db, std::int64_t uid);
  // The uid behind a token that exists and has not expired.
  std::optional<std::int64_t> check(const std::string &token);
  // Keeps a token in use alive for another full period (the app asks for its
  // profile at every start, so a user who keeps using it stays signed in).
  void renew(const std::string &token);

 private:
  Database &db_;
  Clock now_;
  std::int64_t ttl_;
};

}  // namespace tinuvo
