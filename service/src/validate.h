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
std::string trim(const std::string &text);

}  // namespace tinuvo
