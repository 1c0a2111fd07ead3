// The update manifest the updater fetches, and the check's answer.
#pragma once
#include <string>
#include <string_view>

#include "result.h"

namespace tinuvo {

struct UpdateManifest {
  std::string version;    // as written, e.g. "v0.9.0"
  std::string notes;      // shown to the user as `body`
  std::string pub_date;   // shown as `date`
  std::string url;        // archive of this build's target
  std::string signature;  // minisign signature of the archive
};

// Reads a manifest; `target` picks the entry of `platforms` ("linux-x86_64"),
// falling back to top-level `url` and `signature`.
Result<UpdateManifest> parse_update_manifest(std::string_view json_text, std::string_view target);

// True when the manifest's version is greater than `running_version`.
Result<bool> update_is_newer(const UpdateManifest& manifest, std::string_view running_version);

}  // namespace tinuvo
