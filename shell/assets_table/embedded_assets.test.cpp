// The real asset table against the files it was built from.
#include "embedded_assets.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>

namespace fs = std::filesystem;

namespace {

// Reads the whole file as bytes; a file that cannot be opened gives an empty vector.
std::vector<uint8_t> read_file(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

}  // namespace

TEST(EmbeddedAssets, EveryFileRoundTripsThroughBrotli) {
  const auto& table = tinuvo::embedded_assets();
  std::set<std::string> on_disk;
  for (const auto& e : fs::recursive_directory_iterator(TINUVO_ASSETS_DIR)) {
    if (!e.is_regular_file()) continue;
    // Keys are "/" plus the path relative to TINUVO_ASSETS_DIR with forward slashes, the same form
    // the table's entry paths use.
    std::string key = "/" + fs::relative(e.path(), TINUVO_ASSETS_DIR).generic_string();
    on_disk.insert(key);
    const tinuvo::AssetEntry* entry = table.find(key);
    ASSERT_NE(entry, nullptr) << key << " is missing from the table";
    auto bytes = table.read(*entry);
    ASSERT_TRUE(bytes.ok()) << key << ": " << bytes.error();
    EXPECT_EQ(*bytes, read_file(e.path())) << key;
  }
  std::set<std::string> in_table;
  for (const auto& entry : table.entries()) in_table.insert(entry.path);
  // Comparing the two sets also catches table entries with no file on disk, the reverse of the
  // check inside the loop.
  EXPECT_EQ(in_table, on_disk);
}

TEST(EmbeddedAssets, RootAndUnknownScriptAreAnsweredWithTheEntryDocument) {
  const auto& table = tinuvo::embedded_assets();
  auto index = table.read(*table.find("/index.html"));
  ASSERT_TRUE(index.ok());
  // "/" and the missing script fall back to /index.html. "/index" reaches it through the ".html"
  // rule.
  for (const char* path : {"/", "/assets/no-such-script.js", "/index"}) {
    auto served = table.serve(path);
    ASSERT_TRUE(served.ok()) << path;
    EXPECT_EQ(served->path, "/index.html") << path;
    EXPECT_EQ(served->mime_type, "text/html; charset=utf-8");
    EXPECT_EQ(served->body, *index);
  }
}
