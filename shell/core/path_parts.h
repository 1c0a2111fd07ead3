// Path parts for the page (`path.basename`, `path.extname`, `path.dirname`).
#pragma once
#include <string>
#include <string_view>

#include "result.h"

namespace tinuvo {

Result<std::string> path_basename(std::string_view path);
// Without the dot; an error when the last component has no extension.
Result<std::string> path_extname(std::string_view path);
Result<std::string> path_dirname(std::string_view path);

}  // namespace tinuvo
