#include "sender.h"

namespace tinuvo {

Status UnconfiguredSender::send(const OutgoingMessage &) {
  return fail(code::kUnavailable, "验证码发送服务未配置，请稍后再试");
}

Status DevOutbox::send(const OutgoingMessage &message) {
  std::lock_guard lock(mu_);
  latest_[message.to] = message;
  // The one place a code is printed: this sender exists only with
  // --dev-outbox, for development on one machine.
  console_ << "[dev-outbox] to " << message.to << ": " << message.text << std::endl;
  return ok_status();
}

std::optional<OutgoingMessage> DevOutbox::latest(const std::string &to) const {
  std::lock_guard lock(mu_);
  auto it = latest_.find(to);
  if (it == latest_.end()) return std::nullopt;
  return it->second;
}

}  // namespace tinuvo
