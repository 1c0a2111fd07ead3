// Brotli for the asset table: compressed once at build time, decompressed per
// request of the page.
#pragma once
#include <cstdint>
#include <span>
#include <vector>

#include "result.h"

namespace tinuvo {

Result<std::vector<uint8_t>> brotli_compress(std::span<const uint8_t> raw, int quality);
// `expected_size` is the recorded original size; a mismatch means a corrupt table.
Result<std::vector<uint8_t>> brotli_decompress(std::span<const uint8_t> compressed,
                                               size_t expected_size);

}  // namespace tinuvo
