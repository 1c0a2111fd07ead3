#pragma once
// One SQLite connection shared by all request threads. Requests are short, so
// a single mutex keeps every statement and transaction serialised; WAL mode
// keeps readers of the file (backups, tests) consistent while we write.
#include <sqlite3.h>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <string>

#include "result.h"

namespace tinuvo {

// Thrown only for faults the caller cannot act on (bad SQL, disk errors); the
// HTTP layer turns it into an internal-error answer.
struct DbError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

class Statement {
 public:
  Statement(sqlite3 *db, const std::string &sql);
  ~Statement();
  Statement(const Statement &) = delete;
  Statement &operator=(const Statement &) = delete;

  Statement &bind(int index, std::int64_t value);
  Statement &bind(int index, int value) { return bind(index, static_cast<std::int64_t>(value)); }
  Statement &bind(int index, const std::string &value);
  Statement &bind(int index, const char *value) { return bind(index, std::string(value)); }
  Statement &bind(int index, std::nullopt_t);
  template <class T>
  Statement &bind(int index, const std::optional<T> &value) {
    return value ? bind(index, *value) : bind(index, std::nullopt);
  }
  template <class... Args>
  Statement &bind_all(const Args &...args) {
    int i = 0;
    (bind(++i, args), ...);
    return *this;
  }

  // True while a row is available; false once the statement is done.
  bool step();
  void run() { step(); }

  std::int64_t int64(int col) const;
  std::string text(int col) const;
  bool is_null(int col) const;

 private:
  sqlite3 *db_;
  sqlite3_stmt *stmt_ = nullptr;
};

class Database {
 public:
  static Result<std::unique_ptr<Database>> open(const std::filesystem::path &file);
  ~Database();

  // Every use of the connection goes through here, one caller at a time.
  template <class F>
  auto with(F &&fn) {
    std::lock_guard lock(mu_);
    return fn(*this);
  }

  // Runs fn inside BEGIN IMMEDIATE ... COMMIT; a failed Result or an exception
  // rolls back so a refused request leaves nothing half-written.
  template <class F>
  auto transaction(F &&fn) {
    std::lock_guard lock(mu_);
    exec("BEGIN IMMEDIATE");
    try {
      auto result = fn(*this);
      exec(result.ok() ? "COMMIT" : "ROLLBACK");
      return result;
    } catch (...) {
      rollback_quietly();
      throw;
    }
  }

  Statement prepare(const std::string &sql) { return Statement(db_, sql); }
  void exec(const std::string &sql);
  std::int64_t last_insert_rowid() const;
  int changes() const;

 private:
  void rollback_quietly() noexcept;
  explicit Database(sqlite3 *db) : db_(db) {}
  sqlite3 *db_;
  std::mutex mu_;
};

}  // namespace tinuvo
