// Installing a downloaded update over the installed executable.
#pragma once
#include <cstdint>
#include <filesystem>
#include <span>
#include <string_view>

#include "result.h"

namespace tinuvo {

// The running executable's real path (symbolic links resolved).
Result<std::filesystem::path> running_executable();

// Verifies `archive` against `signature` with `public_key`, then replaces
// `target` with it atomically: written beside it, made executable, synced,
// renamed over it. On any failure `target` is unchanged.
Status install_update(std::span<const uint8_t> archive, std::string_view signature,
                      std::string_view public_key, const std::filesystem::path& target);

}  // namespace tinuvo
