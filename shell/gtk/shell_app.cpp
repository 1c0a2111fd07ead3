/*
 * Runs the GTK side of the shell around one GtkApplication. Builder calls only queue
 * registrations, hooks, handlers and tray definitions. run opens the display and starts the
 * application with the filtered arguments; the startup signal then calls start once, which fills
 * the command router, builds the web context and window, creates the trays and finally runs the
 * setup hooks. The command-line signal passes tinuvo: URLs to the deep-link listeners. Window,
 * tray and file-drop events go to every registered handler, and dropped paths reach the drop
 * observers before the page hears of them.
 */
#include "shell_app.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iostream>

#include "compat.h"
#include "embedded_assets.h"
#include "embedded_icons.h"
#include "file_drop.h"
#include "main_window.h"
#include "network_scope.h"
#include "tinuvo_config.h"
#include "tray.h"

namespace tinuvo::gtk {
namespace {

// Only the exact value "1" enables automation; "true" or "yes" do not.
bool automation_requested() {
  const char* value = std::getenv("TINUVO_AUTOMATION");
  return value && std::strcmp(value, "1") == 0;
}

// The shell reads no arguments except tinuvo:// URLs (how Linux delivers a
// deep link); WebDriver's "--automation" and anything else is dropped here,
// before GApplication could reject it as an unknown option.
std::vector<std::string> filter_arguments(int argc, char** argv) {
  std::vector<std::string> args{argc > 0 ? argv[0] : "tinuvo"};
  for (int i = 1; i < argc; ++i)
    if (g_ascii_strncasecmp(argv[i], "tinuvo:", 7) == 0) args.emplace_back(argv[i]);
  return args;
}

std::string data_dir() {
  return std::string(g_get_user_data_dir()) + "/" + config::kBundleId;
}

// Website data and cache live under folders named by the bundle id; automation is allowed only
// when requested.
WebKitWebContext* create_web_context(bool automation) {
  std::string base = data_dir() + "/webkit";
  std::string cache = std::string(g_get_user_cache_dir()) + "/" + config::kBundleId;
  WebKitWebsiteDataManager* data = webkit_website_data_manager_new(
      "base-data-directory", base.c_str(), "base-cache-directory", cache.c_str(), nullptr);
  WebKitWebContext* context = webkit_web_context_new_with_website_data_manager(data);
  g_object_unref(data);
  if (automation) webkit_web_context_set_automation_allowed(context, TRUE);
  return context;
}

// Hands WebDriver the existing view of the main window instead of a new one.
WebKitWebView* on_automation_create_web_view(WebKitAutomationSession*, gpointer data) {
  auto* window = static_cast<MainWindow*>(data);
  return window ? window->web_view().view() : nullptr;
}

void on_automation_started(WebKitWebContext*, WebKitAutomationSession* session, gpointer data) {
  WebKitApplicationInfo* info = webkit_application_info_new();
  webkit_application_info_set_name(info, config::kProductName);
  webkit_application_info_set_version(info, 0, 8, 6);
  webkit_automation_session_set_application_info(session, info);
  webkit_application_info_unref(info);
  g_signal_connect(session, "create-web-view", G_CALLBACK(on_automation_create_web_view), data);
}

}  // namespace

// G_APPLICATION_HANDLES_COMMAND_LINE makes the primary instance receive the command line of every
// launch through on_command_line.
ShellApp::ShellApp(const char* bundle_id, int argc, char** argv) : args_(filter_arguments(argc, argv)) {
  app_ = GObjectPtr<GtkApplication>::adopt(gtk_application_new(bundle_id, G_APPLICATION_HANDLES_COMMAND_LINE));
  g_signal_connect(app_.get(), "startup", G_CALLBACK(&ShellApp::on_startup), this);
  g_signal_connect(app_.get(), "command-line", G_CALLBACK(&ShellApp::on_command_line), this);
}

// The tray and window go first, and the handlers are disconnected so no signal can reach this
// object after it is gone.
ShellApp::~ShellApp() {
  tray_objects_.clear();
  main_window_.reset();
  if (app_) g_signal_handlers_disconnect_by_data(app_.get(), this);
}

// Builder calls only store their argument; nothing runs until startup. Each returns this object so
// calls can be chained.
platform::Builder& ShellApp::setup(platform::SetupHook hook) {
  setup_hooks_.push_back(std::move(hook));
  return *this;
}
platform::Builder& ShellApp::commands(platform::ServiceRegistration registration) {
  registrations_.push_back(std::move(registration));
  return *this;
}
// The name is not used; this behaves like commands.
platform::Builder& ShellApp::service(std::string, platform::ServiceRegistration registration) {
  registrations_.push_back(std::move(registration));
  return *this;
}
platform::Builder& ShellApp::on_window_event(platform::WindowEventHandler handler) {
  window_handlers_.push_back(std::move(handler));
  return *this;
}
platform::Builder& ShellApp::tray(platform::TrayDefinition tray) {
  trays_.push_back(std::move(tray));
  return *this;
}
platform::Builder& ShellApp::on_tray_event(platform::TrayEventHandler handler) {
  tray_handlers_.push_back(std::move(handler));
  return *this;
}

int ShellApp::run(platform::WindowDefinition window) {
  window_definition_ = std::move(window);
  // Checked first so a missing display gives a message and status 1 instead of aborting inside
  // GTK.
  if (!gtk_init_check(nullptr, nullptr)) {
    std::cerr << "tinuvo: cannot start: no display could be opened (is DISPLAY or WAYLAND_DISPLAY set?)\n";
    return 1;
  }
  // A null-terminated argv pointing into args_; the count passed excludes the terminator.
  std::vector<char*> argv;
  for (auto& a : args_) argv.push_back(a.data());
  argv.push_back(nullptr);
  int status = g_application_run(G_APPLICATION(app_.get()), int(argv.size() - 1), argv.data());
  tray_objects_.clear();
  main_window_.reset();
  return status;
}

void ShellApp::on_startup(GApplication* app, gpointer data) {
  // The tray keeps the application running while its window is hidden.
  g_application_hold(app);
  static_cast<ShellApp*>(data)->start();
}

// started_ stops a second startup from registering everything twice. Services are registered
// before the window exists, so the router is full when the page loads.
void ShellApp::start() {
  if (started_) return;
  started_ = true;
  compat::follow_system_color_scheme();
  for (auto& registration : registrations_) registration(*this, router_);
  create_main_window();
  if (!main_window_) return;
  for (auto& definition : trays_)
    tray_objects_.push_back(std::make_unique<Tray>(definition, [this](const platform::TrayEvent& event) {
      for (auto& handler : tray_handlers_) handler(*this, event);
    }));
  for (auto& hook : setup_hooks_) hook(*this);
}

void ShellApp::create_main_window() {
  bool automation = automation_requested();
  context_ = GObjectPtr<WebKitWebContext>::adopt(create_web_context(automation));
  register_app_scheme(context_.get(), embedded_assets());
  // The app may frame pages of the vendor's sites and of the configured
  // service (the QR sign-in page), never the storage bucket's user content.
  auto frame_scope = std::make_shared<NetworkScope>(
      NetworkScopeSettings{config::kVendorDomain, "", config::kServiceOrigin});
  auto web_view = std::make_unique<WebView>(
      context_.get(), router_, automation,
      [frame_scope](std::string_view uri) { return frame_scope->allows(uri); });
  if (!web_view->widget()) {
    std::cerr << "tinuvo: cannot start: the web view could not be created\n";
    std::fflush(nullptr);
    // Flushes first so the message is written, then leaves without running destructors.
    _exit(1);
  }
  MainWindowCallbacks callbacks;
  // Returns true only when some window handler set prevent_close; otherwise the close goes ahead.
  callbacks.close_requested = [this] {
    bool prevent = false;
    window_event(platform::WindowEvent::Kind::kCloseRequested, &prevent);
    return prevent;
  };
  callbacks.quit_requested = [this] { g_application_quit(G_APPLICATION(app_.get())); };
  callbacks.file_drop = [this](const FileDropEvent& e) { deliver_file_drop(e); };
  GdkPixbuf* icon = load_window_icon();
  main_window_ = std::make_unique<MainWindow>(app_.get(), window_definition_, std::move(web_view), icon,
                                              std::move(callbacks));
  if (icon) g_object_unref(icon);
  if (automation) {
    // The main window pointer becomes the user data that on_automation_create_web_view reads back.
    g_signal_connect(context_.get(), "automation-started", G_CALLBACK(on_automation_started), main_window_.get());
    // WebDriver closes its browsing context at the end of a session; for the
    // driven app that ends the process (a user's close only hides it).
    g_signal_connect(main_window_->web_view().view(), "close", G_CALLBACK(+[](WebKitWebView*, gpointer app) {
      g_application_quit(G_APPLICATION(app));
    }), app_.get());
  }
  main_window_->web_view().load(window_definition_.url);
  main_window_->show();
  main_window_->focus();
}

// A tinuvo: argument goes to every listener in registration order; other arguments are skipped,
// and 0 is the status returned for the launch.
int ShellApp::on_command_line(GApplication*, GApplicationCommandLine* cmdline, gpointer data) {
  auto* self = static_cast<ShellApp*>(data);
  gint argc = 0;
  gchar** argv = g_application_command_line_get_arguments(cmdline, &argc);
  for (int i = 1; i < argc; ++i) {
    if (g_ascii_strncasecmp(argv[i], "tinuvo:", 7) != 0) continue;
    for (auto& listener : self->deep_link_listeners_) listener(argv[i]);
  }
  g_strfreev(argv);
  return 0;
}

// All handlers share one event, so any of them may set prevent_close and the last write wins;
// callers passing nullptr ignore it.
void ShellApp::window_event(platform::WindowEvent::Kind kind, bool* prevent_close) {
  platform::WindowEvent event{kind, main_window_.get(), this, false};
  for (auto& handler : window_handlers_) handler(event);
  if (prevent_close) *prevent_close = event.prevent_close;
}

// Hover and cancel skip the observers. Window handlers learn only that a file-drop event happened,
// not the paths.
void ShellApp::deliver_file_drop(const FileDropEvent& e) {
  Json payload;
  switch (e.kind) {
    case FileDropEvent::Kind::kHover:
      payload = {{"kind", "hover"}, {"paths", e.paths}};
      break;
    case FileDropEvent::Kind::kDrop:
      for (auto& observer : drop_observers_) observer(e.paths);  // grant before the page reads
      payload = {{"kind", "drop"}, {"paths", e.paths}};
      break;
    case FileDropEvent::Kind::kCancel:
      payload = {{"kind", "cancel"}};
      break;
  }
  window_event(platform::WindowEvent::Kind::kFileDrop, nullptr);
  emit("file-drop", payload);
}

platform::Window* ShellApp::window(std::string_view label) {
  return main_window_ && main_window_->label() == label ? main_window_.get() : nullptr;
}

// Hides every window of the application; the hold taken at startup keeps the process running.
void ShellApp::hide_application() {
  for (GList* w = gtk_application_get_windows(app_.get()); w; w = w->next) gtk_widget_hide(GTK_WIDGET(w->data));
}

void ShellApp::activate_application() {
  if (main_window_) gtk_window_present(main_window_->gtk_window());
}

void ShellApp::emit(std::string_view event, const Json& payload) {
  if (main_window_) main_window_->web_view().emit(std::string(event), payload);
}

// Flushes stdio, then ends the process at once without destructors or atexit handlers.
void ShellApp::exit(int status) {
  std::fflush(nullptr);
  _exit(status);
}

void ShellApp::listen(std::function<void(const std::string&)> listener) {
  deep_link_listeners_.push_back(std::move(listener));
}

void ShellApp::observe_file_drops(std::function<void(const std::vector<std::string>&)> observer) {
  drop_observers_.push_back(std::move(observer));
}

// Null until the main window exists.
void* ShellApp::native_parent_window() { return main_window_ ? main_window_->gtk_window() : nullptr; }

}  // namespace tinuvo::gtk
