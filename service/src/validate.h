#pragma once
// Server-side input checks, as strict as the app's own patterns so nothing
// the app would refuse gets in through another client.
#include <cstddef>
#include <string>

namespace tinuvo {

// phonePattern of the app: ^1[3-9]\d{9}$
bool is_mobile(const std::string &text);
// emailPattern of the app: ^[a-zA-Z0-9._%+-]+@[a-zA-Z0-9.-]+\.[a-zA-Z]{2,}$,
// and at most 254 characters as mail systems allow.
bool is_email(const std::string &text);
// Exactly n ASCII digits.
bool is_digits(const std::string &text, std::size_t n);
// Valid UTF-8 without control characters; counts code points into *length.
bool is_clean_utf8(const std::string &text, std::size_t *length);
// Valid UTF-8 (line breaks and other controls allowed).
bool is_utf8(const std::string &text);
// The longest prefix of at most max_units UTF-16 code units that does not
// split a character (the app measures titles in UTF-16 units).
std::string truncate_utf16(const std::string &text, std::size_t max_units);
// Number of code points of valid UTF-8 text.
std::size_t code_points(const std::string &text);
std::string trim(const std::string &text);

}  // namespace tinuvo
