#pragma once
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "result.h"

namespace tinuvo {

std::string base64_encode(std::span<const uint8_t> bytes);
// Standard alphabet with padding; line breaks and spaces are skipped.
Result<std::vector<uint8_t>> base64_decode(std::string_view text);

}  // namespace tinuvo
