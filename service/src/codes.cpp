/*
 * Issues and checks one-time verification codes, keeping only a hash of each in the
 * verification_codes table. request_code runs inside one transaction. It refuses when the newest
 * row for this channel and target is younger than the resend interval, then marks older unused
 * codes used, inserts the new hash with its expiry, and hands the plain code to the sender.
 * consume_code looks only at the newest row for the pair. It rejects a used, expired or over-tried
 * code before comparing hashes.
 */
#include "codes.h"

#include "crypto.h"

namespace tinuvo {

namespace {

// This text is also what the channel column stores, so request_code and consume_code must produce
// the same value; every value other than Sms maps to "email".
const char *channel_name(Channel c) { return c == Channel::Sms ? "sms" : "email"; }

// The recipient is part of the hash, so one stored hash says nothing about
// codes sent to anyone else.
std::string code_hash(Channel c, const std::string &target, const std::string &code) {
  // Newlines keep the fields apart: for target T and code 0427 the hashed text is "sms\nT\n0427".
  return sha256_hex(std::string(channel_name(c)) + "\n" + target + "\n" + code);
}

std::string message_text(Channel c, const std::string &code) {
  // Integer division, so 300 seconds gives "5".
  std::string minutes = std::to_string(kCodeValidSeconds / 60);
  if (c == Channel::Sms) return "【Tinuvo】您的验证码是 " + code + "，" + minutes + " 分钟内有效，请勿告诉他人。";
  return "您正在绑定 Tinuvo 账号的邮箱，验证码是 " + code + "，" + minutes + " 分钟内有效。如非本人操作请忽略本邮件。";
}

}  // namespace

Status request_code(Context &ctx, Channel channel, const std::string &target) {
  return ctx.db.transaction([&](Database &db) -> Status {
    std::int64_t now = ctx.now();
    auto last = db.prepare("SELECT MAX(created_at) FROM verification_codes WHERE channel = ? AND target = ?");
    last.bind_all(channel_name(channel), target);
    last.step();
    // MAX over no rows still returns one row holding NULL, so is_null is what recognises a first
    // request.
    if (!last.is_null(0) && now - last.int64(0) < kCodeResendSeconds) {
      // Example: last code created at 1000, now 1042, so wait = 60 - 42 = 18 seconds.
      auto wait = kCodeResendSeconds - (now - last.int64(0));
      return fail(code::kTooMany, "验证码发送过于频繁，请 " + std::to_string(wait) + " 秒后再试");
    }
    std::string code = random_digits(kCodeDigits);
    // Only the newest code counts: older ones stop working.
    db.prepare("UPDATE verification_codes SET used = 1 WHERE channel = ? AND target = ? AND used = 0")
        .bind_all(channel_name(channel), target)
        .run();
    db.prepare("INSERT INTO verification_codes(channel, target, code_hash, created_at, expires_at) VALUES (?, ?, ?, ?, ?)")
        .bind_all(channel_name(channel), target, code_hash(channel, target, code), now, now + kCodeValidSeconds)
        .run();
    // The sender gets the plain code apart from the message text; a failed Status here makes
    // transaction roll back the UPDATE and INSERT above.
    return ctx.sender.send({target, message_text(channel, code), code});
  });
}

Status consume_code(Database &db, std::int64_t now, Channel channel, const std::string &target,
                    const std::string &typed) {
  auto st = db.prepare(
      "SELECT id, code_hash, expires_at, wrong_tries, used FROM verification_codes "
      "WHERE channel = ? AND target = ? ORDER BY id DESC LIMIT 1");
  st.bind_all(channel_name(channel), target);
  if (!st.step()) return fail(code::kBadRequest, "请先获取验证码");
  // Checked before expiry. A newer request and a successful match both set used, so a replaced or
  // already-spent code gets this answer.
  if (st.int64(4) != 0) return fail(code::kBadRequest, "验证码已失效，请重新获取");
  std::int64_t id = st.int64(0);
  if (st.int64(2) <= now) return fail(code::kBadRequest, "验证码已过期，请重新获取");
  // Earlier misses are counted first: after five wrong tries the row is refused even when the
  // typed code is right.
  if (st.int64(3) >= kCodeMaxWrongTries) return fail(code::kBadRequest, "验证码错误次数过多，请重新获取");
  if (st.text(1) != code_hash(channel, target, typed)) {
    // This runs outside any transaction of its own, so the count is written unless the caller
    // rolls back around it.
    db.prepare("UPDATE verification_codes SET wrong_tries = wrong_tries + 1 WHERE id = ?").bind_all(id).run();
    return fail(code::kBadRequest, "验证码错误");
  }
  db.prepare("UPDATE verification_codes SET used = 1 WHERE id = ?").bind_all(id).run();
  return ok_status();
}

}  // namespace tinuvo
