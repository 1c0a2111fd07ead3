// Signing in with a phone number, and binding a phone number or an e-mail
// address to the signed-in account, each proven by a verification code.
#include "codes.h"
#include "routes.h"
#include "users.h"
#include "validate.h"

namespace tinuvo {

namespace {

Result<json> get_signin_code(Call &call);
Result<json> signin(Call &call);
Result<json> bind_mobile(Call &call);
Result<json> send_email_code(Call &call);
Result<json> bind_email(Call &call);

// Signing in needs no user; the three bind routes are Required, so Router has already refused
// callers without a valid token and call.uid is the signed-in user.
const Route kSigninRoutes[] = {
    {"GET", "/account/get_signin_code", Auth::None, get_signin_code},
    {"POST", "/account/signin", Auth::None, signin},
    {"POST", "/account/mobile/bind", Auth::Required, bind_mobile},
    {"POST", "/tinuvo/edumail", Auth::Required, send_email_code},
    {"POST", "/tinuvo/bind_email", Auth::Required, bind_email},
};

const char *kBadMobile = "请输入正确的手机号";
const char *kBadEmail = "请输入正确的邮箱地址";
const char *kBadCode = "请输入 4 位数字验证码";

// The JSON fields {<target_field>, code} shared by the sign-in and bind forms.
struct TargetAndCode {
  std::string target;
  std::string code;
};

// Checks run in a fixed order and the first failure is returned: body, target field, code field,
// target format, code digits; so a request with a bad number and no code reports the missing code.
Result<TargetAndCode> target_and_code(Call &call, const char *target_field, bool (*valid)(const std::string &),
                                      const char *invalid_msg) {
  auto body = json_object_body(call.req, call.ctx.config.max_json_bytes);
  if (!body) return body.error();
  auto target = string_field(*body, target_field);
  if (!target) return target.error();
  auto typed = string_field(*body, "code");
  if (!typed) return typed.error();
  if (!valid(*target)) return fail(code::kBadRequest, invalid_msg);
  // A code of the wrong length is refused here, before consume_code is reached, unlike bind_email.
  if (!is_digits(*typed, kCodeDigits)) return fail(code::kBadRequest, kBadCode);
  return TargetAndCode{*target, *typed};
}

Result<json> get_signin_code(Call &call) {
  // This route is a GET, so the number comes from the query string rather than a JSON body.
  auto mobile = query_param(call.req, "mobile");
  if (!mobile) return mobile.error();
  if (!is_mobile(*mobile)) return fail(code::kBadRequest, kBadMobile);
  if (auto st = request_code(call.ctx, Channel::Sms, *mobile); !st) return st.error();
  return json::object();
}

// A number seen for the first time signs up a new user.
std::string default_nickname(const std::string &mobile) { return "用户" + mobile.substr(mobile.size() - 4); }

Result<json> signin(Call &call) {
  auto form = target_and_code(call, "mobile", is_mobile, kBadMobile);
  if (!form) return form.error();
  // The code check, user lookup or creation, and token issue share one db.with call, which
  // tokens.h treats as a transaction; issue_in is used because issue would open db.with again.
  return call.ctx.db.with([&](Database &db) -> Result<json> {
    std::int64_t now = call.ctx.now();
    // Consumed before the lookup, so a wrong code never creates an account.
    if (auto st = consume_code(db, now, Channel::Sms, form->target, form->code); !st) return st.error();
    auto uid = find_uid(db, UserKey::Mobile, form->target);
    // An unknown number creates an account named after its last four digits: 13800138000 becomes
    // 用户8000.
    std::int64_t id = uid ? *uid : create_user(db, {form->target, std::nullopt, default_nickname(form->target)}, now);
    return signed_in_answer(db, id, call.ctx.tokens.issue_in(db, id));
  });
}

Result<json> bind_mobile(Call &call) {
  auto form = target_and_code(call, "mobile", is_mobile, kBadMobile);
  if (!form) return form.error();
  return call.ctx.db.with([&](Database &db) -> Result<json> {
    // Checked before the code is used, so a refused number costs no code.
    auto owner = find_uid(db, UserKey::Mobile, form->target);
    // Binding the number the caller already holds passes this check and still consumes a code.
    if (owner && *owner != call.uid) return fail(code::kConflict, "该手机号已绑定其他账号");
    if (auto st = consume_code(db, call.ctx.now(), Channel::Sms, form->target, form->code); !st) return st.error();
    // uid comes from the token, so only the caller's own row changes.
    db.prepare("UPDATE users SET mobile = ? WHERE uid = ?").bind_all(form->target, call.uid).run();
    return json::object();
  });
}

Result<json> send_email_code(Call &call) {
  auto body = json_object_body(call.req, call.ctx.config.max_json_bytes);
  if (!body) return body.error();
  auto email = string_field(*body, "email");
  if (!email) return email.error();
  if (!is_email(*email)) return fail(code::kBadRequest, kBadEmail);
  // This lookup runs in its own db.with call, apart from sending; bind_email checks ownership
  // again when the code is redeemed.
  auto owner = call.ctx.db.with([&](Database &db) { return find_uid(db, UserKey::Email, *email); });
  // No code is sent for an address another account holds; the caller's own address may be sent a
  // code again.
  if (owner && *owner != call.uid) return fail(code::kConflict, "该邮箱已绑定其他账号");
  if (auto st = request_code(call.ctx, Channel::Email, *email); !st) return st.error();
  return json::object();
}

Result<json> bind_email(Call &call) {
  auto body = json_object_body(call.req, call.ctx.config.max_json_bytes);
  if (!body) return body.error();
  auto email = string_field(*body, "email");
  if (!email) return email.error();
  auto typed = string_field(*body, "code");
  if (!typed) return typed.error();
  if (!is_email(*email)) return fail(code::kBadRequest, kBadEmail);
  // The app's code field has no length limit, so a mistyped length is just a
  // wrong code (and counts as a try).
  std::string code_text = trim(*typed);
  // As in bind_mobile, ownership is checked before consume_code, so a conflict leaves the code
  // unused.
  return call.ctx.db.with([&](Database &db) -> Result<json> {
    auto owner = find_uid(db, UserKey::Email, *email);
    if (owner && *owner != call.uid) return fail(code::kConflict, "该邮箱已绑定其他账号");
    if (auto st = consume_code(db, call.ctx.now(), Channel::Email, *email, code_text); !st) return st.error();
    db.prepare("UPDATE users SET email = ? WHERE uid = ?").bind_all(*email, call.uid).run();
    return json::object();
  });
}

}  // namespace

// Added without a prefix, so the patterns in kSigninRoutes are the full paths.
void register_signin_routes(Router &router) { router.add(kSigninRoutes); }

}  // namespace tinuvo
