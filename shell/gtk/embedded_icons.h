// The window icon (icons/icon.png, 512 x 512 RGBA) and the tray template
// (icons/tray.png), compiled into the executable.
#pragma once
#include <gdk-pixbuf/gdk-pixbuf.h>

namespace tinuvo::gtk {
GdkPixbuf* load_window_icon();  // transfer full; nullptr if it does not decode
GdkPixbuf* load_tray_icon();
}
