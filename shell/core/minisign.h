// Verification of minisign signatures (Ed25519, plain or BLAKE2b-prehashed)
// for update archives.
#pragma once
#include <cstdint>
#include <span>
#include <string_view>

#include "result.h"

namespace tinuvo {

// `public_key` is the build setting: Base64 of the minisign public-key file
// (or the bare key line). `signature` is the minisign signature file, either
// as its text or Base64-encoded. Checks the key id, the signature over the
// data and the signature over the trusted comment.
Status verify_minisign(std::span<const uint8_t> data, std::string_view signature,
                       std::string_view public_key);

}  // namespace tinuvo
