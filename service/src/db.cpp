/*
 * Thin RAII wrappers over the SQLite C API. Statement compiles its SQL on construction and
 * finalizes on destruction. Each failing call raises DbError carrying SQLite's message.
 * Database::open configures the connection with a busy timeout, WAL journaling and foreign keys,
 * and reports setup failures as a failed Result instead of throwing.
 */
#include "db.h"

namespace tinuvo {

namespace {
[[noreturn]] void raise(sqlite3 *db, const std::string &what) {
  throw DbError(what + ": " + sqlite3_errmsg(db));
}
}  // namespace

Statement::Statement(sqlite3 *db, const std::string &sql) : db_(db) {
  // Passing the byte length spares SQLite a scan for the terminator; with no tail pointer, only
  // the first statement in sql is compiled.
  if (sqlite3_prepare_v2(db_, sql.c_str(), static_cast<int>(sql.size()), &stmt_, nullptr) != SQLITE_OK)
    raise(db_, "prepare failed");
}

Statement::~Statement() { sqlite3_finalize(stmt_); }

Statement &Statement::bind(int index, std::int64_t value) {
  if (sqlite3_bind_int64(stmt_, index, value) != SQLITE_OK) raise(db_, "bind failed");
  return *this;
}

Statement &Statement::bind(int index, const std::string &value) {
  // SQLITE_TRANSIENT makes SQLite copy the text, so value may go away before step runs.
  if (sqlite3_bind_text(stmt_, index, value.data(), static_cast<int>(value.size()), SQLITE_TRANSIENT) !=
      SQLITE_OK)
    raise(db_, "bind failed");
  return *this;
}

Statement &Statement::bind(int index, std::nullopt_t) {
  if (sqlite3_bind_null(stmt_, index) != SQLITE_OK) raise(db_, "bind failed");
  return *this;
}

bool Statement::step() {
  int rc = sqlite3_step(stmt_);
  if (rc == SQLITE_ROW) return true;
  if (rc == SQLITE_DONE) return false;
  // raise is noreturn, so no return value is needed after it.
  raise(db_, "step failed");
}

std::int64_t Statement::int64(int col) const { return sqlite3_column_int64(stmt_, col); }

std::string Statement::text(int col) const {
  auto p = reinterpret_cast<const char *>(sqlite3_column_text(stmt_, col));
  // Using the byte count keeps embedded NUL bytes, and a NULL column reads as the empty string.
  return p ? std::string(p, static_cast<size_t>(sqlite3_column_bytes(stmt_, col))) : std::string();
}

bool Statement::is_null(int col) const { return sqlite3_column_type(stmt_, col) == SQLITE_NULL; }

Result<std::unique_ptr<Database>> Database::open(const std::filesystem::path &file) {
  sqlite3 *raw = nullptr;
  int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_FULLMUTEX;
  if (sqlite3_open_v2(file.c_str(), &raw, flags, nullptr) != SQLITE_OK) {
    // Even on failure a handle may be returned and must still be closed; a null handle means it
    // could not be allocated.
    std::string msg = raw ? sqlite3_errmsg(raw) : "out of memory";
    sqlite3_close(raw);
    return fail(code::kInternal, "无法打开数据库 " + file.string() + ": " + msg);
  }
  std::unique_ptr<Database> db(new Database(raw));
  try {
    // Another connection holding a lock is waited on for up to five seconds before a call reports
    // busy.
    sqlite3_busy_timeout(raw, 5000);
    db->exec("PRAGMA journal_mode=WAL");
    db->exec("PRAGMA synchronous=NORMAL");
    db->exec("PRAGMA foreign_keys=ON");
  } catch (const DbError &e) {
    return fail(code::kInternal, e.what());
  }
  return db;
}

// close_v2 defers the actual close until any statements still alive are finalized.
Database::~Database() { sqlite3_close_v2(db_); }

void Database::exec(const std::string &sql) {
  char *err = nullptr;
  if (sqlite3_exec(db_, sql.c_str(), nullptr, nullptr, &err) != SQLITE_OK) {
    std::string msg = err ? err : "unknown error";
    sqlite3_free(err);
    // Only the first 40 characters of the SQL go into the message.
    throw DbError(sql.substr(0, 40) + ": " + msg);
  }
}

void Database::rollback_quietly() noexcept {
  // SQLite may already have rolled back on its own (for example after a full
  // disk); a second rollback then fails harmlessly.
  sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
}

std::int64_t Database::last_insert_rowid() const { return sqlite3_last_insert_rowid(db_); }
int Database::changes() const { return sqlite3_changes(db_); }

}  // namespace tinuvo
