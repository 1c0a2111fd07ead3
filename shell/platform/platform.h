// The narrow interface between the shell's own code (start-up, tray, window
// events, commands) and the desktop toolkit. The shell's modules only see
// these types; gtk/ implements them with GTK 3 + WebKitGTK, and a macOS
// backend could implement them with AppKit + WKWebView.
#pragma once
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "command_router.h"
#include "mouse_math.h"
#include "result.h"

namespace tinuvo::platform {

class Window {
 public:
  virtual ~Window() = default;
  virtual std::string label() const = 0;
  virtual void show() = 0;
  virtual bool is_minimized() const = 0;
  virtual void unminimize() = 0;
  virtual void focus() = 0;
  // Pointer, scale factor and content-area geometry for `mouse_pos`.
  virtual Result<PointerGeometry> pointer_geometry() const = 0;
};

// What handlers receive: the running application.
class AppHandle {
 public:
  virtual ~AppHandle() = default;
  virtual Window* window(std::string_view label) = 0;
  // Hides every window (the application keeps running).
  virtual void hide_application() = 0;
  virtual void activate_application() = 0;
  // Sends an event to the pages of every window.
  virtual void emit(std::string_view event, const Json& payload) = 0;
  // Ends the process at once.
  [[noreturn]] virtual void exit(int status) = 0;
  // Called with the paths of each file drop, before the page hears of it (the
  // file-access scope grants them here).
  virtual void observe_file_drops(std::function<void(const std::vector<std::string>&)> observer) = 0;
  // The window dialogs are attached to (a GtkWindow* for the GTK backend).
  virtual void* native_parent_window() = 0;
};

struct WindowEvent {
  enum class Kind { kCloseRequested, kFocused, kBlurred, kResized, kFileDrop };
  Kind kind;
  Window* window;
  AppHandle* app;
  // For kCloseRequested: set to true to refuse the close.
  bool prevent_close = false;
};
using WindowEventHandler = std::function<void(WindowEvent&)>;

struct TrayMenuItem {
  std::string id;
  std::string title;
  bool enabled = true;
};

struct TrayDefinition {
  std::vector<TrayMenuItem> menu;
  bool menu_on_left_click = false;
};

struct TrayEvent {
  enum class Kind { kLeftClick, kRightClick, kDoubleClick, kMenuItemClick };
  Kind kind;
  std::string menu_id;  // for kMenuItemClick
};
using TrayEventHandler = std::function<void(AppHandle&, const TrayEvent&)>;

struct WindowDefinition {
  std::string label = "main";
  std::string url = "index.html";
  std::string title;
  int width = 0, height = 0;
  int min_width = 0, min_height = 0;
  bool center = true;
  bool resizable = true;
  bool decorations = true;
  bool file_drop = true;
};

// A service adds its commands to the router once the application exists.
using ServiceRegistration = std::function<void(AppHandle&, CommandRouter&)>;
using SetupHook = std::function<void(AppHandle&)>;

// Collects the registrations of the start-up sequence, then runs the
// application. Registrations are applied in the order they were made.
class Builder {
 public:
  virtual ~Builder() = default;
  virtual Builder& setup(SetupHook hook) = 0;
  virtual Builder& commands(ServiceRegistration registration) = 0;
  virtual Builder& service(std::string name, ServiceRegistration registration) = 0;
  virtual Builder& on_window_event(WindowEventHandler handler) = 0;
  virtual Builder& tray(TrayDefinition tray) = 0;
  virtual Builder& on_tray_event(TrayEventHandler handler) = 0;
  // Creates the window, loads its page and runs the event loop; returns the
  // process exit status.
  virtual int run(WindowDefinition window) = 0;
};

// Deep links: one running instance per user session. Returns nullptr when
// this process handed its URL to the running instance and should exit.
class DeepLinks {
 public:
  virtual ~DeepLinks() = default;
  // Registers the listener called with each URL of the app's scheme.
  virtual void listen(std::function<void(const std::string& url)> listener) = 0;
};

}  // namespace tinuvo::platform
