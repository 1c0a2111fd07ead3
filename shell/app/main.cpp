// Start-up of the Tinuvo shell, in this order: deep links, the builder, the
// set-up hook and the command handler, the services, the window and tray
// handlers, the tray, then the event loop.
#include <glib.h>

#include "custom_command.h"
#include "deep_link.h"
#include "services.h"
#include "shell_app.h"
#include "system_tray_menu.h"
#include "tinuvo_config.h"
#include "window_event.h"

namespace {

tinuvo::platform::WindowDefinition main_window() {
  tinuvo::platform::WindowDefinition w;
  w.label = "main";
  w.url = "index.html";
  w.title = tinuvo::config::kProductName;
  w.width = 1300;
  w.height = 856;
  w.min_width = 448;
  w.min_height = 570;
  w.center = true;
  w.resizable = true;
  w.decorations = true;
  w.file_drop = true;
  return w;
}

tinuvo::gtk::ServiceState& service_state() {
  static tinuvo::gtk::ServiceState state{
      {},
      std::string(g_get_user_data_dir()) + "/" + tinuvo::config::kBundleId + "/grants.json",
      tinuvo::NetworkScope({tinuvo::config::kVendorDomain, tinuvo::config::kBucketHost,
                            tinuvo::config::kServiceOrigin}),
      std::nullopt};
  return state;
}

}  // namespace

int main(int argc, char** argv) {
  using namespace tinuvo;
  // 1. Deep links: one instance per session; a second launch hands its
  //    tinuvo:// URL to the first and exits.
  gtk::ShellApp shell(config::kBundleId, argc, argv);
  // 2. The builder with its defaults (the shell itself).
  platform::Builder& builder = shell;
  auto& state = service_state();
  // 3. The set-up hook and the command handler.
  builder.setup([&shell](platform::AppHandle& app) { listen_for_deep_links(app, shell); });
  builder.commands([](platform::AppHandle& app, CommandRouter& router) { register_custom_commands(app, router); });
  // 4. Services: the persisted file-access scope, then file metadata, then the
  //    framework's standard services the page uses.
  builder.service("persisted-scope", [&state](platform::AppHandle& app, CommandRouter&) {
    gtk::register_persisted_scope(app, state);
  });
  builder.service("fs-metadata", [&state](platform::AppHandle&, CommandRouter& router) {
    gtk::register_metadata_service(router, state);
  });
  builder.service("framework", [&state](platform::AppHandle& app, CommandRouter& router) {
    gtk::register_system_services(router);
    gtk::register_dialog_services(app, router, state);
    gtk::register_file_services(router, state);
    gtk::register_http_service(router, state);
    gtk::register_open_service(router, state);
    gtk::register_updater(app, router, state);
  });
  // 5. Window events.
  builder.on_window_event(register_window_event);
  // 6. The tray.
  builder.tray(create_tray());
  // 7. Tray events.
  builder.on_tray_event(register_tray_event);
  // 8. Run: window `main` on "index.html", until the process ends.
  return builder.run(main_window());
}
