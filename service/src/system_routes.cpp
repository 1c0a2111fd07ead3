// The service's own routes: a status answer at the root (scripts wait on it)
// and the development outbox.
#include "routes.h"

namespace tinuvo {

namespace {

Result<json> status(Call &call);
Result<json> dev_outbox(Call &call);

const Route kSystemRoutes[] = {
    {"GET", "/", Auth::None, status},
};

// Registered only with --dev-outbox: without the flag the route does not exist.
const Route kDevRoutes[] = {
    {"GET", "/dev/outbox", Auth::None, dev_outbox},
};

Result<json> status(Call &) { return json{{"name", "tinuvo-service"}}; }

bool is_loopback(const std::string &addr) {
  return addr == "127.0.0.1" || addr == "::1" || addr == "::ffff:127.0.0.1" || addr.rfind("127.", 0) == 0;
}

Result<json> dev_outbox(Call &call) {
  // Codes are secrets even in development: only this machine may read them.
  if (!is_loopback(call.req.remote_addr)) return Failure{code::kForbidden, "仅限本机访问", 403};
  auto to = query_param(call.req, "to");
  if (!to) return to.error();
  auto message = call.ctx.outbox->latest(*to);
  if (!message) return Failure{code::kNotFound, "没有发给该收件人的消息", 404};
  return json{{"to", message->to}, {"text", message->text}, {"code", message->code}};
}

}  // namespace

void register_system_routes(Router &router, const Config &config) {
  router.add(kSystemRoutes);
  if (config.dev_outbox) router.add(kDevRoutes);
}

}  // namespace tinuvo
