// Stopping: no new connections, running requests finish and what they wrote
// is in the database when it is opened again.
#include <gtest/gtest.h>

#include <future>

#include "migrations.h"
#include "test_support.h"

namespace tinuvo::test {
namespace {

// The handler below parks here until the test lets it finish.
std::promise<void> *entered = nullptr;
std::shared_future<void> *release = nullptr;

Result<json> slow_write(Call &call) {
  entered->set_value();
  release->wait();
  call.ctx.db.with([&](Database &db) {
    db.prepare("INSERT INTO users(nickname, invitation_code, created_at) VALUES ('late', '999999', 1)").run();
  });
  return json{{"written", true}};
}

const Route kSlow[] = {{"POST", "/probe/slow", Auth::None, slow_write}};

TEST(Shutdown, InFlightRequestFinishesAndItsWriteSurvives) {
  std::promise<void> entered_promise, release_promise;
  std::shared_future<void> release_future = release_promise.get_future().share();
  entered = &entered_promise;
  release = &release_future;

  auto svc = std::make_unique<TestService>(TestService::ConfigEdit{}, [](Router &r) { r.add(kSlow); });
  auto dir = svc->keep_data_dir();
  auto in_flight = std::async(std::launch::async, [&] { return svc->client().Post("/probe/slow", "", "text/plain"); });
  entered_promise.get_future().wait();

  // What SIGTERM does: stop() closes the listening socket at once, so a new
  // connection is refused while the old request is still running.
  svc->service().stop();
  auto refused = svc->client().Get("/");
  EXPECT_FALSE(refused);

  release_promise.set_value();
  auto answer = in_flight.get();
  ASSERT_TRUE(answer);
  EXPECT_EQ(body_of(answer)["written"], true);
  svc.reset();  // waits for the server, closes the database

  auto db = Database::open(dir / "service.db");
  ASSERT_TRUE(db);
  auto count = db.value()->with([](Database &d) {
    auto st = d.prepare("SELECT COUNT(*) FROM users WHERE nickname = 'late'");
    st.step();
    return st.int64(0);
  });
  EXPECT_EQ(count, 1);
  db.value().reset();
  std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace tinuvo::test
