/*
 * Turns the two PNG images linked into the executable, each bounded by start and end symbols, into
 * new GdkPixbufs. Every call decodes afresh.
 */
#include "embedded_icons.h"

#include <cstdint>

extern "C" const uint8_t tinuvo_icon_png[], tinuvo_icon_png_end[];
extern "C" const uint8_t tinuvo_tray_png[], tinuvo_tray_png_end[];

namespace tinuvo::gtk {
namespace {

GdkPixbuf* decode(const uint8_t* begin, const uint8_t* end) {
  GdkPixbufLoader* loader = gdk_pixbuf_loader_new_with_type("png", nullptr);
  if (!loader) return nullptr;
  GdkPixbuf* pixbuf = nullptr;
  if (gdk_pixbuf_loader_write(loader, begin, size_t(end - begin), nullptr) &&
      gdk_pixbuf_loader_close(loader, nullptr)) {
    pixbuf = gdk_pixbuf_loader_get_pixbuf(loader);
    // The loader owns the pixbuf it built, so a reference is taken before the loader is
    // unreferenced; that reference goes to the caller.
    if (pixbuf) g_object_ref(pixbuf);
  }
  g_object_unref(loader);
  return pixbuf;
}

}  // namespace

GdkPixbuf* load_window_icon() { return decode(tinuvo_icon_png, tinuvo_icon_png_end); }
GdkPixbuf* load_tray_icon() { return decode(tinuvo_tray_png, tinuvo_tray_png_end); }

}  // namespace tinuvo::gtk
