#pragma once
#include <string>
#include <string_view>

namespace tinuvo {

// "6.1.0-18-amd64" -> "6.1.0"; "5.10" -> "5.10.0"; missing parts are 0.
std::string os_version_from_release(std::string_view release);

}  // namespace tinuvo
