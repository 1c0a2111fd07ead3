// State shared by the page's services: the file-access scope (persisted in
// the app's data folder) and the network scope.
#pragma once
#include <filesystem>
#include <functional>
#include <optional>
#include <string>

#include "command_router.h"
#include "file_scope.h"
#include "network_scope.h"
#include "update_manifest.h"

namespace tinuvo::gtk {

struct ServiceState {
  FileScope files;
  std::filesystem::path grants_file;
  NetworkScope network;
  std::optional<UpdateManifest> last_update;  // from the last `updater.check`

  // Grants and saves at once, so a grant survives a crash or the tray's quit.
  void grant_file(const std::string& path);
  void grant_directory(const std::string& path);
  void save();
};

// Runs `work` on a worker thread and answers on the main thread.
void run_in_background(std::function<Result<Json>()> work, Reply reply);

// Reads a string argument; an error value names the missing field.
Result<std::string> string_arg(const Json& args, const char* name);

}  // namespace tinuvo::gtk
