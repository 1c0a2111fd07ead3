#include "update_manifest.h"

#include <nlohmann/json.hpp>

#include "semver.h"

namespace tinuvo {
namespace {

std::string string_field(const nlohmann::json& object, const char* key) {
  auto it = object.find(key);
  return it != object.end() && it->is_string() ? it->get<std::string>() : std::string();
}

}  // namespace

Result<UpdateManifest> parse_update_manifest(std::string_view json_text, std::string_view target) {
  auto doc = nlohmann::json::parse(json_text, nullptr, /*allow_exceptions=*/false);
  if (doc.is_discarded() || !doc.is_object()) return fail("the update manifest is not a JSON object");
  UpdateManifest m;
  m.version = string_field(doc, "version");
  if (m.version.empty()) return fail("the `version` field was not set on the updater response");
  m.notes = string_field(doc, "notes");
  m.pub_date = string_field(doc, "pub_date");
  const nlohmann::json* source = &doc;
  if (auto platforms = doc.find("platforms"); platforms != doc.end() && platforms->is_object()) {
    auto entry = platforms->find(std::string(target));
    if (entry != platforms->end() && entry->is_object()) source = &*entry;
  }
  m.url = string_field(*source, "url");
  m.signature = string_field(*source, "signature");
  if (m.url.empty()) return fail("the `url` field was not set on the updater response");
  if (m.signature.empty()) return fail("the `signature` field was not set on the updater response");
  return m;
}

Result<bool> update_is_newer(const UpdateManifest& manifest, std::string_view running_version) {
  auto remote = parse_semver(manifest.version);
  if (!remote) return fail("the update manifest's version is not a semantic version: " + manifest.version);
  auto running = parse_semver(running_version);
  if (!running) return fail("the running version is not a semantic version");
  return compare_semver(*remote, *running) > 0;
}

}  // namespace tinuvo
