#include "mime.h"

#include <gtest/gtest.h>

TEST(Mime, ByExtensionWithCharsetOnTextTypes) {
  struct Case {
    const char* path;
    const char* type;
  } cases[] = {
      {"/index.html", "text/html; charset=utf-8"},
      {"/assets/index-1a2b.js", "text/javascript; charset=utf-8"},
      {"/assets/index-1a2b.css", "text/css; charset=utf-8"},
      {"/masked-icon.svg", "image/svg+xml; charset=utf-8"},
      {"/manifest.webmanifest", "application/manifest+json; charset=utf-8"},
      {"/data.JSON", "application/json; charset=utf-8"},
      {"/favicon.ico", "image/vnd.microsoft.icon"},
      {"/favicon-16x16.png", "image/png"},
      {"/assets/KaTeX_Main-Regular.woff2", "font/woff2"},
      {"/assets/KaTeX_Main-Regular.ttf", "font/ttf"},
      {"/assets/photo.JPG", "image/jpeg"},
      {"/assets/no-extension", "application/octet-stream"},
      {"/assets.dir/file", "application/octet-stream"},  // dot in a folder name only
      {"/x.unknown", "application/octet-stream"},
  };
  for (const auto& c : cases) EXPECT_EQ(tinuvo::mime_type_for_path(c.path), c.type) << c.path;
}
