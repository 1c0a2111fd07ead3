/*
 * Reads up to three dot-separated decimal numbers from the start of the release and stops at the
 * first character that does not fit. An empty or non-numeric release gives "0.0.0".
 */
#include "os_info.h"

#include <charconv>

namespace tinuvo {

std::string os_version_from_release(std::string_view release) {
  unsigned long parts[3] = {0, 0, 0};
  const char* p = release.data();
  const char* end = release.data() + release.size();
  for (int i = 0; i < 3 && p < end; ++i) {
    auto [next, ec] = std::from_chars(p, end, parts[i]);
    if (ec != std::errc()) break;
    p = next;
    if (p == end || *p != '.') break;
    ++p;
  }
  return std::to_string(parts[0]) + "." + std::to_string(parts[1]) + "." +
         std::to_string(parts[2]);
}

}  // namespace tinuvo
