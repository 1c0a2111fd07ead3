#pragma once
#include <string>

namespace tinuvo {

// Hex of n bytes from the system's secure generator.
std::string random_hex(std::size_t bytes);
// n decimal digits, each uniformly drawn (verification and invitation codes).
std::string random_digits(std::size_t count);
std::string sha256_hex(const std::string &data);

}  // namespace tinuvo
