// Native dialogs: confirmation, open and save. Chosen paths join the
// file-access scope.
#include <gtk/gtk.h>

#include <memory>

#include "services.h"

namespace tinuvo::gtk {
namespace {

// The fallback is used when the key is missing or holds something other than a string, so a
// numeric title falls back too.
std::string text_arg(const Json& args, const char* name, const char* fallback) {
  auto it = args.find(name);
  return it != args.end() && it->is_string() ? it->get<std::string>() : fallback;
}

// Any other kind, including a missing one, shows an info dialog.
GtkMessageType message_type(const std::string& kind) {
  if (kind == "warning") return GTK_MESSAGE_WARNING;
  if (kind == "error") return GTK_MESSAGE_ERROR;
  return GTK_MESSAGE_INFO;
}

void on_confirm_response(GtkDialog* dialog, gint response, gpointer data) {
  auto* reply = static_cast<Reply*>(data);
  (*reply)(Json(response == GTK_RESPONSE_OK));
  *reply = [](Result<Json>) {};  // answered once, even if GTK responds again
  gtk_widget_destroy(GTK_WIDGET(dialog));
}

void confirm(platform::AppHandle& app, const Json& args, Reply reply) {
  auto message = string_arg(args, "message");
  // A missing or non-string message answers with the error and opens no dialog.
  if (!message) return reply(Error{message.error()});
  GtkWindow* parent = static_cast<GtkWindow*>(app.native_parent_window());
  GtkWidget* dialog = gtk_message_dialog_new(parent, GtkDialogFlags(GTK_DIALOG_MODAL | GTK_DIALOG_DESTROY_WITH_PARENT),
                                             message_type(text_arg(args, "kind", "info")), GTK_BUTTONS_NONE,
                                             "%s", message->c_str());
  gtk_window_set_title(GTK_WINDOW(dialog), text_arg(args, "title", "Tinuvo").c_str());
  gtk_dialog_add_button(GTK_DIALOG(dialog), text_arg(args, "cancelLabel", "取消").c_str(), GTK_RESPONSE_CANCEL);
  gtk_dialog_add_button(GTK_DIALOG(dialog), text_arg(args, "okLabel", "确定").c_str(), GTK_RESPONSE_OK);
  // Enter picks OK; any other response, such as closing the dialog or pressing the cancel button,
  // answers false.
  gtk_dialog_set_default_response(GTK_DIALOG(dialog), GTK_RESPONSE_OK);
  // The Reply lives on the heap as the handler's data and is deleted by the destroy notify when
  // the handler is disconnected.
  auto* held = new Reply(std::move(reply));
  g_signal_connect_data(dialog, "response", G_CALLBACK(on_confirm_response), held,
                        [](gpointer p, GClosure*) { delete static_cast<Reply*>(p); }, GConnectFlags(0));
  gtk_widget_show(dialog);
}

void add_filters(GtkFileChooser* chooser, const Json& args) {
  auto filters = args.find("filters");
  if (filters == args.end() || !filters->is_array()) return;
  for (const auto& f : *filters) {
    if (!f.is_object()) continue;
    GtkFileFilter* filter = gtk_file_filter_new();
    // A filter without a name gets an empty one.
    gtk_file_filter_set_name(filter, text_arg(f, "name", "").c_str());
    auto exts = f.find("extensions");
    if (exts != f.end() && exts->is_array()) {
      for (const auto& ext : *exts) {
        if (!ext.is_string()) continue;
        // Case-insensitive: "*.[pP][nN][gG]" so photo.PNG is offered too.
        std::string folded = "*.";
        for (char c : ext.get<std::string>()) {
          if (g_ascii_isalpha(c)) folded += std::string("[") + g_ascii_tolower(c) + g_ascii_toupper(c) + "]";
          else folded += c;
        }
        // A lone * keeps the plain pattern so the filter matches every file; non-letters are
        // copied unchanged, so tar.gz gives *.[tT][aA][rR].[gG][zZ].
        gtk_file_filter_add_pattern(filter, ext.get<std::string>() == "*" ? "*" : folded.c_str());
      }
    }
    gtk_file_chooser_add_filter(chooser, filter);
  }
}

// A start path that is a folder opens in it; otherwise its folder opens with
// its name proposed (save) or selected (open).
void apply_default_path(GtkFileChooser* chooser, const Json& args, bool saving) {
  auto path = args.find("defaultPath");
  if (path == args.end() || !path->is_string() || path->get<std::string>().empty()) return;
  std::string p = path->get<std::string>();
  if (g_file_test(p.c_str(), G_FILE_TEST_IS_DIR)) {
    gtk_file_chooser_set_current_folder(chooser, p.c_str());
    return;
  }
  gchar* dir = g_path_get_dirname(p.c_str());
  gchar* name = g_path_get_basename(p.c_str());
  // When the parent folder does not exist, the chooser keeps its own starting folder, but a save
  // still proposes the name.
  if (g_file_test(dir, G_FILE_TEST_IS_DIR)) gtk_file_chooser_set_current_folder(chooser, dir);
  if (saving) gtk_file_chooser_set_current_name(chooser, name);
  else if (g_file_test(p.c_str(), G_FILE_TEST_EXISTS)) gtk_file_chooser_set_filename(chooser, p.c_str());
  g_free(dir);
  g_free(name);
}

struct ChooserJob {
  ServiceState* state;
  Reply reply;
  bool saving;
  bool multiple;
};

void on_chooser_response(GtkNativeDialog* dialog, gint response, gpointer data) {
  // Taking ownership here frees the job when this returns, whatever the response was.
  std::unique_ptr<ChooserJob> job(static_cast<ChooserJob*>(data));
  Json result = nullptr;
  if (response == GTK_RESPONSE_ACCEPT) {
    std::vector<std::string> paths;
    GSList* files = gtk_file_chooser_get_filenames(GTK_FILE_CHOOSER(dialog));
    for (GSList* f = files; f; f = f->next) {
      paths.emplace_back(static_cast<char*>(f->data));
      // Each chosen path joins the file-access scope before the page gets it, so later file
      // commands on that path pass the scope check.
      job->state->grant_file(paths.back());
    }
    g_slist_free_full(files, g_free);
    // Cancel answers null; with multiple the answer is an array even for one path, otherwise it is
    // the first path alone.
    if (job->multiple) result = paths;
    else if (!paths.empty()) result = paths.front();
  }
  // Drops the reference gtk_file_chooser_native_new returned, once the response has been read from
  // the dialog.
  g_object_unref(dialog);
  job->reply(result);
}

void choose(platform::AppHandle& app, ServiceState& state, const Json& args, Reply reply, bool saving) {
  GtkWindow* parent = static_cast<GtkWindow*>(app.native_parent_window());
  std::string title = text_arg(args, "title", saving ? "保存" : "打开");
  GtkFileChooserNative* dialog = gtk_file_chooser_native_new(
      title.c_str(), parent, saving ? GTK_FILE_CHOOSER_ACTION_SAVE : GTK_FILE_CHOOSER_ACTION_OPEN, nullptr, nullptr);
  GtkFileChooser* chooser = GTK_FILE_CHOOSER(dialog);
  auto multiple_arg = args.find("multiple");
  // Multiple selection applies only to open and only to a JSON true; a string or number is
  // ignored.
  bool multiple = !saving && multiple_arg != args.end() && multiple_arg->is_boolean() && multiple_arg->get<bool>();
  gtk_file_chooser_set_select_multiple(chooser, multiple);
  // Saving over an existing file asks the user first.
  if (saving) gtk_file_chooser_set_do_overwrite_confirmation(chooser, TRUE);
  gtk_native_dialog_set_modal(GTK_NATIVE_DIALOG(dialog), TRUE);
  add_filters(chooser, args);
  apply_default_path(chooser, args, saving);
  // Freed by on_chooser_response; the reply is held until the user answers.
  auto* job = new ChooserJob{&state, std::move(reply), saving, multiple};
  g_signal_connect(dialog, "response", G_CALLBACK(on_chooser_response), job);
  gtk_native_dialog_show(GTK_NATIVE_DIALOG(dialog));
}

}  // namespace

void register_dialog_services(platform::AppHandle& app, CommandRouter& router, ServiceState& state) {
  // The lambdas hold references to app and state, so both must outlive every call the router makes
  // to these commands.
  router.add("dialog.confirm", [&app](const Json& args, Reply reply) { confirm(app, args, std::move(reply)); });
  router.add("dialog.open", [&app, &state](const Json& args, Reply reply) {
    choose(app, state, args, std::move(reply), false);
  });
  router.add("dialog.save", [&app, &state](const Json& args, Reply reply) {
    choose(app, state, args, std::move(reply), true);
  });
}

}  // namespace tinuvo::gtk
