/*
 * Tests asset resolution against a fixed set of paths, the percent decoder, and an asset table
 * built in memory from two Brotli-compressed bodies. The table test places the bodies back to back
 * in one blob and describes each with its offset, compressed size and original size. It then
 * checks the decompressed bytes, the MIME type, and the fallback to the entry document.
 */
#include "asset_lookup.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "asset_table.h"
#include "brotli_codec.h"

namespace {

// std::less<> makes lookups transparent, so exists can search with a string_view without building
// a string.
const std::set<std::string, std::less<>> kPaths = {"/index.html", "/about.html", "/about",
                                                   "/assets/app.js", "/privacy.html"};

bool exists(std::string_view p) { return kPaths.find(p) != kPaths.end(); }

}  // namespace

TEST(AssetLookup, PathThenHtmlSuffixThenEntryDocument) {
  struct Case {
    const char* request;
    const char* expected;
  } cases[] = {
      {"/assets/app.js", "/assets/app.js"},       // found unchanged
      {"/about", "/about"},                       // unchanged wins over ".html"
      {"/privacy", "/privacy.html"},              // ".html" appended
      {"/", "/index.html"},                       // root
      {"/assets/missing.js", "/index.html"},      // missing script: entry document
      {"/index", "/index.html"},
      {"assets/app.js", "/assets/app.js"},        // relative form gets its slash
  };
  for (const auto& c : cases) EXPECT_EQ(tinuvo::resolve_asset_path(c.request, exists), c.expected) << c.request;
}

TEST(AssetLookup, PercentDecoding) {
  EXPECT_EQ(tinuvo::percent_decode("/a%20b%2Fc"), "/a b/c");
  // Escapes decode byte by byte, so a three-byte UTF-8 character comes out as its raw bytes. An
  // incomplete or non-hex escape fails the whole decode.
  EXPECT_EQ(tinuvo::percent_decode("/%E4%B8%AD"), "/\xE4\xB8\xAD");
  EXPECT_FALSE(tinuvo::percent_decode("/bad%2").has_value());
  EXPECT_FALSE(tinuvo::percent_decode("/bad%zz").has_value());
  EXPECT_FALSE(tinuvo::percent_decode("/bad%").has_value());
}

// A small table built in the test: serve() applies the rule and decompresses.
TEST(AssetTable, ServesDecompressedBytesWithMimeType) {
  // The non-ASCII text in the entry document checks that multibyte UTF-8 survives compression and
  // decompression unchanged.
  std::string index = "<!doctype html><title>中文</title>";
  std::string script = "console.log('x')";
  auto ci = tinuvo::brotli_compress({reinterpret_cast<const uint8_t*>(index.data()), index.size()}, 5);
  auto cs = tinuvo::brotli_compress({reinterpret_cast<const uint8_t*>(script.data()), script.size()}, 5);
  ASSERT_TRUE(ci.ok() && cs.ok());
  std::vector<uint8_t> blob = *cs;
  blob.insert(blob.end(), ci->begin(), ci->end());
  // The script sits at offset 0, and the document follows it at an offset equal to the script's
  // compressed size.
  const tinuvo::AssetEntry entries[] = {
      {"/assets/a.js", 0, cs->size(), script.size()},
      {"/index.html", cs->size(), ci->size(), index.size()},
  };
  tinuvo::AssetTable table(entries, blob);

  auto js = table.serve("/assets/a.js");
  ASSERT_TRUE(js.ok());
  EXPECT_EQ(std::string(js->body.begin(), js->body.end()), script);
  EXPECT_EQ(js->mime_type, "text/javascript; charset=utf-8");

  // A missing script path still succeeds, and returns the entry document's body.
  auto fallback = table.serve("/assets/b.js");
  ASSERT_TRUE(fallback.ok());
  EXPECT_EQ(std::string(fallback->body.begin(), fallback->body.end()), index);
}

TEST(AssetTable, CorruptEntryIsAnErrorNotACrash) {
  std::vector<uint8_t> blob = {1, 2, 3, 4};
  // The first entry spans the whole blob but expects those four bytes to expand to 100. The second
  // starts at 2 and claims 50 bytes of a 4-byte blob.
  const tinuvo::AssetEntry entries[] = {{"/index.html", 0, 4, 100}, {"/x.js", 2, 50, 10}};
  tinuvo::AssetTable table(entries, blob);
  EXPECT_FALSE(table.read(entries[0]).ok());
  EXPECT_FALSE(table.read(entries[1]).ok());  // points past the blob
}
