// The window `main`: a GtkWindow holding the web view, with the window
// definition's size limits, the edit and quit shortcuts, the close request
// and file drops.
#pragma once
#include <gtk/gtk.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "file_drop.h"
#include "gobject_ptr.h"
#include "platform.h"
#include "web_view.h"

namespace tinuvo::gtk {

struct MainWindowCallbacks {
  // Return true to refuse the close.
  std::function<bool()> close_requested;
  std::function<void()> quit_requested;
  std::function<void(const FileDropEvent&)> file_drop;
};

class MainWindow : public platform::Window {
 public:
  MainWindow(GtkApplication* app, const platform::WindowDefinition& definition,
             std::unique_ptr<WebView> web_view, GdkPixbuf* icon, MainWindowCallbacks callbacks);
  ~MainWindow() override;

  std::string label() const override { return label_; }
  void show() override;
  bool is_minimized() const override;
  void unminimize() override;
  void focus() override;
  Result<PointerGeometry> pointer_geometry() const override;

  void hide();
  GtkWindow* gtk_window() const { return GTK_WINDOW(window_.get()); }
  WebView& web_view() { return *web_view_; }

 private:
  static gboolean on_delete(GtkWidget*, GdkEvent*, gpointer self);
  static gboolean on_key_press(GtkWidget*, GdkEventKey* event, gpointer self);
  static gboolean on_key_release(GtkWidget*, GdkEventKey* event, gpointer self);
  static gboolean on_focus_out(GtkWidget*, GdkEventFocus*, gpointer self);
  bool handle_shortcut(const GdkEventKey* event);

  std::string label_;
  GObjectPtr<GtkWidget> window_;
  std::unique_ptr<WebView> web_view_;
  std::unique_ptr<FileDropTarget> file_drop_;
  MainWindowCallbacks callbacks_;
  std::optional<guint16> close_key_;  // Ctrl+W pressed, close on its release
  std::vector<SignalConnection> signals_;
};

}  // namespace tinuvo::gtk
