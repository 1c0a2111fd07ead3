#pragma once
// Command line of tinuvo-service.
#include <string>
#include <vector>

#include "config.h"
#include "result.h"

namespace tinuvo {

struct Options {
  Config config;
  bool help = false;
};

Result<Options> parse_options(const std::vector<std::string> &args);
std::string usage_text();

}  // namespace tinuvo
