// Invitations: binding an inviter by invitation code (once, never oneself)
// and the list of users the caller has invited.
#include "routes.h"
#include "users.h"
#include "validate.h"

namespace tinuvo {

namespace {

// Declared ahead so the route table below can refer to them.
Result<json> invite(Call &call);
Result<json> invited_users(Call &call);

const Route kInvitationRoutes[] = {
    {"POST", "/account/invitation/invite", Auth::Required, invite},
    {"GET", "/account/invitation/", Auth::Required, invited_users},
};

// Upper bound for ps; p is capped separately at one million.
constexpr std::int64_t kMaxPageSize = 100;

Result<json> invite(Call &call) {
  auto body = json_object_body(call.req, call.ctx.config.max_json_bytes);
  if (!body) return body.error();
  auto raw = string_field(*body, "code");
  if (!raw) return raw.error();
  std::string invitation_code = trim(*raw);
  // Surrounding whitespace is trimmed before the digit check, so a pasted code with spaces still
  // passes.
  if (!is_digits(invitation_code, 6)) return fail(code::kBadRequest, "请输入 6 位数字邀请码");
  // The lookup and the update share one transaction, so the inviter found is the one written.
  return call.ctx.db.transaction([&](Database &db) -> Result<json> {
    auto inviter = find_uid(db, UserKey::InvitationCode, invitation_code);
    if (!inviter) return fail(code::kNotFound, "邀请码不存在，请检查后重试");
    if (*inviter == call.uid) return fail(code::kBadRequest, "不能绑定自己的邀请码");
    // The condition in the UPDATE makes "only once" hold even if two
    // requests race.
    db.prepare("UPDATE users SET invitation_uid = ?, invited_at = ? WHERE uid = ? AND invitation_uid IS NULL")
        .bind_all(*inviter, call.ctx.now(), call.uid)
        .run();
    // changes counts rows the UPDATE touched; zero is reported as an inviter already being bound.
    if (db.changes() == 0) return fail(code::kConflict, "您已绑定过邀请人，不能重复绑定");
    return json{{"is_success", true}};
  });
}

Result<json> invited_users(Call &call) {
  auto p = page_query(call.req, "p", 1, 1'000'000);
  if (!p) return p.error();
  auto ps = page_query(call.req, "ps", 10, kMaxPageSize);
  if (!ps) return ps.error();
  // A plain read needs only the lock, not a transaction.
  return call.ctx.db.with([&](Database &db) -> Result<json> {
    // uid DESC breaks ties between equal invited_at values, so consecutive pages neither overlap
    // nor skip rows.
    auto st = db.prepare(
        "SELECT avatar, nickname, invited_at FROM users WHERE invitation_uid = ? "
        "ORDER BY invited_at DESC, uid DESC LIMIT ? OFFSET ?");
    // Offset example: p = 3 and ps = 10 skip 20 rows; the caps of 1,000,000 and 100 keep the
    // product far inside int64.
    st.bind_all(call.uid, *ps, (*p - 1) * *ps);
    json items = json::array();
    while (st.step()) items.push_back({{"avatar", st.text(0)}, {"nickname", st.text(1)}, {"add_time", st.int64(2)}});
    return items;
  });
}

}  // namespace

void register_invitation_routes(Router &router) { router.add(kInvitationRoutes); }

}  // namespace tinuvo
