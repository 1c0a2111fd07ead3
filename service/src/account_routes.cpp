// The signed-in user's own profile: reading it and changing nickname and
// avatar. Every route here acts only on the caller's own record.
#include "routes.h"
#include "users.h"
#include "validate.h"

namespace tinuvo {

namespace {

Result<json> me(Call &call);
Result<json> update(Call &call);

const Route kAccountRoutes[] = {
    {"GET", "/tinuvo/me", Auth::Required, me},
    {"PUT", "/account/update", Auth::Required, update},
};

constexpr std::size_t kMaxNicknameLength = 32;
constexpr std::size_t kMaxAvatarUrlLength = 1024;

Result<json> me(Call &call) {
  // The app asks for its profile at every start and keeps the token we
  // answer with: renewing the presented one keeps an active user signed in.
  call.ctx.tokens.renew(call.token);
  return call.ctx.db.with([&](Database &db) { return signed_in_answer(db, call.uid, call.token); });
}

Result<std::string> checked_nickname(const std::string &raw) {
  std::string nickname = trim(raw);
  std::size_t length = 0;
  if (nickname.empty()) return fail(code::kBadRequest, "昵称不能为空");
  if (!is_clean_utf8(nickname, &length)) return fail(code::kBadRequest, "昵称含有无效字符");
  if (length > kMaxNicknameLength) return fail(code::kBadRequest, "昵称不能超过 32 个字符");
  return nickname;
}

// Avatars are shown to other users (in their invitation lists), so only
// pictures from our own object store are accepted, never an outside address.
Result<std::string> checked_avatar(const Context &ctx, const std::string &url) {
  std::string prefix = ctx.public_url + "/objects/";
  if (url.size() > kMaxAvatarUrlLength || url.rfind(prefix, 0) != 0 || !is_clean_utf8(url, nullptr) ||
      url.find_first_of(" \"'<>\\") != std::string::npos)
    return fail(code::kBadRequest, "头像地址无效，请重新上传头像");
  return url;
}

Result<json> update(Call &call) {
  const auto &req = call.req;
  if (!req.has_param("nickname") && !req.has_param("avatar")) return fail(code::kBadRequest, "没有要更新的资料");
  std::optional<std::string> nickname, avatar;
  if (req.has_param("nickname")) {
    auto n = checked_nickname(req.get_param_value("nickname"));
    if (!n) return n.error();
    nickname = *n;
  }
  if (req.has_param("avatar")) {
    auto a = checked_avatar(call.ctx, req.get_param_value("avatar"));
    if (!a) return a.error();
    avatar = *a;
  }
  return call.ctx.db.transaction([&](Database &db) -> Result<json> {
    if (nickname) db.prepare("UPDATE users SET nickname = ? WHERE uid = ?").bind_all(*nickname, call.uid).run();
    if (avatar) db.prepare("UPDATE users SET avatar = ? WHERE uid = ?").bind_all(*avatar, call.uid).run();
    auto user = find_user(db, call.uid);
    if (!user) return fail(code::kNotSignedIn, kNotSignedInMsg);
    return user_json(*user);
  });
}

}  // namespace

void register_account_routes(Router &router) { router.add(kAccountRoutes); }

}  // namespace tinuvo
