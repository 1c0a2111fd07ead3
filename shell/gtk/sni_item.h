// A StatusNotifierItem (org.kde.StatusNotifierItem) with its menu exported as
// com.canonical.dbusmenu, on the session bus. Needs GIO only, no display, so
// it is tested through the real D-Bus interfaces.
#pragma once
#include <gio/gio.h>

#include <functional>
#include <string>
#include <vector>

#include "platform.h"

namespace tinuvo::gtk {

struct SniIcon {
  int width = 0, height = 0;
  std::vector<uint8_t> argb;  // ARGB32, network byte order, as the protocol wants
};

struct SniCallbacks {
  std::function<void(int x, int y)> activate;           // left click
  std::function<void(int x, int y)> secondary_activate; // middle click
  std::function<void(int x, int y)> context_menu;       // right click (hosts without dbusmenu)
  std::function<void(const std::string& id)> menu_item_clicked;
  // true once a StatusNotifierWatcher accepted the item, false when none runs.
  std::function<void(bool)> host_available;
};

inline constexpr const char* kSniPath = "/StatusNotifierItem";
inline constexpr const char* kSniMenuPath = "/MenuBar";

class SniItem {
 public:
  // `bus`: the session bus connection (a reference is taken).
  SniItem(GDBusConnection* bus, std::string id, std::string title, SniIcon icon,
          std::vector<platform::TrayMenuItem> menu, SniCallbacks callbacks);
  ~SniItem();
  SniItem(const SniItem&) = delete;
  SniItem& operator=(const SniItem&) = delete;

  const std::string& bus_name() const { return bus_name_; }
  bool registered() const { return registered_; }
  // The bus name is ours: hosts can reach the item by it.
  bool name_owned() const { return name_owned_; }

 private:
  static void on_item_call(GDBusConnection*, const char*, const char*, const char*, const char* method,
                           GVariant* params, GDBusMethodInvocation* invocation, gpointer self);
  static GVariant* on_item_property(GDBusConnection*, const char*, const char*, const char*,
                                    const char* name, GError**, gpointer self);
  static void on_menu_call(GDBusConnection*, const char*, const char*, const char*, const char* method,
                           GVariant* params, GDBusMethodInvocation* invocation, gpointer self);
  static GVariant* on_menu_property(GDBusConnection*, const char*, const char*, const char*,
                                    const char* name, GError**, gpointer self);
  static void on_watcher_appeared(GDBusConnection*, const char*, const char*, gpointer self);
  static void on_watcher_vanished(GDBusConnection*, const char*, gpointer self);
  static void on_registered(GObject* source, GAsyncResult* result, gpointer self);
  static void on_name_acquired(GDBusConnection*, const char*, gpointer self);
  void register_with_watcher();

  GVariant* icon_pixmaps() const;
  GVariant* menu_layout() const;
  GVariant* menu_item_properties(int index) const;
  void set_registered(bool registered);

  GDBusConnection* bus_;
  std::string id_, title_, bus_name_;
  SniIcon icon_;
  std::vector<platform::TrayMenuItem> menu_;
  SniCallbacks callbacks_;
  guint owner_id_ = 0, item_object_ = 0, menu_object_ = 0, watch_id_ = 0;
  GCancellable* cancellable_;
  bool registered_ = false;
  bool name_owned_ = false;
  bool watcher_present_ = false;
};

}  // namespace tinuvo::gtk
