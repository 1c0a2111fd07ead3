// The icons compiled into the executable decode to what the window and the
// tray expect.
#include "embedded_icons.h"

#include <gtest/gtest.h>

TEST(EmbeddedIcons, WindowIconIs512SquareRgba) {
  GdkPixbuf* icon = tinuvo::gtk::load_window_icon();
  ASSERT_NE(icon, nullptr);
  EXPECT_EQ(gdk_pixbuf_get_width(icon), 512);
  EXPECT_EQ(gdk_pixbuf_get_height(icon), 512);
  EXPECT_TRUE(gdk_pixbuf_get_has_alpha(icon));
  EXPECT_EQ(gdk_pixbuf_get_n_channels(icon), 4);
  // 512*512*4 = 1,048,576 only holds when each row is exactly 2048 bytes, so this also shows the
  // rows carry no padding.
  EXPECT_EQ(gdk_pixbuf_get_byte_length(icon), 512u * 512u * 4u);
  g_object_unref(icon);
}

TEST(EmbeddedIcons, TrayTemplateIsAMonochromeMask) {
  GdkPixbuf* tray = tinuvo::gtk::load_tray_icon();
  ASSERT_NE(tray, nullptr);
  ASSERT_TRUE(gdk_pixbuf_get_has_alpha(tray));
  const guchar* pixels = gdk_pixbuf_read_pixels(tray);
  int stride = gdk_pixbuf_get_rowstride(tray);
  int opaque = 0;
  for (int y = 0; y < gdk_pixbuf_get_height(tray); ++y)
    for (int x = 0; x < gdk_pixbuf_get_width(tray); ++x) {
      // Four bytes per pixel is valid because alpha was asserted. Fully transparent pixels are
      // skipped, and every visible one must be pure black.
      const guchar* p = pixels + y * stride + x * 4;
      if (p[3] == 0) continue;
      ++opaque;
      EXPECT_TRUE(p[0] == 0 && p[1] == 0 && p[2] == 0) << "coloured pixel at " << x << "," << y;
    }
  // Keeps an all-transparent image from passing the loop with nothing checked.
  EXPECT_GT(opaque, 0);
  g_object_unref(tray);
}
