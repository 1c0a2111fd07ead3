/*
 * Builds the application tray from a TrayDefinition and exports it as a StatusNotifierItem through
 * SniItem whenever a session bus exists. A GtkStatusIcon fallback is shown while no watcher has
 * accepted the item, or right away when there is no bus. Both paths share one embedded icon and
 * one GtkMenu built from the definition, and both report clicks to on_event_ as TrayEvents.
 * host_available drives use_fallback, so the fallback shows or hides as watchers come and go.
 */
#include "tray.h"

#include <gio/gio.h>

#include "embedded_icons.h"

namespace tinuvo::gtk {
namespace {

// GdkPixbuf RGBA rows to the ARGB32 (big-endian) pixmap the protocol carries.
SniIcon to_sni_icon(GdkPixbuf* pixbuf) {
  SniIcon icon;
  // A null pixbuf gives a 0x0 icon with no bytes, which icon_pixmaps exports as an empty list.
  if (!pixbuf) return icon;
  // add_alpha returns a copy with four bytes per pixel, even for an RGB source, which the x*4
  // offset below relies on.
  GdkPixbuf* rgba = gdk_pixbuf_add_alpha(pixbuf, FALSE, 0, 0, 0);
  icon.width = gdk_pixbuf_get_width(rgba);
  icon.height = gdk_pixbuf_get_height(rgba);
  int stride = gdk_pixbuf_get_rowstride(rgba);
  const guchar* pixels = gdk_pixbuf_read_pixels(rgba);
  icon.argb.reserve(size_t(icon.width) * icon.height * 4);
  for (int y = 0; y < icon.height; ++y) {
    for (int x = 0; x < icon.width; ++x) {
      const guchar* p = pixels + y * stride + x * 4;
      // Reorders R,G,B,A into A,R,G,B bytes. Example: opaque red (255,0,0,255) becomes
      // 255,255,0,0.
      icon.argb.insert(icon.argb.end(), {p[3], p[0], p[1], p[2]});
    }
  }
  g_object_unref(rgba);
  return icon;
}

}  // namespace

void Tray::on_menu_item_activate(GtkMenuItem*, gpointer data) {
  // data is the pair allocated for this entry in the constructor, which the closure's destroy
  // notify frees when the handler is disconnected.
  auto* target = static_cast<std::pair<Tray*, std::string>*>(data);
  target->first->on_event_({platform::TrayEvent::Kind::kMenuItemClick, target->second});
}

Tray::Tray(platform::TrayDefinition definition, std::function<void(const platform::TrayEvent&)> on_event)
    : definition_(std::move(definition)), on_event_(std::move(on_event)) {
  icon_ = GObjectPtr<GdkPixbuf>::adopt(load_tray_icon());

  // The menu is a floating toplevel-less widget: sink it so the tray owns it.
  GtkWidget* menu = GTK_WIDGET(g_object_ref_sink(gtk_menu_new()));
  menu_ = GObjectPtr<GtkWidget>::adopt(menu);
  for (const auto& item : definition_.menu) {
    GtkWidget* entry = gtk_menu_item_new_with_label(item.title.c_str());
    gtk_widget_set_sensitive(entry, item.enabled);
    using Target = std::pair<Tray*, std::string>;
    // Each entry carries a copy of its definition id, so activation reports the id rather than the
    // label.
    g_signal_connect_data(entry, "activate", G_CALLBACK(on_menu_item_activate), new Target(this, item.id),
                          [](gpointer p, GClosure*) { delete static_cast<Target*>(p); }, GConnectFlags(0));
    gtk_menu_shell_append(GTK_MENU_SHELL(menu), entry);
  }
  gtk_widget_show_all(menu);

  GDBusConnection* bus = g_bus_get_sync(G_BUS_TYPE_SESSION, nullptr, nullptr);
  if (!bus) {
    // Without a session bus there is no SniItem, and the fallback icon is shown at once.
    use_fallback(true);
    return;
  }
  SniCallbacks callbacks;
  callbacks.activate = [this](int, int) { on_event_({platform::TrayEvent::Kind::kLeftClick, {}}); };
  callbacks.context_menu = [this](int, int) {
    on_event_({platform::TrayEvent::Kind::kRightClick, {}});
    popup_menu();
  };
  callbacks.menu_item_clicked = [this](const std::string& id) {
    on_event_({platform::TrayEvent::Kind::kMenuItemClick, id});
  };
  // A successful registration hides the fallback; no watcher, or a rejected registration, shows
  // it.
  callbacks.host_available = [this](bool available) { use_fallback(!available); };
  sni_ = std::make_unique<SniItem>(bus, "tinuvo", "Tinuvo", to_sni_icon(icon_.get()), definition_.menu,
                                   std::move(callbacks));
  // SniItem took its own reference, so ours is dropped here.
  g_object_unref(bus);
}

Tray::~Tray() {
  // Fallback handlers and the SNI item go first, because their callbacks reach this object and
  // menu_.
  signals_.clear();
  sni_.reset();
  G_GNUC_BEGIN_IGNORE_DEPRECATIONS
  if (fallback_) gtk_status_icon_set_visible(fallback_.get(), FALSE);
  G_GNUC_END_IGNORE_DEPRECATIONS
  if (menu_) gtk_widget_destroy(menu_.get());
}

// Hosts that do not read the exported dbusmenu call ContextMenu instead.
void Tray::popup_menu() {
  gtk_menu_popup_at_pointer(GTK_MENU(menu_.get()), nullptr);
}

// Without a StatusNotifierWatcher the icon goes to an XEmbed tray, if any;
// GtkStatusIcon is deprecated but is the only XEmbed tray GTK 3 has.
void Tray::use_fallback(bool on) {
  G_GNUC_BEGIN_IGNORE_DEPRECATIONS
  if (on && !fallback_) {
    // Created on first need and kept afterwards, so later calls only toggle its visibility.
    fallback_ = GObjectPtr<GtkStatusIcon>::adopt(gtk_status_icon_new_from_pixbuf(icon_.get()));
    gtk_status_icon_set_title(fallback_.get(), "Tinuvo");
    signals_.push_back(connect(fallback_.get(), "button-press-event", &Tray::on_status_icon_press, this));
  }
  if (fallback_) gtk_status_icon_set_visible(fallback_.get(), on);
  G_GNUC_END_IGNORE_DEPRECATIONS
}

void Tray::on_status_icon_press(GtkStatusIcon*, GdkEventButton* event, gpointer data) {
  auto* self = static_cast<Tray*>(data);
  // GDK sends the single presses before a double-press event, so kDoubleClick arrives after
  // kLeftClick events. A double press of any button counts.
  if (event->type == GDK_2BUTTON_PRESS) {
    self->on_event_({platform::TrayEvent::Kind::kDoubleClick, {}});
  } else if (event->type == GDK_BUTTON_PRESS && event->button == GDK_BUTTON_PRIMARY) {
    self->on_event_({platform::TrayEvent::Kind::kLeftClick, {}});
  } else if (event->type == GDK_BUTTON_PRESS && event->button == GDK_BUTTON_SECONDARY) {
    self->on_event_({platform::TrayEvent::Kind::kRightClick, {}});
    // Passing the press event lets GTK position the menu and grab input from it.
    gtk_menu_popup_at_pointer(GTK_MENU(self->menu_.get()), reinterpret_cast<GdkEvent*>(event));
  }
}

}  // namespace tinuvo::gtk
