#include "command_router.h"

namespace tinuvo {

void CommandRouter::add(std::string name, CommandHandler handler) {
  handlers_[std::move(name)] = std::move(handler);
}

void CommandRouter::dispatch(const std::string& name, const Json& args, Reply reply) const {
  auto it = handlers_.find(name);
  if (it == handlers_.end()) {
    reply(fail("command " + name + " not found"));
    return;
  }
  // JSON access in a handler can throw on arguments of the wrong type; the
  // page gets that as an error instead of the shell going down.
  try {
    it->second(args.is_null() ? Json::object() : args, reply);
  } catch (const std::exception& e) {
    reply(fail(std::string("invalid arguments for ") + name + ": " + e.what()));
  }
}

}  // namespace tinuvo
