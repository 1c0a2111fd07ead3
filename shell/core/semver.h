// Semantic versions as the updater compares them ("1.2.3", "v1.2.3",
// "1.2.3-beta.1"; build metadata after "+" is ignored).
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tinuvo {

struct SemVer {
  uint64_t major = 0, minor = 0, patch = 0;
  std::vector<std::string> prerelease;
};

std::optional<SemVer> parse_semver(std::string_view text);
// <0, 0, >0 by semantic-version precedence.
int compare_semver(const SemVer& a, const SemVer& b);

}  // namespace tinuvo
