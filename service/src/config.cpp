/*
 * Supplies the real clock and the default data directory.
 */
#include "config.h"

#include <chrono>
#include <cstdlib>

namespace tinuvo {

std::int64_t system_now() {
  using namespace std::chrono;
  return duration_cast<seconds>(system_clock::now().time_since_epoch()).count();
}

std::filesystem::path default_data_dir() {
  const char *xdg = std::getenv("XDG_DATA_HOME");
  // An empty variable counts as unset; with HOME also unset the result is relative:
  // ./.local/share/tinuvo-service.
  if (xdg && *xdg) return std::filesystem::path(xdg) / "tinuvo-service";
  const char *home = std::getenv("HOME");
  std::filesystem::path base = (home && *home) ? std::filesystem::path(home) : std::filesystem::path(".");
  return base / ".local" / "share" / "tinuvo-service";
}

}  // namespace tinuvo
