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
  it->second(args.is_null() ? Json::object() : args, std::move(reply));
}

}  // namespace tinuvo
