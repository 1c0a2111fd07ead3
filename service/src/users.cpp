/*
 * Looks up, creates and serializes rows of the users table with prepared statements whose values
 * are bound, not spliced into the SQL. find_user joins each user to the row of their inviter.
 * create_user draws a six-digit invitation code that no row uses yet before it inserts.
 * signed_in_answer builds the sign-in and profile answer from find_user's record plus the caller's
 * token.
 */
#include "users.h"

#include "crypto.h"

namespace tinuvo {

namespace {
const char *column_of(UserKey key) {
  switch (key) {
    case UserKey::Mobile: return "mobile";
    case UserKey::Email: return "email";
    case UserKey::WechatOpenid: return "wechat_openid";
    case UserKey::InvitationCode: return "invitation_code";
  }
  // Reached only by a UserKey value outside the four enumerators, such as one made by a cast.
  throw std::logic_error("unknown user key");
}
}  // namespace

std::optional<User> find_user(Database &db, std::int64_t uid) {
  // The LEFT JOIN keeps users without an inviter; COALESCE turns their inviter fields into 0 and
  // empty text, as it does for an unset mobile or email.
  auto st = db.prepare(
      "SELECT u.uid, u.nickname, u.avatar, COALESCE(u.mobile, ''), COALESCE(u.email, ''), u.invitation_code, "
      "COALESCE(u.invitation_uid, 0), COALESCE(i.nickname, ''), COALESCE(i.avatar, '') "
      "FROM users u LEFT JOIN users i ON i.uid = u.invitation_uid WHERE u.uid = ?");
  st.bind_all(uid);
  if (!st.step()) return std::nullopt;
  return User{st.int64(0), st.text(1), st.text(2), st.text(3), st.text(4),
              st.text(5),  st.int64(6), st.text(7), st.text(8)};
}

std::optional<std::int64_t> find_uid(Database &db, UserKey key, const std::string &value) {
  auto st = db.prepare(std::string("SELECT uid FROM users WHERE ") + column_of(key) + " = ?");
  st.bind_all(value);
  if (!st.step()) return std::nullopt;
  return st.int64(0);
}

std::int64_t create_user(Database &db, const NewUser &user, std::int64_t now) {
  // A million codes: draw until one is free (collisions stay rare while the
  // stand-in has far fewer users than that).
  std::string code;
  do {
    code = random_digits(6);
  } while (find_uid(db, UserKey::InvitationCode, code));
  db.prepare("INSERT INTO users(nickname, mobile, wechat_openid, invitation_code, created_at) VALUES (?, ?, ?, ?, ?)")
      .bind_all(user.nickname, user.mobile, user.wechat_openid, code, now)
      .run();
  // The new row id is the new user's uid.
  return db.last_insert_rowid();
}

json user_json(const User &u) {
  return json{{"uid", u.uid},
              {"nickname", u.nickname},
              {"avatar", u.avatar},
              {"mobile", u.mobile},
              {"email", u.email},
              {"invitation_code", u.invitation_code},
              {"invitation_uid", u.invitation_uid},
              {"invitation_nickname", u.invitation_nickname},
              {"invitation_avatar", u.invitation_avatar}};
}

Result<json> signed_in_answer(Database &db, std::int64_t uid, const std::string &token) {
  auto user = find_user(db, uid);
  // A token whose user row no longer exists answers as not signed in.
  if (!user) return fail(code::kNotSignedIn, kNotSignedInMsg);
  json body = user_json(*user);
  body["access_token"] = token;
  return body;
}

}  // namespace tinuvo
