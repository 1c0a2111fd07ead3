// QR sign-in, as the vendor's WeChat flow works: the app embeds our sign-in
// page, which shows a QR code of a confirmation URL; a phone opening that URL
// confirms; the page, polling, then receives a one-time code and posts
// {code} to the app, which exchanges it at /tinuvo/weixin/login.
#include <algorithm>
#include <regex>

#include "crypto.h"
#include "html.h"
#include "routes.h"
#include "users.h"

namespace tinuvo {

namespace {

Status qr_page(Call &call);
Result<json> qr_status(Call &call);
Status qr_confirm(Call &call);
Result<json> weixin_login(Call &call);

const Route kQrRoutes[] = {
    {"GET", "/pages/qr-login", Auth::None, nullptr, qr_page},
    {"GET", "/pages/qr-login/status", Auth::None, qr_status},
    {"GET", "/pages/qr-login/confirm", Auth::None, nullptr, qr_confirm},
    {"GET", "/tinuvo/weixin/login", Auth::None, weixin_login},
};

constexpr std::int64_t kTicketSeconds = 300;
constexpr std::int64_t kLoginCodeSeconds = 300;
// Who "scanned" when the confirming phone names nobody: one fixed WeChat
// identity, so repeated QR sign-ins land in the same account.
const char *kDefaultOpenid = "wechat-dev-user";

bool origin_allowed(const Context &ctx, const std::string &origin) {
  const auto &allowed = ctx.config.allowed_origins;
  return std::find(allowed.begin(), allowed.end(), origin) != allowed.end();
}

// Polls our status route and, once the phone has confirmed, posts the code
// to the page that embedded (or opened) us, and only to that origin.
std::string poll_script(const std::string &ticket, const std::string &origin) {
  return "const ticket=" + script_string(ticket) + ",origin=" + script_string(origin) +
         ";const note=document.getElementById('note');"
         "function show(t){note.textContent=t;note.style.display='flex';}"
         "async function poll(){let s;try{const r=await fetch('/pages/qr-login/status?ticket='+ticket,"
         "{cache:'no-store'});s=await r.json();}catch(e){setTimeout(poll,2000);return;}"
         "if(s.state==='confirmed'&&s.code){const target=window.parent!==window?window.parent:window.opener;"
         "if(target)target.postMessage({code:s.code},origin);show('已确认，正在登录…');return;}"
         "if(s.state==='pending'){setTimeout(poll,1000);return;}"
         "show('二维码已失效，请刷新二维码');}"
         "poll();";
}

Status qr_page(Call &call) {
  std::string origin = call.req.get_param_value("origin");
  if (!origin_allowed(call.ctx, origin)) {
    send_page(call.res, html_page("微信登录", "<main><p>无法在此页面登录：来源不受信任。</p></main>"));
    return ok_status();
  }
  std::string ticket = random_hex(16);
  std::int64_t now = call.ctx.now();
  call.ctx.db.with([&](Database &db) {
    db.prepare("DELETE FROM qr_tickets WHERE expires_at <= ?").bind_all(now).run();
    db.prepare("INSERT INTO qr_tickets(ticket_hash, state, created_at, expires_at) VALUES (?, 'pending', ?, ?)")
        .bind_all(sha256_hex(ticket), now, now + kTicketSeconds)
        .run();
  });
  auto svg = qr_svg(call.ctx.public_url + "/pages/qr-login/confirm?ticket=" + ticket);
  if (!svg) return svg.error();
  send_page(call.res, html_page("微信登录", "<div class=\"qr\">" + *svg + "</div><div class=\"note\" id=\"note\"></div>",
                                poll_script(ticket, origin)));
  return ok_status();
}

// Once confirmed, the first poll turns the ticket into a one-time login code;
// later polls get nothing, so the code is handed out exactly once.
Result<json> qr_status(Call &call) {
  std::string ticket = call.req.get_param_value("ticket");
  std::int64_t now = call.ctx.now();
  return call.ctx.db.transaction([&](Database &db) -> Result<json> {
    auto st = db.prepare("SELECT state, COALESCE(openid, ''), expires_at FROM qr_tickets WHERE ticket_hash = ?");
    st.bind_all(sha256_hex(ticket));
    if (!st.step() || st.int64(2) <= now) return json{{"state", "expired"}};
    std::string state = st.text(0), openid = st.text(1);
    if (state != "confirmed") return json{{"state", state == "pending" ? "pending" : "used"}};
    auto uid = find_uid(db, UserKey::WechatOpenid, openid);
    std::int64_t id = uid ? *uid : create_user(db, {std::nullopt, openid, "微信用户"}, now);
    std::string login_code = random_hex(16);
    db.prepare("INSERT INTO login_codes(code_hash, uid, expires_at) VALUES (?, ?, ?)")
        .bind_all(sha256_hex(login_code), id, now + kLoginCodeSeconds)
        .run();
    db.prepare("UPDATE qr_tickets SET state = 'delivered' WHERE ticket_hash = ?").bind_all(sha256_hex(ticket)).run();
    return json{{"state", "confirmed"}, {"code", login_code}};
  });
}

// What the phone opens. The optional "wx" names the WeChat identity that
// scanned (letters, digits, "_" and "-").
Status qr_confirm(Call &call) {
  std::string ticket = call.req.get_param_value("ticket");
  std::string openid = call.req.has_param("wx") ? call.req.get_param_value("wx") : kDefaultOpenid;
  static const std::regex openid_pattern("^[A-Za-z0-9_-]{1,64}$");
  if (!std::regex_match(openid, openid_pattern)) {
    send_page(call.res, html_page("微信登录", "<main><p>身份标识无效。</p></main>"));
    return ok_status();
  }
  std::int64_t now = call.ctx.now();
  bool confirmed = call.ctx.db.with([&](Database &db) {
    db.prepare("UPDATE qr_tickets SET state = 'confirmed', openid = ? "
               "WHERE ticket_hash = ? AND state = 'pending' AND expires_at > ?")
        .bind_all(openid, sha256_hex(ticket), now)
        .run();
    return db.changes() == 1;
  });
  send_page(call.res, html_page("微信登录", confirmed ? "<main><p>已确认登录，请回到电脑上继续。</p></main>"
                                                      : "<main><p>二维码已失效，请在电脑上刷新二维码后重新扫码。</p></main>"));
  return ok_status();
}

Result<json> weixin_login(Call &call) {
  auto login_code = query_param(call.req, "code");
  if (!login_code) return login_code.error();
  std::int64_t now = call.ctx.now();
  return call.ctx.db.transaction([&](Database &db) -> Result<json> {
    auto st = db.prepare("SELECT uid FROM login_codes WHERE code_hash = ? AND used = 0 AND expires_at > ?");
    st.bind_all(sha256_hex(*login_code), now);
    if (!st.step()) return fail(code::kBadRequest, "登录码无效或已过期，请重新扫码");
    std::int64_t uid = st.int64(0);
    db.prepare("UPDATE login_codes SET used = 1 WHERE code_hash = ?").bind_all(sha256_hex(*login_code)).run();
    return signed_in_answer(db, uid, call.ctx.tokens.issue_in(db, uid));
  });
}

}  // namespace

void register_qr_routes(Router &router) { router.add(kQrRoutes); }

}  // namespace tinuvo
