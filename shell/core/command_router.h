// Commands the page calls by name through `window.__TINUVO__.invoke`. Every
// handler answers once, later or at once, with a JSON value or an error text.
#pragma once
#include <functional>
#include <map>
#include <nlohmann/json.hpp>
#include <string>

#include "result.h"

namespace tinuvo {

using Json = nlohmann::json;
using Reply = std::function<void(Result<Json>)>;
using CommandHandler = std::function<void(const Json& args, Reply reply)>;

class CommandRouter {
 public:
  void add(std::string name, CommandHandler handler);
  // Unknown names answer "command <name> not found".
  void dispatch(const std::string& name, const Json& args, Reply reply) const;

 private:
  std::map<std::string, CommandHandler, std::less<>> handlers_;
};

}  // namespace tinuvo
