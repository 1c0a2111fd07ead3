// The web UI compiled into the executable: one Brotli blob plus an index of
// entries sorted by path (generated at build time by tools/embed_assets).
#pragma once
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "result.h"

namespace tinuvo {

struct AssetEntry {
  const char* path;      // "/index.html", "/assets/index-1a2b.js", ...
  uint64_t offset;       // into the blob
  uint64_t compressed_size;
  uint64_t raw_size;
};

struct ServedAsset {
  std::string path;  // the entry that answered (after the lookup rule)
  std::string mime_type;
  std::vector<uint8_t> body;
};

class AssetTable {
 public:
  AssetTable(std::span<const AssetEntry> sorted_entries, std::span<const uint8_t> blob)
      : entries_(sorted_entries), blob_(blob) {}

  const AssetEntry* find(std::string_view path) const;
  std::span<const AssetEntry> entries() const { return entries_; }
  Result<std::vector<uint8_t>> read(const AssetEntry& entry) const;
  // Applies the lookup rule to a raw (still percent-encoded) request path.
  Result<ServedAsset> serve(std::string_view request_path) const;

 private:
  std::span<const AssetEntry> entries_;
  std::span<const uint8_t> blob_;
};

}  // namespace tinuvo
