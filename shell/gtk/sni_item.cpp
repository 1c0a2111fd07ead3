/*
 * Exports a tray item and its menu as two D-Bus objects on one connection, answers host method and
 * property calls from the data fixed at construction, and registers the item with a
 * StatusNotifierWatcher. The constructor registers both objects, requests a per-process unique bus
 * name and watches the watcher name. register_with_watcher runs only once the name is owned and
 * the watcher is present, and its async reply updates registered_ and reports through
 * host_available. Incoming calls are answered first, and user callbacks are deferred to the main
 * loop through run_after_reply. The destructor cancels a pending registration through cancellable_
 * before it releases the name, the watch, the objects and the bus reference.
 */
#include "sni_item.h"

#include <unistd.h>

#include <atomic>
#include <cstring>

namespace tinuvo::gtk {
namespace {

// Introspection data for the item object, whose first interface is registered at kSniPath and
// dispatched to on_item_call and on_item_property. The signals are declared, but nothing in this
// file emits them.
constexpr const char* kItemXml = R"XML(<node>
 <interface name="org.kde.StatusNotifierItem">
  <method name="ContextMenu"><arg name="x" type="i" direction="in"/><arg name="y" type="i" direction="in"/></method>
  <method name="Activate"><arg name="x" type="i" direction="in"/><arg name="y" type="i" direction="in"/></method>
  <method name="SecondaryActivate"><arg name="x" type="i" direction="in"/><arg name="y" type="i" direction="in"/></method>
  <method name="Scroll"><arg name="delta" type="i" direction="in"/><arg name="orientation" type="s" direction="in"/></method>
  <signal name="NewTitle"/><signal name="NewIcon"/><signal name="NewToolTip"/>
  <signal name="NewStatus"><arg name="status" type="s"/></signal>
  <property name="Category" type="s" access="read"/>
  <property name="Id" type="s" access="read"/>
  <property name="Title" type="s" access="read"/>
  <property name="Status" type="s" access="read"/>
  <property name="WindowId" type="i" access="read"/>
  <property name="IconName" type="s" access="read"/>
  <property name="IconPixmap" type="a(iiay)" access="read"/>
  <property name="OverlayIconName" type="s" access="read"/>
  <property name="AttentionIconName" type="s" access="read"/>
  <property name="ToolTip" type="(sa(iiay)ss)" access="read"/>
  <property name="ItemIsMenu" type="b" access="read"/>
  <property name="Menu" type="o" access="read"/>
 </interface>
</node>)XML";

// Introspection data for the menu object, handled by on_menu_call and on_menu_property. GDBus
// checks incoming arguments against these signatures before dispatch, so the handlers unpack
// params with fixed formats.
constexpr const char* kMenuXml = R"XML(<node>
 <interface name="com.canonical.dbusmenu">
  <method name="GetLayout">
   <arg name="parentId" type="i" direction="in"/><arg name="recursionDepth" type="i" direction="in"/>
   <arg name="propertyNames" type="as" direction="in"/>
   <arg name="revision" type="u" direction="out"/><arg name="layout" type="(ia{sv}av)" direction="out"/>
  </method>
  <method name="GetGroupProperties">
   <arg name="ids" type="ai" direction="in"/><arg name="propertyNames" type="as" direction="in"/>
   <arg name="properties" type="a(ia{sv})" direction="out"/>
  </method>
  <method name="GetProperty">
   <arg name="id" type="i" direction="in"/><arg name="name" type="s" direction="in"/>
   <arg name="value" type="v" direction="out"/>
  </method>
  <method name="Event">
   <arg name="id" type="i" direction="in"/><arg name="eventId" type="s" direction="in"/>
   <arg name="data" type="v" direction="in"/><arg name="timestamp" type="u" direction="in"/>
  </method>
  <method name="EventGroup">
   <arg name="events" type="a(isvu)" direction="in"/><arg name="idErrors" type="ai" direction="out"/>
  </method>
  <method name="AboutToShow">
   <arg name="id" type="i" direction="in"/><arg name="needUpdate" type="b" direction="out"/>
  </method>
  <method name="AboutToShowGroup">
   <arg name="ids" type="ai" direction="in"/><arg name="updatesNeeded" type="ai" direction="out"/>
   <arg name="idErrors" type="ai" direction="out"/>
  </method>
  <signal name="ItemsPropertiesUpdated"><arg type="a(ia{sv})"/><arg type="a(ias)"/></signal>
  <signal name="LayoutUpdated"><arg type="u"/><arg type="i"/></signal>
  <signal name="ItemActivationRequested"><arg type="i"/><arg type="u"/></signal>
  <property name="Version" type="u" access="read"/>
  <property name="TextDirection" type="s" access="read"/>
  <property name="Status" type="s" access="read"/>
  <property name="IconThemePath" type="as" access="read"/>
 </interface>
</node>)XML";

// Used both as the destination bus name and as the interface name of the registration call.
constexpr const char* kWatcherName = "org.kde.StatusNotifierWatcher";

// The XML is a compile-time constant, so a parse failure is a programming error and the assertion
// stops there instead of handing back null.
GDBusNodeInfo* node_info(const char* xml) {
  GDBusNodeInfo* info = g_dbus_node_info_new_for_xml(xml, nullptr);
  g_assert(info);
  return info;
}

// Callbacks run after the method's reply went out: "quit" ends the process,
// and the caller should still get its answer first.
void run_after_reply(GDBusConnection* bus, std::function<void()> fn) {
  // Flushing puts queued outgoing messages, including the reply the handler has just returned, on
  // the wire before the deferred callback can run.
  g_dbus_connection_flush_sync(bus, nullptr, nullptr);
  // Boxed on the heap because the idle source outlives this call; the destroy notify passed last
  // deletes the function once the source is removed.
  auto* boxed = new std::function<void()>(std::move(fn));
  g_idle_add_full(
      G_PRIORITY_DEFAULT,
      [](gpointer p) -> gboolean {
        (*static_cast<std::function<void()>*>(p))();
        // One-shot: removing the source after its first run also triggers the destroy notify that
        // frees the box.
        return G_SOURCE_REMOVE;
      },
      boxed, [](gpointer p) { delete static_cast<std::function<void()>*>(p); });
}

}  // namespace

// Takes its own reference on bus, released in the destructor, so the caller may drop its handle
// right away, as Tray does.
SniItem::SniItem(GDBusConnection* bus, std::string id, std::string title, SniIcon icon,
                 std::vector<platform::TrayMenuItem> menu, SniCallbacks callbacks)
    : bus_(G_DBUS_CONNECTION(g_object_ref(bus))),
      id_(std::move(id)),
      title_(std::move(title)),
      icon_(std::move(icon)),
      menu_(std::move(menu)),
      callbacks_(std::move(callbacks)),
      cancellable_(g_cancellable_new()) {
  // The counter is shared by every SniItem in the process and is atomic, so each name stays
  // distinct. Example: the second item in process 4242 is named org.kde.StatusNotifierItem-4242-2.
  static std::atomic<int> counter{0};
  bus_name_ = "org.kde.StatusNotifierItem-" + std::to_string(getpid()) + "-" + std::to_string(++counter);

  // Every callback receives this as user data, so the handlers are static and cast it back. There
  // is no set_property handler because every property is read-only.
  static const GDBusInterfaceVTable item_vtable{&SniItem::on_item_call, &SniItem::on_item_property, nullptr, {}};
  static const GDBusInterfaceVTable menu_vtable{&SniItem::on_menu_call, &SniItem::on_menu_property, nullptr, {}};
  GDBusNodeInfo* item_info = node_info(kItemXml);
  GDBusNodeInfo* menu_info = node_info(kMenuXml);
  // Both objects carry this with no destroy notify, so they must be unregistered before the item
  // is freed, which the destructor does.
  item_object_ = g_dbus_connection_register_object(bus_, kSniPath, item_info->interfaces[0], &item_vtable,
                                                   this, nullptr, nullptr);
  menu_object_ = g_dbus_connection_register_object(bus_, kSniMenuPath, menu_info->interfaces[0], &menu_vtable,
                                                   this, nullptr, nullptr);
  // Registration holds its own reference to the interface info, so the parsed nodes can be
  // released here.
  g_dbus_node_info_unref(item_info);
  g_dbus_node_info_unref(menu_info);
  // Ownership is granted asynchronously through on_name_acquired. No name-lost handler is given,
  // so failing to get the name leaves name_owned_ false and registration never starts.
  owner_id_ = g_bus_own_name_on_connection(bus_, bus_name_.c_str(), G_BUS_NAME_OWNER_FLAGS_NONE,
                                           &SniItem::on_name_acquired, nullptr, this, nullptr);
  // on_watcher_vanished also runs at startup when no watcher exists, and that first call reports
  // host_available(false) so the owner can show a fallback.
  watch_id_ = g_bus_watch_name_on_connection(bus_, kWatcherName, G_BUS_NAME_WATCHER_FLAGS_NONE,
                                             &SniItem::on_watcher_appeared, &SniItem::on_watcher_vanished,
                                             this, nullptr);
}

SniItem::~SniItem() {
  // Cancelling first makes a still-pending RegisterStatusNotifierItem call finish with
  // G_IO_ERROR_CANCELLED, which on_registered drops without touching this item.
  g_cancellable_cancel(cancellable_);
  g_object_unref(cancellable_);
  // The watch and the name are released before the objects, so no further bus callbacks carrying
  // this pointer are started.
  if (watch_id_) g_bus_unwatch_name(watch_id_);
  if (owner_id_) g_bus_unown_name(owner_id_);
  if (item_object_) g_dbus_connection_unregister_object(bus_, item_object_);
  if (menu_object_) g_dbus_connection_unregister_object(bus_, menu_object_);
  g_object_unref(bus_);
}

void SniItem::set_registered(bool registered) {
  // Set true only by a successful registration reply, and false by a failed reply or a vanished
  // watcher. The callback fires on every call, even when the value is unchanged.
  registered_ = registered;
  if (callbacks_.host_available) callbacks_.host_available(registered);
}

// The watcher hands our name to tray hosts, which call us by it at once, so
// we register only when the name is ours and a watcher runs, whichever
// happens last.
void SniItem::on_name_acquired(GDBusConnection*, const char*, gpointer data) {
  auto* self = static_cast<SniItem*>(data);
  self->name_owned_ = true;
  // Each of the two handlers checks the other's flag, so whichever event comes second starts
  // registration.
  if (self->watcher_present_) self->register_with_watcher();
}

void SniItem::on_watcher_appeared(GDBusConnection*, const char*, const char*, gpointer data) {
  auto* self = static_cast<SniItem*>(data);
  self->watcher_present_ = true;
  // If a watcher vanishes and a new one appears while the name is held, this path registers the
  // item again with the new owner.
  if (self->name_owned_) self->register_with_watcher();
}

void SniItem::register_with_watcher() {
  SniItem* self = this;
  // Passes our unique bus name as the item's service. The 5000 ms timeout and cancellable_ bound
  // how long the reply can stay pending.
  g_dbus_connection_call(bus_, kWatcherName, "/StatusNotifierWatcher", kWatcherName,
                         "RegisterStatusNotifierItem", g_variant_new("(s)", self->bus_name_.c_str()),
                         nullptr, G_DBUS_CALL_FLAGS_NONE, 5000, self->cancellable_, &SniItem::on_registered,
                         self);
}

void SniItem::on_registered(GObject* source, GAsyncResult* result, gpointer data) {
  GError* error = nullptr;
  GVariant* reply = g_dbus_connection_call_finish(G_DBUS_CONNECTION(source), result, &error);
  // On any error, reply is null. A cancelled call means the destructor has run, so data must not
  // be used.
  if (error && g_error_matches(error, G_IO_ERROR, G_IO_ERROR_CANCELLED)) {
    g_error_free(error);
    return;  // the item is gone
  }
  auto* self = static_cast<SniItem*>(data);
  // Any other error, such as a timeout or a rejection by the watcher, reports registered false.
  self->set_registered(reply != nullptr);
  if (reply) g_variant_unref(reply);
  if (error) g_error_free(error);
}

void SniItem::on_watcher_vanished(GDBusConnection*, const char*, gpointer data) {
  auto* self = static_cast<SniItem*>(data);
  // Clearing the flag keeps a later name acquisition from trying to register while no watcher
  // runs. The objects stay exported, and the next appearance registers again.
  self->watcher_present_ = false;
  self->set_registered(false);
}

void SniItem::on_item_call(GDBusConnection* bus, const char*, const char*, const char*, const char* method,
                           GVariant* params, GDBusMethodInvocation* invocation, gpointer data) {
  auto* self = static_cast<SniItem*>(data);
  // Scroll carries (is) and is accepted but ignored. It is answered before the (ii) unpack below,
  // which would not match its arguments.
  if (std::strcmp(method, "Scroll") == 0) {
    g_dbus_method_invocation_return_value(invocation, nullptr);
    return;
  }
  gint x = 0, y = 0;
  // ContextMenu, Activate and SecondaryActivate all carry (ii), so this unpack fits every method
  // that reaches it.
  g_variant_get(params, "(ii)", &x, &y);
  // The reply goes out before the callback is even scheduled, so a host never waits on application
  // code.
  g_dbus_method_invocation_return_value(invocation, nullptr);
  std::function<void(int, int)>* target = nullptr;
  if (std::strcmp(method, "Activate") == 0) target = &self->callbacks_.activate;
  else if (std::strcmp(method, "SecondaryActivate") == 0) target = &self->callbacks_.secondary_activate;
  else if (std::strcmp(method, "ContextMenu") == 0) target = &self->callbacks_.context_menu;
  // The callback is copied into the deferred lambda, and a method with an empty callback is
  // answered and otherwise ignored. Example: Activate(5, 6) replies at once and calls activate(5,
  // 6) on a later idle.
  if (target && *target) run_after_reply(bus, [fn = *target, x, y] { fn(x, y); });
}

GVariant* SniItem::icon_pixmaps() const {
  GVariantBuilder list;
  g_variant_builder_init(&list, G_VARIANT_TYPE("a(iiay)"));
  // With no pixel data the list is empty rather than holding a 0x0 entry.
  if (!icon_.argb.empty()) {
    // The bytes are wrapped without being interpreted, so the caller must supply width*height*4 of
    // them. Example: a 2x1 icon needs 8.
    GVariant* bytes = g_variant_new_fixed_array(G_VARIANT_TYPE_BYTE, icon_.argb.data(), icon_.argb.size(), 1);
    g_variant_builder_add(&list, "(ii@ay)", icon_.width, icon_.height, bytes);
  }
  return g_variant_builder_end(&list);
}

GVariant* SniItem::on_item_property(GDBusConnection*, const char*, const char*, const char*, const char* name,
                                    GError**, gpointer data) {
  auto* self = static_cast<SniItem*>(data);
  // Each Get builds a fresh floating value from the fixed data.
  if (!std::strcmp(name, "Category")) return g_variant_new_string("ApplicationStatus");
  if (!std::strcmp(name, "Id")) return g_variant_new_string(self->id_.c_str());
  if (!std::strcmp(name, "Title")) return g_variant_new_string(self->title_.c_str());
  if (!std::strcmp(name, "Status")) return g_variant_new_string("Active");
  if (!std::strcmp(name, "WindowId")) return g_variant_new_int32(0);
  if (!std::strcmp(name, "IconPixmap")) return self->icon_pixmaps();
  if (!std::strcmp(name, "ToolTip")) {
    GVariantBuilder empty;
    g_variant_builder_init(&empty, G_VARIANT_TYPE("a(iiay)"));
    // Fields are icon name, icon pixmaps, title and description; only the title is filled in, and
    // the pixmap list is empty.
    return g_variant_new("(sa(iiay)ss)", "", &empty, self->title_.c_str(), "");
  }
  if (!std::strcmp(name, "ItemIsMenu")) return g_variant_new_boolean(FALSE);  // left click != menu
  if (!std::strcmp(name, "Menu")) return g_variant_new_object_path(kSniMenuPath);
  // GDBus forwards only properties declared in kItemXml, so the names that fall through to here
  // are the three icon-name ones.
  return g_variant_new_string("");  // IconName, OverlayIconName, AttentionIconName
}

GVariant* SniItem::menu_item_properties(int index) const {
  GVariantBuilder props;
  g_variant_builder_init(&props, G_VARIANT_TYPE("a{sv}"));
  // Index -1 gives the root's properties, and 0..menu_.size()-1 give that item's; every caller
  // keeps index in that range.
  if (index < 0) {
    // Marks the root as the container whose children form the menu.
    g_variant_builder_add(&props, "{sv}", "children-display", g_variant_new_string("submenu"));
  } else {
    const auto& item = menu_[static_cast<size_t>(index)];
    g_variant_builder_add(&props, "{sv}", "label", g_variant_new_string(item.title.c_str()));
    g_variant_builder_add(&props, "{sv}", "enabled", g_variant_new_boolean(item.enabled));
    // Every item is visible, while enabled follows the definition.
    g_variant_builder_add(&props, "{sv}", "visible", g_variant_new_boolean(TRUE));
  }
  return g_variant_builder_end(&props);
}

// Menu ids: 0 is the root, item i of the menu is i + 1.
GVariant* SniItem::menu_layout() const {
  GVariantBuilder children;
  g_variant_builder_init(&children, G_VARIANT_TYPE("av"));
  // Each child is boxed as a variant inside the av and has an empty child list, so the tree is one
  // level deep. Example: a one-item menu yields root 0 with the single child (1, {label, enabled,
  // visible}, []).
  for (size_t i = 0; i < menu_.size(); ++i) {
    GVariantBuilder none;
    g_variant_builder_init(&none, G_VARIANT_TYPE("av"));
    g_variant_builder_add(&children, "v",
                          g_variant_new("(i@a{sv}av)", int(i + 1), menu_item_properties(int(i)), &none));
  }
  // The revision stays 1 because the menu never changes after construction. parentId, depth and
  // the property filter are not read, so every GetLayout returns the whole tree.
  return g_variant_new("(u(i@a{sv}av))", 1u, 0, menu_item_properties(-1), &children);
}

void SniItem::on_menu_call(GDBusConnection* bus, const char*, const char*, const char*, const char* method,
                           GVariant* params, GDBusMethodInvocation* invocation, gpointer data) {
  auto* self = static_cast<SniItem*>(data);
  auto click = [self, bus](gint id, const char* event) {
    // Shared by Event and EventGroup. Only "clicked" on ids 1..menu_.size() counts: other events,
    // id 0 (the root) and out-of-range ids are dropped. Example with one item: id 1 reaches
    // menu_[0], while ids 0 and 99 do nothing.
    if (std::strcmp(event, "clicked") != 0 || id < 1 || size_t(id) > self->menu_.size()) return;
    const auto& item = self->menu_[size_t(id - 1)];
    // A disabled item drops its click. The callback and item id are copied into the deferred
    // lambda, so it does not read self when it runs.
    if (item.enabled && self->callbacks_.menu_item_clicked)
      run_after_reply(bus, [fn = self->callbacks_.menu_item_clicked, item_id = item.id] { fn(item_id); });
  };
  if (!std::strcmp(method, "GetLayout")) {
    // The floating layout is consumed by the reply.
    g_dbus_method_invocation_return_value(invocation, self->menu_layout());
  } else if (!std::strcmp(method, "GetGroupProperties")) {
    GVariantIter* ids = nullptr;
    // The propertyNames filter is not read, so each id in range returns its full property set. Id
    // 0 maps to index -1, the root's properties.
    g_variant_get(params, "(aias)", &ids, nullptr);
    GVariantBuilder out;
    g_variant_builder_init(&out, G_VARIANT_TYPE("a(ia{sv})"));
    gint id;
    // Ids outside 0..menu_.size() are skipped rather than reported, so the reply may hold fewer
    // entries than were asked for.
    while (g_variant_iter_loop(ids, "i", &id))
      if (id >= 0 && size_t(id) <= self->menu_.size())
        g_variant_builder_add(&out, "(i@a{sv})", id, self->menu_item_properties(id - 1));
    g_variant_iter_free(ids);
    g_dbus_method_invocation_return_value(invocation, g_variant_new("(a(ia{sv}))", &out));
  } else if (!std::strcmp(method, "GetProperty")) {
    gint id = 0;
    const char* name = nullptr;
    g_variant_get(params, "(i&s)", &id, &name);
    // Same id-to-index mapping and range as GetGroupProperties.
    GVariant* props = id >= 0 && size_t(id) <= self->menu_.size() ? self->menu_item_properties(id - 1) : nullptr;
    GVariant* value = props ? g_variant_lookup_value(props, name, nullptr) : nullptr;
    // props is floating. Sinking and then unreffing frees it, while the looked-up value keeps its
    // own reference.
    if (props) g_variant_unref(g_variant_ref_sink(props));
    // Unknown ids and unknown property names both end in this error.
    if (!value) {
      g_dbus_method_invocation_return_dbus_error(invocation, "com.canonical.dbusmenu.Error", "no such property");
      return;
    }
    // The value is not floating, so wrapping it adds a reference and the unref below drops ours.
    g_dbus_method_invocation_return_value(invocation, g_variant_new("(v)", value));
    g_variant_unref(value);
  } else if (!std::strcmp(method, "Event")) {
    gint id = 0;
    const char* event = nullptr;
    g_variant_get(params, "(i&svu)", &id, &event, nullptr, nullptr);
    // Answered before click(), so any deferred callback runs only after the reply is queued.
    g_dbus_method_invocation_return_value(invocation, nullptr);
    click(id, event);
  } else if (!std::strcmp(method, "EventGroup")) {
    GVariantIter* events = nullptr;
    g_variant_get(params, "(a(isvu))", &events);
    gint id;
    const char* event;
    std::vector<std::pair<gint, std::string>> clicks;
    while (g_variant_iter_loop(events, "(i&svu)", &id, &event, nullptr, nullptr)) clicks.emplace_back(id, event);
    g_variant_iter_free(events);
    GVariantBuilder errors;
    g_variant_builder_init(&errors, G_VARIANT_TYPE("ai"));
    // idErrors is always empty, even for ids that click() ignores.
    g_dbus_method_invocation_return_value(invocation, g_variant_new("(ai)", &errors));
    for (auto& [i, e] : clicks) click(i, e.c_str());
  } else if (!std::strcmp(method, "AboutToShow")) {
    // needUpdate is false because the layout never changes.
    g_dbus_method_invocation_return_value(invocation, g_variant_new("(b)", FALSE));
  } else if (!std::strcmp(method, "AboutToShowGroup")) {
    GVariantBuilder a, b;
    g_variant_builder_init(&a, G_VARIANT_TYPE("ai"));
    g_variant_builder_init(&b, G_VARIANT_TYPE("ai"));
    // updatesNeeded and idErrors are both empty, whatever ids are asked.
    g_dbus_method_invocation_return_value(invocation, g_variant_new("(aiai)", &a, &b));
  } else {
    g_dbus_method_invocation_return_dbus_error(invocation, "org.freedesktop.DBus.Error.UnknownMethod", method);
  }
}

GVariant* SniItem::on_menu_property(GDBusConnection*, const char*, const char*, const char*, const char* name,
                                    GError**, gpointer) {
  // dbusmenu protocol version 3. The values do not depend on the item, so user data is not read.
  if (!std::strcmp(name, "Version")) return g_variant_new_uint32(3);
  if (!std::strcmp(name, "TextDirection")) return g_variant_new_string("ltr");
  if (!std::strcmp(name, "Status")) return g_variant_new_string("normal");
  // An empty string array: no extra icon theme directories.
  return g_variant_new_strv(nullptr, 0);  // IconThemePath
}

}  // namespace tinuvo::gtk
