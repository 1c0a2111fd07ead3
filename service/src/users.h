#pragma once
// User records as the app sees them (the `userInfo` fields).
#include <cstdint>
#include <optional>
#include <string>

#include "db.h"
#include "envelope.h"

namespace tinuvo {

struct User {
  std::int64_t uid = 0;
  std::string nickname;
  std::string avatar;
  std::string mobile;
  std::string email;
  std::string invitation_code;
  std::int64_t invitation_uid = 0;
  std::string invitation_nickname;
  std::string invitation_avatar;
};

// Columns a user can be looked up by; a closed set so no caller can put
// outside text into the SQL.
enum class UserKey { Mobile, Email, WechatOpenid, InvitationCode };

std::optional<User> find_user(Database &db, std::int64_t uid);
std::optional<std::int64_t> find_uid(Database &db, UserKey key, const std::string &value);

struct NewUser {
  std::optional<std::string> mobile;
  std::optional<std::string> wechat_openid;
  std::string nickname;
};
// Creates a user with a fresh invitation code no other user has.
std::int64_t create_user(Database &db, const NewUser &user, std::int64_t now);

json user_json(const User &user);

// The user record plus the token the app stores (sign-in and profile answers).
Result<json> signed_in_answer(Database &db, std::int64_t uid, const std::string &token);

}  // namespace tinuvo
