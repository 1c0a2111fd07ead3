#include "semver.h"

#include <gtest/gtest.h>

TEST(SemVer, OrderFollowsSemanticVersioning) {
  struct Case {
    const char* a;
    const char* b;
    int order;
  } cases[] = {
      {"0.8.6", "0.8.6", 0},
      {"v0.8.6", "0.8.6", 0},          // optional leading "v"
      {"0.8.7", "0.8.6", 1},
      {"0.9.0", "0.8.6", 1},
      {"0.10.0", "0.9.0", 1},          // numeric, not text, order
      {"1.0.0", "0.99.99", 1},
      {"0.8.5", "0.8.6", -1},
      {"0.9.0-beta.1", "0.8.6", 1},
      {"0.9.0-beta.1", "0.9.0", -1},   // pre-release below its release
      {"1.0.0-alpha", "1.0.0-alpha.1", -1},
      {"1.0.0-alpha.1", "1.0.0-alpha.beta", -1},
      {"1.0.0-beta.2", "1.0.0-beta.11", -1},
      {"1.0.0-rc.1", "1.0.0-beta.11", 1},
      {"1.0.0+build.5", "1.0.0", 0},   // build metadata ignored
  };
  for (const auto& c : cases) {
    auto a = tinuvo::parse_semver(c.a), b = tinuvo::parse_semver(c.b);
    ASSERT_TRUE(a && b) << c.a << " " << c.b;
    int order = tinuvo::compare_semver(*a, *b);
    EXPECT_EQ((order > 0) - (order < 0), c.order) << c.a << " vs " << c.b;
  }
}

TEST(SemVer, RejectsMalformedVersions) {
  for (const char* text : {"", "v", "1", "1.2", "1.2.3.4", "01.2.3", "1.2.x", "1.2.3-", "1.2.3-a..b",
                           "1.2.3-01", "vv1.2.3", " 1.2.3", "-1.2.3"})
    EXPECT_FALSE(tinuvo::parse_semver(text).has_value()) << text;
}
