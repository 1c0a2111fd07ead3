/*
 * Checks a minisign signature over a byte buffer with libsodium's Ed25519. The key setting and the
 * signature may each be given as minisign text or as Base64 of it; each is normalised, split into
 * lines and Base64-decoded. The key's 8-byte id must match the id in the signature. The data
 * signature is checked over either the raw bytes or their BLAKE2b digest, and a second signature
 * binds the trusted comment to the first signature's bytes. Any failure returns an error message,
 * and only full success returns an ok status.
 */
#include "minisign.h"

#include <sodium.h>

#include <array>
#include <cstring>
#include <string>
#include <vector>

#include "base64.h"

namespace tinuvo {
namespace {

constexpr std::string_view kUntrusted = "untrusted comment:";
constexpr std::string_view kTrusted = "trusted comment: ";

// Splits on "\n" and drops a "\r" before it, so CRLF files parse the same way. Trailing blank
// lines are removed, so "a\r\nb\n" gives {"a","b"} and empty text gives no lines.
std::vector<std::string> lines_of(std::string_view text) {
  std::vector<std::string> lines;
  size_t start = 0;
  while (start <= text.size()) {
    size_t end = text.find('\n', start);
    std::string line(text.substr(start, end - start));
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(line);
    if (end == std::string_view::npos) break;
    start = end + 1;
  }
  while (!lines.empty() && lines.back().empty()) lines.pop_back();
  return lines;
}

// Text that may itself be Base64 of a minisign file.
std::string minisign_text(std::string_view given) {
  if (given.starts_with(kUntrusted)) return std::string(given);
  auto decoded = base64_decode(given);
  // Text that is neither a minisign header nor valid Base64 is passed on unchanged, and the line
  // checks that follow reject it.
  if (!decoded) return std::string(given);
  return std::string(decoded->begin(), decoded->end());
}

struct PublicKey {
  std::array<uint8_t, 8> key_id;
  std::array<uint8_t, crypto_sign_PUBLICKEYBYTES> key;
};

Result<PublicKey> parse_public_key(std::string_view setting) {
  std::string text = minisign_text(setting);
  auto lines = lines_of(text);
  // The key is the second line when a header comment precedes it, or the only line of a bare key.
  // Any other shape leaves an empty line, which cannot decode to the required length.
  std::string key_line = lines.size() >= 2 && lines[0].starts_with(kUntrusted) ? lines[1]
                         : lines.size() == 1                                     ? lines[0]
                                                                                 : std::string();
  auto raw = base64_decode(key_line);
  // A decoded key is 2 algorithm bytes ("Ed"), an 8-byte key id and the 32-byte Ed25519 key, 42
  // bytes in all.
  if (!raw || raw->size() != 2 + 8 + crypto_sign_PUBLICKEYBYTES || (*raw)[0] != 'E' ||
      (*raw)[1] != 'd')
    return fail("the update public key is not a minisign public key");
  PublicKey pk;
  std::memcpy(pk.key_id.data(), raw->data() + 2, 8);
  std::memcpy(pk.key.data(), raw->data() + 10, pk.key.size());
  return pk;
}

}  // namespace

Status verify_minisign(std::span<const uint8_t> data, std::string_view signature,
                       std::string_view public_key) {
  if (sodium_init() < 0) return fail("libsodium failed to start");
  auto pk = parse_public_key(public_key);
  if (!pk) return Error{pk.error()};
  auto lines = lines_of(minisign_text(signature));
  // The expected layout is: header comment, data signature, trusted comment, global signature.
  if (lines.size() < 4 || !lines[0].starts_with(kUntrusted) || !lines[2].starts_with(kTrusted))
    return fail("the update signature is not a minisign signature");
  auto sig = base64_decode(lines[1]);
  auto global_sig = base64_decode(lines[3]);
  // The data signature decodes to 2 algorithm bytes, the 8-byte key id and the 64-byte signature,
  // 74 bytes in all. The global signature is the bare 64 bytes.
  if (!sig || sig->size() != 2 + 8 + crypto_sign_BYTES || !global_sig ||
      global_sig->size() != crypto_sign_BYTES)
    return fail("the update signature is not a minisign signature");
  // "ED" marks a signature over the BLAKE2b digest of the data, and "Ed" marks one over the data
  // itself.
  bool prehashed = (*sig)[0] == 'E' && (*sig)[1] == 'D';
  bool legacy = (*sig)[0] == 'E' && (*sig)[1] == 'd';
  if (!prehashed && !legacy) return fail("unsupported signature algorithm");
  if (std::memcmp(sig->data() + 2, pk->key_id.data(), 8) != 0)
    return fail("the update was signed with another key");

  const uint8_t* signature_bytes = sig->data() + 10;
  std::array<uint8_t, crypto_generichash_BYTES_MAX> digest{};
  std::span<const uint8_t> message = data;
  if (prehashed) {
    // The digest is the unkeyed 64-byte maximum-length BLAKE2b output.
    crypto_generichash(digest.data(), digest.size(), data.data(), data.size(), nullptr, 0);
    message = digest;
  }
  if (crypto_sign_verify_detached(signature_bytes, message.data(), message.size(),
                                  pk->key.data()) != 0)
    return fail("the update signature does not match the archive");

  // The trusted comment is signed together with the data signature.
  std::string trusted = lines[2].substr(kTrusted.size());
  std::vector<uint8_t> global(signature_bytes, signature_bytes + crypto_sign_BYTES);
  // The global signature covers the 64 data-signature bytes followed by the trusted comment
  // without its prefix. Altering the comment, or pairing it with another data signature, therefore
  // fails here.
  global.insert(global.end(), trusted.begin(), trusted.end());
  if (crypto_sign_verify_detached(global_sig->data(), global.data(), global.size(),
                                  pk->key.data()) != 0)
    return fail("the update signature's trusted comment does not verify");
  return ok_status();
}

}  // namespace tinuvo
