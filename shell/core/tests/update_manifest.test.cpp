#include "update_manifest.h"

#include <gtest/gtest.h>

namespace {
constexpr const char* kTarget = "linux-x86_64";
}

TEST(UpdateManifest, PlatformEntryOrTopLevelFields) {
  auto platforms = tinuvo::parse_update_manifest(R"({
    "version": "v0.9.0", "notes": "修复", "pub_date": "2026-01-02T03:04:05Z",
    "url": "https://static.gettinuvo.com/top.bin", "signature": "top-sig",
    "platforms": {
      "darwin-x86_64": {"url": "https://static.gettinuvo.com/mac.tar.gz", "signature": "mac"},
      "linux-x86_64": {"url": "https://static.gettinuvo.com/linux.bin", "signature": "linux"}
    }})", kTarget);
  ASSERT_TRUE(platforms.ok()) << platforms.error();
  EXPECT_EQ(platforms->url, "https://static.gettinuvo.com/linux.bin");
  EXPECT_EQ(platforms->signature, "linux");
  EXPECT_EQ(platforms->notes, "修复");
  EXPECT_EQ(platforms->pub_date, "2026-01-02T03:04:05Z");

  auto top = tinuvo::parse_update_manifest(R"({
    "version": "0.9.0", "url": "https://static.gettinuvo.com/top.bin", "signature": "top",
    "platforms": {"darwin-x86_64": {"url": "u", "signature": "s"}}})", kTarget);
  ASSERT_TRUE(top.ok()) << top.error();
  EXPECT_EQ(top->url, "https://static.gettinuvo.com/top.bin");
}

TEST(UpdateManifest, MissingFieldsGiveTheExactErrors) {
  struct Case {
    const char* json;
    const char* error;
  } cases[] = {
      {R"({"version":"1.0.0","signature":"s"})",
       "the `url` field was not set on the updater response"},
      {R"({"version":"1.0.0","url":"u"})",
       "the `signature` field was not set on the updater response"},
      {R"({"version":"1.0.0","platforms":{"linux-x86_64":{"url":"u"}}})",
       "the `signature` field was not set on the updater response"},
      {R"({"version":"1.0.0","platforms":{"darwin-x86_64":{"url":"u","signature":"s"}}})",
       "the `url` field was not set on the updater response"},
      {R"({"version":"1.0.0","url":5,"signature":"s"})",
       "the `url` field was not set on the updater response"},
  };
  for (const auto& c : cases) {
    auto m = tinuvo::parse_update_manifest(c.json, kTarget);
    ASSERT_FALSE(m.ok()) << c.json;
    EXPECT_EQ(m.error(), c.error) << c.json;
  }
  EXPECT_FALSE(tinuvo::parse_update_manifest("not json", kTarget).ok());
  EXPECT_FALSE(tinuvo::parse_update_manifest("[]", kTarget).ok());
}

TEST(UpdateManifest, ShouldUpdateOnlyForAGreaterVersion) {
  struct Case {
    const char* version;
    bool newer;
  } cases[] = {{"0.8.6", false}, {"v0.8.6", false}, {"0.8.5", false},
               {"0.8.7", true},  {"v1.0.0", true},  {"0.8.7-beta.1", true}};
  for (const auto& c : cases) {
    tinuvo::UpdateManifest m{c.version, "", "", "u", "s"};
    auto newer = tinuvo::update_is_newer(m, "0.8.6");
    ASSERT_TRUE(newer.ok()) << c.version;
    EXPECT_EQ(*newer, c.newer) << c.version;
  }
  tinuvo::UpdateManifest bad{"latest", "", "", "u", "s"};
  EXPECT_FALSE(tinuvo::update_is_newer(bad, "0.8.6").ok());
}
