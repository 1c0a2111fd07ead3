// Schema migrations run once each, in order, and refuse a newer database.
#include <gtest/gtest.h>

#include "migrations.h"
#include "test_support.h"

namespace tinuvo::test {
namespace {

// Each test uses a database file in the temp folder named by process id, and removes it together
// with its -wal and -shm side files afterwards.
class Migrations : public ::testing::Test {
 protected:
  std::filesystem::path file = std::filesystem::temp_directory_path() /
                               ("tinuvo-migrations-" + std::to_string(getpid()) + ".db");
  void TearDown() override {
    for (const char *suffix : {"", "-wal", "-shm"}) std::filesystem::remove(file.string() + suffix);
  }
  // Reads the applied versions in ascending order through with(), which hands the callback the
  // database and returns what the callback returns.
  static std::vector<std::int64_t> versions(Database &db) {
    return db.with([](Database &d) {
      std::vector<std::int64_t> out;
      auto st = d.prepare("SELECT version FROM schema_version ORDER BY version");
      while (st.step()) out.push_back(st.int64(0));
      return out;
    });
  }
};

TEST_F(Migrations, NewDatabaseGetsEveryStepOnceAndKeepsData) {
  {
    auto db = Database::open(file);
    ASSERT_TRUE(db);
    auto reached = migrate(*db.value());
    ASSERT_TRUE(reached);
    EXPECT_EQ(*reached, latest_schema_version());
    db.value()->with([](Database &d) {
      // A row written after migrating must survive the second migrate, so no step may rerun over
      // existing data.
      d.prepare("INSERT INTO users(invitation_code, created_at) VALUES ('123456', 1)").run();
    });
  }
  auto db = Database::open(file);
  ASSERT_TRUE(db);
  ASSERT_TRUE(migrate(*db.value()));
  std::vector<std::int64_t> expected;
  // Expected is 1 through latest, each once; a step applied twice would show up as a duplicate
  // version.
  for (int v = 1; v <= latest_schema_version(); ++v) expected.push_back(v);
  EXPECT_EQ(versions(*db.value()), expected);
  auto users = db.value()->with([](Database &d) {
    auto st = d.prepare("SELECT COUNT(*) FROM users");
    st.step();
    return st.int64(0);
  });
  EXPECT_EQ(users, 1);
}

TEST_F(Migrations, DatabaseFromANewerBuildIsRefused) {
  auto db = Database::open(file);
  ASSERT_TRUE(db);
  ASSERT_TRUE(migrate(*db.value()));
  db.value()->with([](Database &d) {
    // Recording a version beyond the latest makes the file look as if a newer build had migrated
    // it.
    d.prepare("INSERT INTO schema_version(version, applied_at) VALUES (999, 1)").run();
  });
  auto again = migrate(*db.value());
  ASSERT_FALSE(again);
  // The refusal message names the unknown version.
  EXPECT_NE(again.error().msg.find("999"), std::string::npos);
}

TEST(ServiceStart, UnusableDataFolderIsReportedNotCrashed) {
  Config config;
  // A folder under /proc cannot be created, so Service::create must return an error naming the
  // path instead of aborting.
  config.data_dir = "/proc/tinuvo-cannot-exist";
  std::ostringstream log;
  auto svc = Service::create(config, log);
  ASSERT_FALSE(svc);
  EXPECT_NE(svc.error().msg.find("/proc/tinuvo-cannot-exist"), std::string::npos);
}

}  // namespace
}  // namespace tinuvo::test
