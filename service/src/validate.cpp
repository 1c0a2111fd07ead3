/*
 * Checks and trims request text on the server. is_mobile and is_digits test fixed-length digit
 * strings, and is_email bounds the length before applying a regex. scan_utf8 decodes UTF-8
 * strictly and hands each code point's offset, byte length and value to a visitor; is_clean_utf8,
 * is_utf8 and truncate_utf16 are visitors over it.
 */
#include "validate.h"

#include <regex>

namespace tinuvo {

bool is_digits(const std::string &text, std::size_t n) {
  if (text.size() != n) return false;
  for (char c : text)
    if (c < '0' || c > '9') return false;
  return true;
}

bool is_mobile(const std::string &text) {
  // "13800138000" passes; "12800138000" fails on its second digit.
  return is_digits(text, 11) && text[0] == '1' && text[1] >= '3' && text[1] <= '9';
}

bool is_email(const std::string &text) {
  // The length bound runs first, so text over 254 bytes never reaches the regex.
  if (text.empty() || text.size() > 254) return false;
  static const std::regex pattern(R"(^[a-zA-Z0-9._%+-]+@[a-zA-Z0-9.-]+\.[a-zA-Z]{2,}$)");
  return std::regex_match(text, pattern);
}

namespace {

// Walks text code point by code point; false at the first invalid sequence
// (or control character when those are refused).
template <class Visit>
bool scan_utf8(const std::string &text, bool refuse_controls, Visit visit) {
  for (std::size_t i = 0; i < text.size();) {
    auto c = static_cast<unsigned char>(text[i]);
    // The lead byte's top bits give the number of continuation bytes: 0xE4 (1110 0100) needs 2. A
    // stray continuation byte, or a byte of 0xF8 and above, gets the marker 99.
    std::size_t extra = c < 0x80 ? 0 : (c >> 5) == 6 ? 1 : (c >> 4) == 14 ? 2 : (c >> 3) == 30 ? 3 : 99;
    // Also refuses a sequence that would run past the end of the text.
    if (extra == 99 || i + extra >= text.size()) return false;
    if (refuse_controls && (c < 0x20 || c == 0x7f)) return false;
    unsigned cp = extra == 0 ? c : c & (0x3f >> extra);
    for (std::size_t k = 1; k <= extra; ++k) {
      auto cc = static_cast<unsigned char>(text[i + k]);
      if ((cc >> 6) != 2) return false;
      cp = (cp << 6) | (cc & 0x3f);
    }
    // Overlong forms, surrogates and values past U+10FFFF are not text.
    static const unsigned min_for[] = {0, 0x80, 0x800, 0x10000};
    // An overlong form decodes below its minimum: 0xC0 0x80 gives 0, which is under 0x80.
    if (cp < min_for[extra] || (cp >= 0xD800 && cp <= 0xDFFF) || cp > 0x10FFFF) return false;
    // C1 controls U+0080 to U+009F are refused along with the ASCII ones.
    if (refuse_controls && cp >= 0x80 && cp <= 0x9F) return false;
    visit(i, extra + 1, cp);
    i += extra + 1;
  }
  return true;
}

}  // namespace

bool is_clean_utf8(const std::string &text, std::size_t *length) {
  std::size_t count = 0;
  if (!scan_utf8(text, true, [&](std::size_t, std::size_t, unsigned) { ++count; })) return false;
  // length is written only when the whole text passes.
  if (length) *length = count;
  return true;
}

bool is_utf8(const std::string &text) {
  return scan_utf8(text, false, [](std::size_t, std::size_t, unsigned) {});
}

std::string truncate_utf16(const std::string &text, std::size_t max_units) {
  std::size_t units = 0, end = 0;
  bool full = false;
  // Code points above U+FFFF count as 2 units, and end stops at the first one that would not fit:
  // "a😀b" with max_units 2 keeps "a".
  scan_utf8(text, false, [&](std::size_t at, std::size_t bytes, unsigned cp) {
    if (full) return;
    std::size_t need = cp >= 0x10000 ? 2 : 1;
    if (units + need > max_units) {
      full = true;
      return;
    }
    units += need;
    end = at + bytes;
  });
  return text.substr(0, end);
}

std::size_t code_points(const std::string &text) {
  std::size_t n = 0;
  // Counts every byte that is not a 10xxxxxx continuation byte, so the count is exact only for
  // valid UTF-8.
  for (unsigned char c : text) n += (c & 0xC0) != 0x80;
  return n;
}

std::string trim(const std::string &text) {
  auto first = text.find_first_not_of(" \t\r\n");
  // Only space, tab, CR and LF are trimmed; all-blank text gives "".
  if (first == std::string::npos) return "";
  auto last = text.find_last_not_of(" \t\r\n");
  return text.substr(first, last - first + 1);
}

}  // namespace tinuvo
