// The services the page calls through the bridge (besides `mouse_pos`).
#pragma once
#include "command_router.h"
#include "platform.h"
#include "service_state.h"

namespace tinuvo::gtk {

void register_system_services(CommandRouter& router);                     // app.*, os.*, path.*
void register_dialog_services(platform::AppHandle& app, CommandRouter& router, ServiceState& state);
void register_file_services(CommandRouter& router, ServiceState& state);  // fs.readFile/writeFile/exists
void register_metadata_service(CommandRouter& router, ServiceState& state);
void register_http_service(CommandRouter& router, ServiceState& state);
void register_open_service(CommandRouter& router, ServiceState& state);   // shell.open
void register_updater(platform::AppHandle& app, CommandRouter& router, ServiceState& state);
// Restores the grants of earlier runs and grants dropped files.
void register_persisted_scope(platform::AppHandle& app, ServiceState& state);

}  // namespace tinuvo::gtk
