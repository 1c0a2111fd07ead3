/*
 * Looks up, decompresses and serves embedded web assets. find binary-searches entries sorted by
 * path, and read checks an entry against the blob before Brotli-decoding it. serve chains percent
 * decoding, the lookup rule, find and read into a ServedAsset with the path's MIME type.
 */
#include "asset_table.h"

#include <algorithm>
#include <cstring>

#include "asset_lookup.h"
#include "brotli_codec.h"
#include "mime.h"

namespace tinuvo {

const AssetEntry* AssetTable::find(std::string_view path) const {
  // lower_bound needs the entries sorted by plain byte-wise string order. An unsorted table would
  // make lookups miss entries that exist.
  auto it = std::lower_bound(entries_.begin(), entries_.end(), path,
                             [](const AssetEntry& e, std::string_view p) { return std::string_view(e.path) < p; });
  if (it == entries_.end() || std::string_view(it->path) != path) return nullptr;
  return &*it;
}

Result<std::vector<uint8_t>> AssetTable::read(const AssetEntry& entry) const {
  // subspan requires the range to lie inside the blob, so the range is checked first.
  if (entry.offset + entry.compressed_size > blob_.size())
    return fail("corrupt asset table: entry outside the blob");
  return brotli_decompress(blob_.subspan(entry.offset, entry.compressed_size), entry.raw_size);
}

Result<ServedAsset> AssetTable::serve(std::string_view request_path) const {
  auto decoded = percent_decode(request_path);
  // A malformed escape serves the entry document instead of returning an error.
  std::string_view lookup_path = decoded ? std::string_view(*decoded) : "/index.html";
  std::string path = resolve_asset_path(
      lookup_path, [this](std::string_view p) { return find(p) != nullptr; });
  const AssetEntry* entry = find(path);
  // Reached only when /index.html itself is absent, because the lookup rule always falls back to
  // it.
  if (!entry) return fail("asset table has no " + path);
  auto body = read(*entry);
  if (!body) return Error{body.error()};
  return ServedAsset{path, mime_type_for_path(path), std::move(*body)};
}

}  // namespace tinuvo
