// The tray icon: a StatusNotifierItem on the session bus, so the desktop
// tells left click (Activate) from right click (ContextMenu); a GtkStatusIcon
// (XEmbed) stands in while no StatusNotifierWatcher runs.
#pragma once
#include <gtk/gtk.h>

#include <functional>
#include <memory>

#include "gobject_ptr.h"
#include "platform.h"
#include "sni_item.h"

namespace tinuvo::gtk {

class Tray {
 public:
  Tray(platform::TrayDefinition definition, std::function<void(const platform::TrayEvent&)> on_event);
  ~Tray();
  Tray(const Tray&) = delete;
  Tray& operator=(const Tray&) = delete;

 private:
  void popup_menu();
  void use_fallback(bool on);
  static void on_menu_item_activate(GtkMenuItem*, gpointer data);
  static void on_status_icon_press(GtkStatusIcon*, GdkEventButton* event, gpointer self);

  platform::TrayDefinition definition_;
  std::function<void(const platform::TrayEvent&)> on_event_;
  std::unique_ptr<SniItem> sni_;
  GObjectPtr<GdkPixbuf> icon_;
  GObjectPtr<GtkWidget> menu_;
  GObjectPtr<GtkStatusIcon> fallback_;
  std::vector<SignalConnection> signals_;
};

}  // namespace tinuvo::gtk
