// The GTK backend of the application: GtkApplication (single instance and
// deep-link delivery over D-Bus), the web context with the app scheme, the
// window `main`, the tray, and the event wiring to the shell's handlers.
#pragma once
#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "command_router.h"
#include "gobject_ptr.h"
#include "platform.h"

namespace tinuvo::gtk {

class MainWindow;
class Tray;
struct FileDropEvent;

class ShellApp final : public platform::Builder, public platform::AppHandle, public platform::DeepLinks {
 public:
  // Deep-link preparation: the application object for `bundle_id`. Of several
  // launches in one session only the first runs; later ones hand their
  // tinuvo:// URL to it and exit.
  ShellApp(const char* bundle_id, int argc, char** argv);
  ~ShellApp() override;

  // Builder
  Builder& setup(platform::SetupHook hook) override;
  Builder& commands(platform::ServiceRegistration registration) override;
  Builder& service(std::string name, platform::ServiceRegistration registration) override;
  Builder& on_window_event(platform::WindowEventHandler handler) override;
  Builder& tray(platform::TrayDefinition tray) override;
  Builder& on_tray_event(platform::TrayEventHandler handler) override;
  int run(platform::WindowDefinition window) override;

  // AppHandle
  platform::Window* window(std::string_view label) override;
  void hide_application() override;
  void activate_application() override;
  void emit(std::string_view event, const Json& payload) override;
  [[noreturn]] void exit(int status) override;
  void observe_file_drops(std::function<void(const std::vector<std::string>&)> observer) override;
  void* native_parent_window() override;

  // DeepLinks
  void listen(std::function<void(const std::string& url)> listener) override;

 private:
  static void on_startup(GApplication*, gpointer self);
  static int on_command_line(GApplication*, GApplicationCommandLine* cmdline, gpointer self);
  void start();
  void create_main_window();
  void deliver_file_drop(const FileDropEvent& event);
  void window_event(platform::WindowEvent::Kind kind, bool* prevent_close);

  GObjectPtr<GtkApplication> app_;
  std::vector<std::string> args_;  // argv[0] and tinuvo:// URLs only
  std::vector<platform::SetupHook> setup_hooks_;
  std::vector<platform::ServiceRegistration> registrations_;
  std::vector<platform::WindowEventHandler> window_handlers_;
  std::vector<platform::TrayEventHandler> tray_handlers_;
  std::vector<platform::TrayDefinition> trays_;
  std::vector<std::function<void(const std::string&)>> deep_link_listeners_;
  std::vector<std::function<void(const std::vector<std::string>&)>> drop_observers_;
  platform::WindowDefinition window_definition_;
  CommandRouter router_;
  GObjectPtr<WebKitWebContext> context_;
  std::unique_ptr<MainWindow> main_window_;
  std::vector<std::unique_ptr<Tray>> tray_objects_;
  bool started_ = false;
};

}  // namespace tinuvo::gtk
