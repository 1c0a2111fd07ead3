/*
 * Builds the application window from a window definition, puts the web view in it as its only
 * child and routes the window's signals to the callbacks its owner gives. Key presses run the Ctrl
 * shortcuts; Ctrl+W is armed on press and carried out on the release of the same key unless focus
 * leaves first. A delete request asks close_requested whether to refuse. File drops go through a
 * FileDropTarget on the web view widget when the definition enables them, and the destructor
 * disconnects every handler and the drop target before destroying the window.
 */
#include "main_window.h"

namespace tinuvo::gtk {

MainWindow::MainWindow(GtkApplication* app, const platform::WindowDefinition& def,
                       std::unique_ptr<WebView> web_view, GdkPixbuf* icon,
                       MainWindowCallbacks callbacks)
    : label_(def.label), web_view_(std::move(web_view)), callbacks_(std::move(callbacks)) {
  GtkWidget* window = gtk_application_window_new(app);
  // The extra reference keeps the widget object valid for window_ until the destructor has
  // destroyed the window and window_ drops it.
  window_ = GObjectPtr<GtkWidget>::retain(window);
  gtk_window_set_title(GTK_WINDOW(window), def.title.c_str());
  gtk_window_set_default_size(GTK_WINDOW(window), def.width, def.height);
  GdkGeometry hints{};
  hints.min_width = def.min_width;
  hints.min_height = def.min_height;
  // Only the minimum size is given as a hint; the default size above is a starting size, not a
  // limit.
  gtk_window_set_geometry_hints(GTK_WINDOW(window), nullptr, &hints, GDK_HINT_MIN_SIZE);
  gtk_window_set_resizable(GTK_WINDOW(window), def.resizable);
  gtk_window_set_decorated(GTK_WINDOW(window), def.decorations);
  if (def.center) gtk_window_set_position(GTK_WINDOW(window), GTK_WIN_POS_CENTER);
  if (icon) gtk_window_set_icon(GTK_WINDOW(window), icon);
  gtk_container_add(GTK_CONTAINER(window), web_view_->widget());
  gtk_widget_show(web_view_->widget());
  gtk_widget_grab_focus(web_view_->widget());

  signals_.push_back(connect(window, "delete-event", &MainWindow::on_delete, this));
  signals_.push_back(connect(window, "key-press-event", &MainWindow::on_key_press, this));
  signals_.push_back(connect(window, "key-release-event", &MainWindow::on_key_release, this));
  signals_.push_back(connect(window, "focus-out-event", &MainWindow::on_focus_out, this));
  if (def.file_drop)
    file_drop_ = std::make_unique<FileDropTarget>(web_view_->widget(), [this](const FileDropEvent& e) {
      if (callbacks_.file_drop) callbacks_.file_drop(e);
    });
}

MainWindow::~MainWindow() {
  // Handlers go first so destroying the window cannot call back into this object while it is being
  // torn down, and the drop target goes before the widget it watches.
  signals_.clear();
  file_drop_.reset();
  if (window_) gtk_widget_destroy(window_.get());
}

void MainWindow::show() { gtk_widget_show(window_.get()); }

bool MainWindow::is_minimized() const {
  GdkWindow* gdk = gtk_widget_get_window(window_.get());
  // Before the window is realized it has no GdkWindow and counts as not minimized.
  return gdk && (gdk_window_get_state(gdk) & GDK_WINDOW_STATE_ICONIFIED);
}

void MainWindow::unminimize() { gtk_window_deiconify(gtk_window()); }

void MainWindow::focus() {
  gtk_window_present(gtk_window());
  gtk_widget_grab_focus(web_view_->widget());
}

void MainWindow::hide() { gtk_widget_hide(window_.get()); }

Result<PointerGeometry> MainWindow::pointer_geometry() const {
  GtkWidget* content = web_view_->widget();
  GdkWindow* gdk = gtk_widget_get_window(content);
  // Fails while the window is hidden or the web view has no GdkWindow yet.
  if (!gdk || !gtk_widget_get_visible(window_.get())) return fail("window is not shown");
  GdkDisplay* display = gtk_widget_get_display(content);
  GdkSeat* seat = display ? gdk_display_get_default_seat(display) : nullptr;
  GdkDevice* pointer = seat ? gdk_seat_get_pointer(seat) : nullptr;
  if (!pointer) return fail("no pointer device");
  int px = 0, py = 0;
  gdk_device_get_position(pointer, nullptr, &px, &py);
  // GDK reports logical pixels; the arithmetic works on the physical content
  // rectangle like the window server does, so scale it up.
  int scale = gtk_widget_get_scale_factor(content);
  int ox = 0, oy = 0;
  gdk_window_get_origin(gdk, &ox, &oy);
  GtkAllocation alloc;
  gtk_widget_get_allocation(content, &alloc);
  ox += alloc.x;
  oy += alloc.y;
  // With scale 2, a content origin at logical (100, 50) and an 800 x 600 allocation, the rectangle
  // is (200, 100, 1600, 1200), while the pointer position stays in logical pixels.
  return PointerGeometry{double(px), double(py), double(scale), double(ox) * scale,
                         double(oy) * scale, double(alloc.width) * scale, double(alloc.height) * scale};
}

gboolean MainWindow::on_delete(GtkWidget*, GdkEvent*, gpointer data) {
  auto* self = static_cast<MainWindow*>(data);
  // Returning TRUE stops the delete, so the window closes when no callback is set or the callback
  // returns false.
  return self->callbacks_.close_requested && self->callbacks_.close_requested();
}

gboolean MainWindow::on_key_press(GtkWidget*, GdkEventKey* event, gpointer data) {
  return static_cast<MainWindow*>(data)->handle_shortcut(event);
}

gboolean MainWindow::on_key_release(GtkWidget*, GdkEventKey* event, gpointer data) {
  auto* self = static_cast<MainWindow*>(data);
  // Only the release of the very key that armed Ctrl+W closes the window; any other release passes
  // on.
  if (!self->close_key_ || event->hardware_keycode != *self->close_key_) return FALSE;
  self->close_key_.reset();
  gtk_window_close(self->gtk_window());  // the close button's path
  return TRUE;
}

gboolean MainWindow::on_focus_out(GtkWidget*, GdkEventFocus*, gpointer data) {
  // Focus moving away disarms Ctrl+W, so a release seen later does not close the window.
  static_cast<MainWindow*>(data)->close_key_.reset();
  return FALSE;
}

// The Linux counterpart of the standard application menu's shortcuts. WebKit
// handles Ctrl+Z/X/C/V/A and Ctrl+Shift+Z itself inside editable content; the
// rest is routed here so it behaves the same everywhere in the page.
bool MainWindow::handle_shortcut(const GdkEventKey* event) {
  GdkModifierType mods = static_cast<GdkModifierType>(event->state & gtk_accelerator_get_default_mod_mask());
  // Ctrl must be held and Alt and Super must not; Shift is allowed and only turns Ctrl+Z into
  // redo.
  if (!(mods & GDK_CONTROL_MASK) || (mods & (GDK_MOD1_MASK | GDK_SUPER_MASK))) return false;
  bool shift = mods & GDK_SHIFT_MASK;
  // Lowering the keyval lets Ctrl+Shift+Z, which arrives as an uppercase Z, reach the z case.
  switch (gdk_keyval_to_lower(event->keyval)) {
    case GDK_KEY_q:
      if (callbacks_.quit_requested) callbacks_.quit_requested();
      return true;
    case GDK_KEY_w:
      // Closed on release: the window disappears at once, and acting on the
      // press would let auto-repeat of a held key close it again as soon as
      // it is shown.
      close_key_ = event->hardware_keycode;
      return true;
    case GDK_KEY_y:
      web_view_->run_editing_command(WEBKIT_EDITING_COMMAND_REDO);
      return true;
    case GDK_KEY_z:
      web_view_->run_editing_command(shift ? WEBKIT_EDITING_COMMAND_REDO : WEBKIT_EDITING_COMMAND_UNDO);
      return true;
    default:
      return false;  // cut/copy/paste/select all: WebKit's own bindings
  }
}

}  // namespace tinuvo::gtk
