// The server's input patterns match the app's phonePattern and emailPattern.
#include <gtest/gtest.h>

#include "validate.h"

namespace tinuvo {
namespace {

TEST(Patterns, MobileNumbers) {
  // Eleven ASCII digits starting with 1 pass. The cases refuse a second digit of 0 or 2, lengths
  // of 10 or 12, a letter, an empty string, and a full-width first digit.
  const std::pair<const char *, bool> cases[] = {
      {"13800138000", true},  {"19912345678", true},  {"12800138000", false}, {"10800138000", false},
      {"23800138000", false}, {"1380013800", false},  {"138001380000", false}, {"1380013800a", false},
      {"", false},            {"１3800138000", false},
  };
  for (auto [text, ok] : cases) EXPECT_EQ(is_mobile(text), ok) << text;
}

TEST(Patterns, EmailAddresses) {
  const std::pair<std::string, bool> cases[] = {
      {"a@b.cd", true},        {"first.last+tag@mail.example.com", true}, {"x_%-@a-b.io", true},
      {"a@b.c", false},        {"a@b", false},                            {"@b.cd", false},
      {"a b@c.de", false},     {"a@b.c1", false},                         {"a@@b.cd", false},
      {"ä@b.cd", false},       {std::string(246, 'a') + "@bcd.efg", true}, {std::string(247, 'a') + "@bcd.efg", false},
  };
  for (const auto &[text, ok] : cases) EXPECT_EQ(is_email(text), ok) << text;
}

TEST(Patterns, CleanUtf8CountsCodePoints) {
  // Each case gives the text, whether it is accepted, and its code-point count. The emoji is 4
  // bytes but counts as 1. Refused inputs include newline, DEL, the C1 control U+0085, a stray
  // 0xff, a truncated sequence, an overlong encoding and an encoded surrogate.
  const std::tuple<std::string, bool, std::size_t> cases[] = {
      {"abc", true, 3},          {"小明", true, 2},       {"😀x", true, 2},
      {"a\nb", false, 0},        {"\x7f", false, 0},     {"\xff", false, 0},
      {"\xe5\xb0", false, 0},    {"\xc0\xaf", false, 0}, {"\xed\xa0\x80", false, 0},
      {"\xc2\x85", false, 0},
  };
  for (const auto &[text, ok, length] : cases) {
    std::size_t n = 0;
    EXPECT_EQ(is_clean_utf8(text, &n), ok) << text;
    // The count is checked only on success; the test asserts nothing about n when the text is
    // refused.
    if (ok) EXPECT_EQ(n, length) << text;
  }
}

}  // namespace
}  // namespace tinuvo
