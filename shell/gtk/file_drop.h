// Files dragged onto the window from outside are reported as file-drop
// events ("hover", "drop", "cancel") instead of being handled by the web view,
// which would otherwise navigate to a dropped file.
#pragma once
#include <gtk/gtk.h>

#include <functional>
#include <string>
#include <vector>

#include "gobject_ptr.h"

namespace tinuvo::gtk {

struct FileDropEvent {
  enum class Kind { kHover, kDrop, kCancel } kind;
  std::vector<std::string> paths;
};

class FileDropTarget {
 public:
  FileDropTarget(GtkWidget* widget, std::function<void(const FileDropEvent&)> on_event);
  ~FileDropTarget();
  FileDropTarget(const FileDropTarget&) = delete;
  FileDropTarget& operator=(const FileDropTarget&) = delete;

 private:
  static bool is_external_file_drag(GdkDragContext* context);
  static gboolean on_motion(GtkWidget*, GdkDragContext*, gint, gint, guint, gpointer);
  static void on_leave(GtkWidget*, GdkDragContext*, guint, gpointer);
  static gboolean on_drop(GtkWidget*, GdkDragContext*, gint, gint, guint, gpointer);
  static void on_data(GtkWidget*, GdkDragContext*, gint, gint, GtkSelectionData*, guint, guint, gpointer);
  static gboolean emit_cancel(gpointer);

  GtkWidget* widget_;
  std::function<void(const FileDropEvent&)> on_event_;
  std::vector<SignalConnection> signals_;
  bool hovering_ = false;
  bool dropping_ = false;
  guint pending_cancel_ = 0;
};

}  // namespace tinuvo::gtk
