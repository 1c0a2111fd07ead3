// Which targets the page may hand to the desktop to open. Links in AI answers
// reach this call, so it is limited to web and mail links and to local files
// the user already granted; anything else (other schemes, executables,
// paths outside the scope) is refused.
#pragma once
#include <string>
#include <string_view>

#include "file_scope.h"
#include "result.h"

namespace tinuvo {

struct OpenTarget {
  enum class Kind { kUri, kLocalFile } kind;
  std::string value;  // the URI, or the canonical local path
};

Result<OpenTarget> classify_open_target(std::string_view target, const FileScope& scope);

}  // namespace tinuvo
