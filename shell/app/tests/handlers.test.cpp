// The shell's own handlers (tray, window events, deep links, mouse_pos)
// against an in-memory application, recording what they ask the platform.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "custom_command.h"
#include "deep_link.h"
#include "system_tray_menu.h"
#include "window_event.h"

namespace {

using tinuvo::Json;
using namespace tinuvo::platform;

// FakeApp::exit throws this, so a test can see the process being ended and read its status without
// the test runner exiting.
struct Exited {
  int status;
};

// Every action is appended to the log shared with FakeApp, so one vector records the order of
// window calls and app calls together.
class FakeWindow : public Window {
 public:
  explicit FakeWindow(std::vector<std::string>& log) : log_(log) {}
  std::string label() const override { return "main"; }
  void show() override { log_.push_back("show"); }
  bool is_minimized() const override { return minimized; }
  void unminimize() override { log_.push_back("unminimize"); }
  void focus() override { log_.push_back("focus"); }
  tinuvo::Result<tinuvo::PointerGeometry> pointer_geometry() const override { return geometry; }
  bool minimized = false;
  // The mouse_pos test expects [50.0,30.0] from these values. Changing only the first value to 601
  // gives "Mouse not in window.".
  tinuvo::Result<tinuvo::PointerGeometry> geometry = tinuvo::PointerGeometry{150, 80, 2, 200, 100, 1000, 800};

 private:
  std::vector<std::string>& log_;
};

class FakeApp : public AppHandle {
 public:
  // Only the label "main" is answered, and only while has_window is true, which lets tests reach
  // the missing-window path.
  Window* window(std::string_view label) override { return label == "main" && has_window ? &main : nullptr; }
  void hide_application() override { log.push_back("hide-application"); }
  void activate_application() override { log.push_back("activate-application"); }
  void emit(std::string_view event, const Json& payload) override {
    log.push_back("emit " + std::string(event) + " " + payload.dump());
  }
  // Always throws, which keeps the [[noreturn]] promise without ending the test process.
  [[noreturn]] void exit(int status) override { throw Exited{status}; }
  void observe_file_drops(std::function<void(const std::vector<std::string>&)>) override {}
  void* native_parent_window() override { return nullptr; }

  std::vector<std::string> log;
  // Declared after log on purpose: members are built in declaration order, and FakeWindow keeps a
  // reference to log, so log must exist first.
  FakeWindow main{log};
  bool has_window = true;
};

}  // namespace

TEST(ShowWindow, ShowsRestoresFocusesThenActivates) {
  FakeApp app;
  tinuvo::show_window(app);
  EXPECT_EQ(app.log, (std::vector<std::string>{"show", "focus", "activate-application"}));
  app.log.clear();
  app.main.minimized = true;
  tinuvo::show_window(app);
  // unminimize appears only when the window reports being minimized, and it comes between show and
  // focus.
  EXPECT_EQ(app.log, (std::vector<std::string>{"show", "unminimize", "focus", "activate-application"}));
  app.log.clear();
  app.has_window = false;
  tinuvo::show_window(app);  // reported, not fatal
  // With no window, show_window returns before any call, including activate-application.
  EXPECT_TRUE(app.log.empty());
}

TEST(WindowEvents, CloseRequestHidesTheApplicationAndIsRefused) {
  FakeApp app;
  WindowEvent close{WindowEvent::Kind::kCloseRequested, &app.main, &app};
  tinuvo::register_window_event(close);
  // Only a close request is refused, and the refusal is made by setting prevent_close on the event
  // object itself.
  EXPECT_TRUE(close.prevent_close);
  EXPECT_EQ(app.log, (std::vector<std::string>{"hide-application"}));

  app.log.clear();
  // Other kinds leave prevent_close false and record nothing.
  for (auto kind : {WindowEvent::Kind::kFocused, WindowEvent::Kind::kResized, WindowEvent::Kind::kFileDrop}) {
    WindowEvent other{kind, &app.main, &app};
    tinuvo::register_window_event(other);
    EXPECT_FALSE(other.prevent_close);
  }
  EXPECT_TRUE(app.log.empty());
}

TEST(Tray, MenuHasOnlyQuit) {
  TrayDefinition tray = tinuvo::create_tray();
  ASSERT_EQ(tray.menu.size(), 1u);
  EXPECT_EQ(tray.menu[0].id, "quit");
  EXPECT_EQ(tray.menu[0].title, "退出");
  EXPECT_TRUE(tray.menu[0].enabled);
  EXPECT_FALSE(tray.menu_on_left_click);
}

TEST(Tray, LeftClickShowsQuitExitsAndTheRestIsIgnored) {
  FakeApp app;
  tinuvo::register_tray_event(app, {TrayEvent::Kind::kLeftClick, {}});
  EXPECT_EQ(app.log, (std::vector<std::string>{"show", "focus", "activate-application"}));
  app.log.clear();
  // Right click, double click and an unknown menu id must all be no-ops.
  for (TrayEvent ignored : {TrayEvent{TrayEvent::Kind::kRightClick, {}}, TrayEvent{TrayEvent::Kind::kDoubleClick, {}},
                            TrayEvent{TrayEvent::Kind::kMenuItemClick, "other"}})
    tinuvo::register_tray_event(app, ignored);
  EXPECT_TRUE(app.log.empty());
  try {
    tinuvo::register_tray_event(app, {TrayEvent::Kind::kMenuItemClick, "quit"});
    // This line is reached only if register_tray_event returns instead of calling exit.
    FAIL() << "quit did not end the process";
  } catch (const Exited& e) {
    EXPECT_EQ(e.status, 0);
  }
  // The quit branch calls exit before any window work is recorded.
  EXPECT_TRUE(app.log.empty());  // no window work on the way out
}

TEST(DeepLinks, UrlGoesToThePageAndTheWindowComesForward) {
  FakeApp app;
  tinuvo::handle_deep_link(app, "tinuvo://share-prompt?prompt_id=7");
  // The payload is dumped as JSON, so the URL appears quoted. The emit comes before the
  // show_window steps.
  EXPECT_EQ(app.log, (std::vector<std::string>{"emit scheme-request-received \"tinuvo://share-prompt?prompt_id=7\"",
                                               "show", "focus", "activate-application"}));
}

TEST(MousePosCommand, AnswersThroughTheRouter) {
  FakeApp app;
  tinuvo::CommandRouter router;
  tinuvo::register_custom_commands(app, router);
  std::vector<std::string> answers;
  // Each reply is recorded as dumped JSON or as "err" plus the error text, keeping the order of
  // answers.
  auto record = [&](tinuvo::Result<Json> r) { answers.push_back(r.ok() ? r->dump() : "err " + r.error()); };
  // The arguments are null here; the router passes an empty object to the handler instead.
  router.dispatch("mouse_pos", nullptr, record);
  app.main.geometry = tinuvo::PointerGeometry{601, 80, 2, 200, 100, 1000, 800};
  router.dispatch("mouse_pos", nullptr, record);
  app.main.geometry = tinuvo::Error{"no pointer device"};
  router.dispatch("mouse_pos", nullptr, record);
  // Command names must match exactly, so a near-miss name gets the router's not-found error.
  router.dispatch("mouse_position", nullptr, record);
  EXPECT_EQ(answers, (std::vector<std::string>{"[50.0,30.0]", "err Mouse not in window.", "err no pointer device",
                                               "err command mouse_position not found"}));
}
