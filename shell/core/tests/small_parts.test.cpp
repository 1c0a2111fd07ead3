// Small pure helpers behind the page's system and path services.
#include <gtest/gtest.h>

#include "base64.h"
#include "os_info.h"
#include "path_parts.h"

TEST(OsVersion, MajorMinorPatchWithMissingPartsAsZero) {
  struct Case {
    const char* release;
    const char* version;
  } cases[] = {{"6.1.0-18-amd64", "6.1.0"}, {"5.10.209-1", "5.10.209"}, {"5.15", "5.15.0"},
               {"6", "6.0.0"},              {"", "0.0.0"},             {"6.8.0+rpt", "6.8.0"}};
  for (const auto& c : cases) EXPECT_EQ(tinuvo::os_version_from_release(c.release), c.version) << c.release;
}

TEST(PathParts, BasenameExtnameDirname) {
  EXPECT_EQ(*tinuvo::path_basename("/home/u/图片/cat.PNG"), "cat.PNG");
  EXPECT_EQ(*tinuvo::path_basename("/home/u/dir/"), "dir");
  EXPECT_EQ(*tinuvo::path_extname("/home/u/a.tar.gz"), "gz");
  EXPECT_EQ(*tinuvo::path_extname("/home/u/cat.PNG"), "PNG");
  EXPECT_FALSE(tinuvo::path_extname("/home/u/.bashrc").ok());
  EXPECT_FALSE(tinuvo::path_extname("/home/u/README").ok());
  EXPECT_FALSE(tinuvo::path_basename("/").ok());
  EXPECT_EQ(*tinuvo::path_dirname("/home/u/cat.png"), "/home/u");
  EXPECT_EQ(*tinuvo::path_dirname("/cat.png"), "/");
  EXPECT_FALSE(tinuvo::path_dirname("cat.png").ok());
}

TEST(Base64, RoundTripAndRejects) {
  std::vector<uint8_t> all(256);
  for (int i = 0; i < 256; ++i) all[i] = static_cast<uint8_t>(i);
  for (size_t n : {0u, 1u, 2u, 3u, 256u}) {
    std::span<const uint8_t> part(all.data(), n);
    auto back = tinuvo::base64_decode(tinuvo::base64_encode(part));
    ASSERT_TRUE(back.ok());
    EXPECT_EQ(*back, std::vector<uint8_t>(part.begin(), part.end()));
  }
  EXPECT_EQ(tinuvo::base64_encode(std::vector<uint8_t>{'h', 'i'}), "aGk=");
  EXPECT_FALSE(tinuvo::base64_decode("a$b=").ok());
  EXPECT_FALSE(tinuvo::base64_decode("aGk").ok());
}
