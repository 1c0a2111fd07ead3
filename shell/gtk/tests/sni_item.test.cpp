// The tray's StatusNotifierItem, driven through the real D-Bus interfaces on
// a private session bus (CTest runs this under dbus-run-session), the way a
// desktop's tray host would call it.
#include "sni_item.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>

namespace {

using tinuvo::gtk::SniCallbacks;
using tinuvo::gtk::SniIcon;
using tinuvo::gtk::SniItem;

// Runs the main loop until `done` holds; gives up after many iterations so a
// broken build fails instead of hanging (no timing is asserted).
template <class Pred>
bool spin_until(Pred done) {
  // Each pass runs one non-blocking iteration and then sleeps 50 µs, for at most 200000 passes.
  // done() is checked once more so the result reflects the final state.
  for (int i = 0; i < 200000 && !done(); ++i) g_main_context_iteration(nullptr, FALSE), g_usleep(50);
  return done();
}

GDBusConnection* new_connection() {
  // Each fixture builds its own connection instead of sharing the process singleton, so the item
  // and the host have different unique names and calls between them really cross the bus.
  gchar* address = g_dbus_address_get_for_bus_sync(G_BUS_TYPE_SESSION, nullptr, nullptr);
  GDBusConnection* c = g_dbus_connection_new_for_address_sync(
      address, GDBusConnectionFlags(G_DBUS_CONNECTION_FLAGS_AUTHENTICATION_CLIENT |
                                    G_DBUS_CONNECTION_FLAGS_MESSAGE_BUS_CONNECTION),
      nullptr, nullptr, nullptr);
  g_free(address);
  return c;
}

// A minimal org.kde.StatusNotifierWatcher, as a tray host provides it.
class FakeWatcher {
 public:
  explicit FakeWatcher(GDBusConnection* bus) : bus_(bus) {
    static const char* xml =
        "<node><interface name='org.kde.StatusNotifierWatcher'>"
        "<method name='RegisterStatusNotifierItem'><arg type='s' direction='in'/></method>"
        "</interface></node>";
    info_ = g_dbus_node_info_new_for_xml(xml, nullptr);
    static const GDBusInterfaceVTable vtable{
        [](GDBusConnection*, const char*, const char*, const char*, const char*, GVariant* params,
           GDBusMethodInvocation* invocation, gpointer self) {
          const char* name = nullptr;
          g_variant_get(params, "(&s)", &name);
          auto* watcher = static_cast<FakeWatcher*>(self);
          // Records the name and then asks the daemon synchronously, inside the handler, whether
          // the name has an owner at this moment.
          watcher->registered = name;
          // A host calls the item by this name right away: it must be owned.
          GVariant* owner = g_dbus_connection_call_sync(
              watcher->bus_, "org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus",
              "NameHasOwner", g_variant_new("(s)", name), G_VARIANT_TYPE("(b)"), G_DBUS_CALL_FLAGS_NONE, -1,
              nullptr, nullptr);
          // A failed query leaves name_owned_at_registration FALSE, so a test checking it fails
          // rather than passes.
          if (owner) {
            g_variant_get(owner, "(b)", &watcher->name_owned_at_registration);
            g_variant_unref(owner);
          }
          // An empty reply, which the item's on_registered counts as success.
          g_dbus_method_invocation_return_value(invocation, nullptr);
        },
        nullptr, nullptr, {}};
    // this is the user data that the vtable lambda casts back; the destructor unregisters the
    // object before the watcher goes away.
    object_ = g_dbus_connection_register_object(bus_, "/StatusNotifierWatcher", info_->interfaces[0], &vtable,
                                                this, nullptr, nullptr);
    // Owned on the host's connection, so the item sees the watcher appear only once the daemon
    // grants this name.
    owner_ = g_bus_own_name_on_connection(bus_, "org.kde.StatusNotifierWatcher", G_BUS_NAME_OWNER_FLAGS_NONE,
                                          nullptr, nullptr, nullptr, nullptr);
  }
  ~FakeWatcher() {
    // Releasing the name makes the item's watch report that the watcher vanished.
    g_bus_unown_name(owner_);
    g_dbus_connection_unregister_object(bus_, object_);
    g_dbus_node_info_unref(info_);
  }
  // Empty until a registration call arrives, then holds the name it carried.
  std::optional<std::string> registered;
  gboolean name_owned_at_registration = FALSE;

 private:
  GDBusConnection* bus_;
  GDBusNodeInfo* info_;
  guint object_ = 0, owner_ = 0;
};

class SniItemTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Runs only when the runner marks a private bus, so the desktop's real session bus is never
    // used.
    const char* private_bus = std::getenv("TINUVO_PRIVATE_BUS");
    if (!private_bus || std::string(private_bus) != "1")
      GTEST_SKIP() << "needs a private session bus (run through ctest, which uses dbus-run-session)";
    item_bus_ = new_connection();
    host_bus_ = new_connection();
    ASSERT_TRUE(item_bus_ && host_bus_);
  }
  void TearDown() override {
    item_.reset();
    if (item_bus_) g_object_unref(item_bus_);
    if (host_bus_) g_object_unref(host_bus_);
  }

  void make_item() {
    SniCallbacks cb;
    // Each callback appends to log_, so the tests can compare both which callbacks fired and their
    // order.
    cb.activate = [this](int x, int y) { log_.push_back("activate " + std::to_string(x) + "," + std::to_string(y)); };
    cb.secondary_activate = [this](int, int) { log_.push_back("secondary"); };
    cb.context_menu = [this](int, int) { log_.push_back("context-menu"); };
    cb.menu_item_clicked = [this](const std::string& id) { log_.push_back("menu " + id); };
    cb.host_available = [this](bool on) { host_ = on; };
    // A 2x1 icon of 8 bytes, width*height*4, whose shape PropertiesSayLeftClickIsNoMenu reads
    // back.
    SniIcon icon{2, 1, {255, 0, 0, 0, 255, 255, 255, 255}};
    // One enabled item with id "quit"; MenuHasOnlyQuitAndItsClickIsReported reads its label back
    // and expects "menu quit" in log_.
    item_ = std::make_unique<SniItem>(item_bus_, "tinuvo", "Tinuvo", icon,
                                      std::vector<tinuvo::platform::TrayMenuItem>{{"quit", "退出", true}}, cb);
    // Waits for the name, because calls addressed to bus_name() cannot reach the item before it is
    // owned.
    ASSERT_TRUE(spin_until([&] { return item_->name_owned(); }));
  }

  // A call from the host's own connection, answered while the loop spins.
  GVariant* call(const char* path, const char* iface, const char* method, GVariant* params) {
    // The async callback writes through ctx, which lives on this frame; spin_until waits for
    // finished before the method returns.
    GVariant* reply = nullptr;
    bool finished = false;
    struct Ctx {
      GVariant** reply;
      bool* finished;
    } ctx{&reply, &finished};
    g_dbus_connection_call(
        host_bus_, item_->bus_name().c_str(), path, iface, method, params, nullptr, G_DBUS_CALL_FLAGS_NONE, -1,
        nullptr,
        [](GObject* source, GAsyncResult* result, gpointer data) {
          auto* c = static_cast<Ctx*>(data);
          *c->reply = g_dbus_connection_call_finish(G_DBUS_CONNECTION(source), result, nullptr);
          *c->finished = true;
        },
        &ctx);
    EXPECT_TRUE(spin_until([&] { return finished; }));
    // Null when the call failed, because the error is discarded.
    return reply;
  }
  GVariant* item_call(const char* method, GVariant* params) {
    return call(tinuvo::gtk::kSniPath, "org.kde.StatusNotifierItem", method, params);
  }
  GVariant* menu_call(const char* method, GVariant* params) {
    return call(tinuvo::gtk::kSniMenuPath, "com.canonical.dbusmenu", method, params);
  }
  GVariant* property(const char* name) {
    // Reads a property the way a host does, through the standard Properties.Get, and unwraps the
    // (v) reply.
    GVariant* reply = call(tinuvo::gtk::kSniPath, "org.freedesktop.DBus.Properties", "Get",
                           g_variant_new("(ss)", "org.kde.StatusNotifierItem", name));
    if (!reply) return nullptr;
    GVariant* value = nullptr;
    g_variant_get(reply, "(v)", &value);
    g_variant_unref(reply);
    return value;
  }
  void drain() {
    // Runs pending sources a little longer, so any extra deferred callback also lands in log_
    // before it is compared.
    for (int i = 0; i < 50; ++i) g_main_context_iteration(nullptr, FALSE);
  }

  GDBusConnection* item_bus_ = nullptr;
  GDBusConnection* host_bus_ = nullptr;
  std::unique_ptr<SniItem> item_;
  std::vector<std::string> log_;
  // Unset until host_available is first called; afterwards it holds the last value reported.
  std::optional<bool> host_;
};

}  // namespace

TEST_F(SniItemTest, FallsBackWithoutAWatcherAndRegistersWhenOneAppears) {
  make_item();
  // With no watcher running, the initial vanished notification sets host_ to false.
  ASSERT_TRUE(spin_until([&] { return host_.has_value(); }));
  EXPECT_FALSE(item_->registered());
  EXPECT_FALSE(*host_);  // no tray host: the fallback icon is used

  // The watcher appears after the item already owns its name, which covers the watcher-last order.
  FakeWatcher watcher(host_bus_);
  ASSERT_TRUE(spin_until([&] { return host_ == true; }));
  ASSERT_TRUE(watcher.registered.has_value());
  EXPECT_EQ(*watcher.registered, item_->bus_name());
  EXPECT_TRUE(watcher.name_owned_at_registration);
}

TEST_F(SniItemTest, RegistersWithARunningWatcherOnlyOnceItsNameIsOwned) {
  FakeWatcher watcher(host_bus_);
  // Let the watcher's name reach the bus before the item looks for it.
  GVariant* ping = g_dbus_connection_call_sync(host_bus_, "org.freedesktop.DBus", "/org/freedesktop/DBus",
                                               "org.freedesktop.DBus", "GetId", nullptr, nullptr,
                                               G_DBUS_CALL_FLAGS_NONE, -1, nullptr, nullptr);
  // A reply to GetId means the daemon has already handled the name request sent earlier on this
  // same connection, because it handles one connection's messages in order.
  if (ping) g_variant_unref(ping);
  make_item();
  // Here the watcher is seen first, so registration has to wait for on_name_acquired.
  ASSERT_TRUE(spin_until([&] { return host_ == true; }));
  EXPECT_TRUE(watcher.name_owned_at_registration);
}

TEST_F(SniItemTest, LeftAndRightClicksAreToldApart) {
  make_item();
  // The expected log_ follows this order, which shows each method reached its own callback.
  for (const char* method : {"Activate", "ContextMenu", "SecondaryActivate"}) {
    GVariant* reply = item_call(method, g_variant_new("(ii)", 5, 6));
    ASSERT_NE(reply, nullptr) << method;
    g_variant_unref(reply);
  }
  // Scroll must be answered and must add nothing to log_.
  GVariant* scroll = item_call("Scroll", g_variant_new("(is)", 1, "vertical"));
  ASSERT_NE(scroll, nullptr);
  g_variant_unref(scroll);
  ASSERT_TRUE(spin_until([&] { return log_.size() >= 3; }));
  drain();
  EXPECT_EQ(log_, (std::vector<std::string>{"activate 5,6", "context-menu", "secondary"}));
}

TEST_F(SniItemTest, PropertiesSayLeftClickIsNoMenu) {
  make_item();
  GVariant* is_menu = property("ItemIsMenu");
  ASSERT_NE(is_menu, nullptr);
  EXPECT_FALSE(g_variant_get_boolean(is_menu));
  g_variant_unref(is_menu);
  GVariant* menu = property("Menu");
  ASSERT_NE(menu, nullptr);
  EXPECT_STREQ(g_variant_get_string(menu, nullptr), "/MenuBar");
  g_variant_unref(menu);
  GVariant* pixmaps = property("IconPixmap");
  ASSERT_NE(pixmaps, nullptr);
  ASSERT_EQ(g_variant_n_children(pixmaps), 1u);
  gint w = 0, h = 0;
  GVariant* bytes = nullptr;
  g_variant_get_child(pixmaps, 0, "(ii@ay)", &w, &h, &bytes);
  EXPECT_EQ(w, 2);
  EXPECT_EQ(h, 1);
  // 8 = 2 * 1 * 4 bytes, from the icon given in make_item.
  EXPECT_EQ(g_variant_n_children(bytes), 8u);
  g_variant_unref(bytes);
  g_variant_unref(pixmaps);
}

TEST_F(SniItemTest, MenuHasOnlyQuitAndItsClickIsReported) {
  make_item();
  // Parent 0, unlimited depth and no property filter: the whole tree.
  GVariant* layout = menu_call("GetLayout", g_variant_new("(ii@as)", 0, -1, g_variant_new_strv(nullptr, 0)));
  ASSERT_NE(layout, nullptr);
  // Child 1 of (u(ia{sv}av)) is the root tuple, and its child 2 is the av of items.
  GVariant* root = g_variant_get_child_value(layout, 1);
  GVariant* children = g_variant_get_child_value(root, 2);
  ASSERT_EQ(g_variant_n_children(children), 1u);
  GVariant* child = g_variant_get_variant(g_variant_get_child_value(children, 0));
  gint id = 0;
  GVariant* props = nullptr;
  g_variant_get(child, "(i@a{sv}av)", &id, &props, nullptr);
  const char* label = nullptr;
  ASSERT_TRUE(g_variant_lookup(props, "label", "&s", &label));
  EXPECT_STREQ(label, "退出");

  struct Case {
    gint id;
    const char* event;
  } events[] = {{id, "hovered"}, {99, "clicked"}, {0, "clicked"}, {id, "clicked"}};
  for (const auto& e : events) {
    GVariant* r = menu_call("Event", g_variant_new("(isvu)", e.id, e.event, g_variant_new_string(""), 0u));
    ASSERT_NE(r, nullptr);
    g_variant_unref(r);
  }
  ASSERT_TRUE(spin_until([&] { return !log_.empty(); }));
  drain();
  EXPECT_EQ(log_, (std::vector<std::string>{"menu quit"}));
}
