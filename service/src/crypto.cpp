/*
 * Wraps OpenSSL's secure random generator and SHA-256, returning lowercase hex or decimal digits
 * and throwing runtime_error whenever OpenSSL reports failure.
 */
#include "crypto.h"

#include <openssl/evp.h>
#include <openssl/rand.h>

#include <stdexcept>
#include <vector>

namespace tinuvo {

namespace {
std::string to_hex(const unsigned char *p, std::size_t n) {
  static const char digits[] = "0123456789abcdef";
  std::string out;
  out.reserve(n * 2);
  for (std::size_t i = 0; i < n; ++i) {
    // High nibble first: byte 0x3f becomes "3f".
    out.push_back(digits[p[i] >> 4]);
    out.push_back(digits[p[i] & 15]);
  }
  return out;
}

void fill_random(unsigned char *p, std::size_t n) {
  if (RAND_bytes(p, static_cast<int>(n)) != 1) throw std::runtime_error("secure random generator failed");
}
}  // namespace

std::string random_hex(std::size_t bytes) {
  std::vector<unsigned char> buf(bytes);
  fill_random(buf.data(), bytes);
  return to_hex(buf.data(), bytes);
}

std::string random_digits(std::size_t count) {
  std::string out;
  // Rejected bytes are drawn again, so the number of draws varies, but the result always has
  // exactly count digits.
  while (out.size() < count) {
    unsigned char b;
    fill_random(&b, 1);
    // 250 is the largest multiple of 10 below 256: rejecting the rest keeps
    // every digit equally likely.
    if (b < 250) out.push_back(static_cast<char>('0' + b % 10));
  }
  return out;
}

std::string sha256_hex(const std::string &data) {
  unsigned char md[EVP_MAX_MD_SIZE];
  unsigned int len = 0;
  if (EVP_Digest(data.data(), data.size(), md, &len, EVP_sha256(), nullptr) != 1)
    throw std::runtime_error("sha256 failed");
  // len is 32 for SHA-256, giving 64 hex characters.
  return to_hex(md, len);
}

}  // namespace tinuvo
