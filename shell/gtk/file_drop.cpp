/*
 * Intercepts drags of files from outside onto a widget and turns them into hover, drop and cancel
 * events for one callback, stopping each handled signal so the web view never sees it. The first
 * motion of a drag requests the URI list, and data that arrives while only hovering becomes a
 * hover event. A drop sets dropping_ and requests the list again, and that reply becomes the drop
 * event. A leave schedules the cancel on an idle source, which a following motion or drop removes;
 * hovering_, dropping_ and pending_cancel_ carry this state between the handlers.
 */
#include "file_drop.h"

namespace tinuvo::gtk {
namespace {

GdkAtom uri_list_atom() { return gdk_atom_intern_static_string("text/uri-list"); }

std::vector<std::string> local_paths(GtkSelectionData* data) {
  std::vector<std::string> paths;
  gchar** uris = gtk_selection_data_get_uris(data);
  // A null list ends the loop at once, and URIs that give no local filename are skipped, so the
  // result may be empty.
  for (gchar** uri = uris; uri && *uri; ++uri) {
    gchar* path = g_filename_from_uri(*uri, nullptr, nullptr);
    if (path) paths.emplace_back(path);
    g_free(path);
  }
  g_strfreev(uris);
  return paths;
}

}  // namespace

FileDropTarget::FileDropTarget(GtkWidget* widget, std::function<void(const FileDropEvent&)> on_event)
    : widget_(widget), on_event_(std::move(on_event)) {
  GtkTargetList* targets = gtk_drag_dest_get_target_list(widget);
  // The uri-list target is added only when the widget already has a drop target list, and its
  // existing targets stay in place.
  if (targets) gtk_target_list_add_uri_targets(targets, 0);
  signals_.push_back(connect(widget, "drag-motion", &FileDropTarget::on_motion, this));
  signals_.push_back(connect(widget, "drag-leave", &FileDropTarget::on_leave, this));
  signals_.push_back(connect(widget, "drag-drop", &FileDropTarget::on_drop, this));
  signals_.push_back(connect(widget, "drag-data-received", &FileDropTarget::on_data, this));
}

FileDropTarget::~FileDropTarget() {
  // A pending idle cancel holds this object as its data, so it is removed before the object goes.
  if (pending_cancel_) g_source_remove(pending_cancel_);
}

// Drags that start inside the page (text, links, pictures) stay WebKit's.
bool FileDropTarget::is_external_file_drag(GdkDragContext* context) {
  if (gtk_drag_get_source_widget(context)) return false;
  for (GList* t = gdk_drag_context_list_targets(context); t; t = t->next)
    if (GDK_POINTER_TO_ATOM(t->data) == uri_list_atom()) return true;
  return false;
}

gboolean FileDropTarget::on_motion(GtkWidget* widget, GdkDragContext* context, gint, gint, guint time,
                                   gpointer data) {
  auto* self = static_cast<FileDropTarget*>(data);
  if (!is_external_file_drag(context)) return FALSE;
  if (self->pending_cancel_) {
    g_source_remove(self->pending_cancel_);
    self->pending_cancel_ = 0;
  }
  if (!self->hovering_) {
    self->hovering_ = true;
    // Requested once per hover; the reply reaches on_data, which reports it as a hover event with
    // the paths.
    gtk_drag_get_data(widget, context, uri_list_atom(), time);  // paths for "hover"
  }
  gdk_drag_status(context, GDK_ACTION_COPY, time);
  g_signal_stop_emission_by_name(widget, "drag-motion");
  return TRUE;
}

// GTK sends "drag-leave" right before "drag-drop" too, so the cancel waits
// for the main loop: a drop that follows takes its place.
void FileDropTarget::on_leave(GtkWidget* widget, GdkDragContext* context, guint, gpointer data) {
  auto* self = static_cast<FileDropTarget*>(data);
  if (!self->hovering_ || !is_external_file_drag(context)) return;
  g_signal_stop_emission_by_name(widget, "drag-leave");
  if (!self->pending_cancel_) self->pending_cancel_ = g_idle_add(&FileDropTarget::emit_cancel, self);
}

gboolean FileDropTarget::emit_cancel(gpointer data) {
  auto* self = static_cast<FileDropTarget*>(data);
  self->pending_cancel_ = 0;
  // A drop came between the leave and this idle run, so no cancel is reported and the drop
  // finishes the drag instead.
  if (self->dropping_) return G_SOURCE_REMOVE;
  self->hovering_ = false;
  self->on_event_({FileDropEvent::Kind::kCancel, {}});
  return G_SOURCE_REMOVE;
}

gboolean FileDropTarget::on_drop(GtkWidget* widget, GdkDragContext* context, gint, gint, guint time,
                                 gpointer data) {
  auto* self = static_cast<FileDropTarget*>(data);
  if (!is_external_file_drag(context)) return FALSE;
  if (self->pending_cancel_) {
    g_source_remove(self->pending_cancel_);
    self->pending_cancel_ = 0;
  }
  self->dropping_ = true;
  gtk_drag_get_data(widget, context, uri_list_atom(), time);
  g_signal_stop_emission_by_name(widget, "drag-drop");
  return TRUE;
}

void FileDropTarget::on_data(GtkWidget* widget, GdkDragContext* context, gint, gint,
                             GtkSelectionData* selection, guint, guint time, gpointer data) {
  auto* self = static_cast<FileDropTarget*>(data);
  if (!is_external_file_drag(context)) return;
  g_signal_stop_emission_by_name(widget, "drag-data-received");
  auto paths = local_paths(selection);
  if (self->dropping_) {
    self->dropping_ = false;
    self->hovering_ = false;
    // The drag is reported as successful only when at least one local path was found, but the drop
    // event is sent even with an empty list.
    gtk_drag_finish(context, !paths.empty(), FALSE, time);
    self->on_event_({FileDropEvent::Kind::kDrop, std::move(paths)});
  } else if (self->hovering_) {
    self->on_event_({FileDropEvent::Kind::kHover, std::move(paths)});
  }
}

}  // namespace tinuvo::gtk
