/*
 * Keeps an ordered list of schema steps and applies the ones a database has not yet recorded.
 * migrate reads the highest version in schema_version, creating that table on first use, and
 * refuses a database that is newer than the list. It then runs each later step's SQL and optional
 * seed function inside one transaction, which also records that step's version. A failing step
 * stops the run while the steps before it stay committed. Any DbError thrown along the way becomes
 * an internal-error result carrying the database's message.
 */
#include "migrations.h"

#include "seed.h"

#include <ctime>
#include <vector>

namespace tinuvo {

namespace {

// One schema step. version must be larger than the step before it. sql may be empty when the step
// only brings data, and seed, when set, runs after sql in the same transaction.
struct Migration {
  int version;
  const char *sql;
  void (*seed)(Database &) = nullptr;  // data a step brings along
};

// Append only: a released step is never edited, a change is a new step.
const std::vector<Migration> &migrations() {
  // Built once, on first use. Order matters: migrate walks the list front to back and
  // latest_schema_version takes the last entry, so a new step goes at the end with the next
  // version number.
  static const std::vector<Migration> all = {
      {1, R"sql(
        CREATE TABLE users (
          uid INTEGER PRIMARY KEY AUTOINCREMENT,
          nickname TEXT NOT NULL DEFAULT '',
          avatar TEXT NOT NULL DEFAULT '',
          mobile TEXT UNIQUE,
          email TEXT UNIQUE,
          wechat_openid TEXT UNIQUE,
          invitation_code TEXT NOT NULL UNIQUE,
          invitation_uid INTEGER REFERENCES users(uid),
          invited_at INTEGER,
          created_at INTEGER NOT NULL
        );
        CREATE INDEX users_inviter ON users(invitation_uid, invited_at);
        -- Only the SHA-256 of a sign-in token is kept: a copy of the database
        -- does not let anyone sign in.
        CREATE TABLE auth_tokens (
          token_hash TEXT PRIMARY KEY,
          uid INTEGER NOT NULL REFERENCES users(uid),
          created_at INTEGER NOT NULL,
          expires_at INTEGER NOT NULL
        );
        CREATE INDEX auth_tokens_expiry ON auth_tokens(expires_at);
      )sql"},
      {2, R"sql(
        CREATE TABLE verification_codes (
          id INTEGER PRIMARY KEY AUTOINCREMENT,
          channel TEXT NOT NULL,
          target TEXT NOT NULL,
          code_hash TEXT NOT NULL,
          created_at INTEGER NOT NULL,
          expires_at INTEGER NOT NULL,
          wrong_tries INTEGER NOT NULL DEFAULT 0,
          used INTEGER NOT NULL DEFAULT 0
        );
        CREATE INDEX verification_codes_target ON verification_codes(channel, target, created_at);
        CREATE TABLE qr_tickets (
          ticket_hash TEXT PRIMARY KEY,
          state TEXT NOT NULL,
          openid TEXT,
          created_at INTEGER NOT NULL,
          expires_at INTEGER NOT NULL
        );
        CREATE TABLE login_codes (
          code_hash TEXT PRIMARY KEY,
          uid INTEGER NOT NULL REFERENCES users(uid),
          expires_at INTEGER NOT NULL,
          used INTEGER NOT NULL DEFAULT 0
        );
        CREATE TABLE uploads (
          object_key TEXT PRIMARY KEY,
          uid INTEGER NOT NULL REFERENCES users(uid),
          category TEXT NOT NULL,
          mime TEXT NOT NULL,
          size INTEGER NOT NULL,
          created_at INTEGER NOT NULL
        );
      )sql"},
      {3, R"sql(
        CREATE TABLE models (
          id INTEGER PRIMARY KEY,
          sort_order INTEGER NOT NULL,
          name TEXT NOT NULL,
          title TEXT NOT NULL,
          message TEXT NOT NULL DEFAULT '',
          is_default INTEGER NOT NULL DEFAULT 0,
          search INTEGER NOT NULL DEFAULT 0,
          logo TEXT NOT NULL DEFAULT '',
          mobile_logo TEXT NOT NULL DEFAULT '',
          is_doc INTEGER NOT NULL DEFAULT 0,
          is_img INTEGER NOT NULL DEFAULT 0,
          disabled INTEGER NOT NULL DEFAULT 0,
          default_prompt TEXT NOT NULL DEFAULT '',
          raw INTEGER NOT NULL DEFAULT 0
        );
        CREATE TABLE chat_sessions (
          session_id INTEGER PRIMARY KEY AUTOINCREMENT,
          uid INTEGER NOT NULL REFERENCES users(uid),
          session_name TEXT NOT NULL,
          system_prompt TEXT NOT NULL,
          model_id INTEGER NOT NULL,
          preset_id INTEGER,
          prompt TEXT NOT NULL DEFAULT '',
          add_time INTEGER NOT NULL,
          update_time INTEGER NOT NULL,
          is_delete INTEGER NOT NULL DEFAULT 0
        );
        CREATE INDEX chat_sessions_user ON chat_sessions(uid, update_time);
        -- One round is a user item and an answer item sharing gpt_id;
        -- parent_gpt_id threads a round onto the answer it follows.
        CREATE TABLE chat_items (
          id INTEGER PRIMARY KEY AUTOINCREMENT,
          session_id INTEGER NOT NULL REFERENCES chat_sessions(session_id),
          gpt_id TEXT NOT NULL,
          role TEXT NOT NULL,
          content TEXT NOT NULL,
          content_type TEXT NOT NULL DEFAULT '',
          attachment_type TEXT NOT NULL DEFAULT '',
          attachments TEXT NOT NULL DEFAULT '[]',
          parent_gpt_id TEXT,
          add_time INTEGER NOT NULL,
          update_time INTEGER NOT NULL,
          is_delete INTEGER NOT NULL DEFAULT 0,
          is_collection INTEGER NOT NULL DEFAULT 0,
          UNIQUE (gpt_id, role)
        );
        CREATE INDEX chat_items_session ON chat_items(session_id, update_time);
        CREATE TABLE presets (
          preset_id INTEGER PRIMARY KEY AUTOINCREMENT,
          uid INTEGER,
          title TEXT NOT NULL,
          prompt TEXT NOT NULL,
          tags TEXT NOT NULL DEFAULT '',
          model_id INTEGER NOT NULL DEFAULT 0,
          cover TEXT NOT NULL DEFAULT '',
          view_count INTEGER NOT NULL DEFAULT 0,
          publish_status INTEGER NOT NULL DEFAULT 0,
          examples TEXT NOT NULL DEFAULT '[]',
          for_new_users INTEGER NOT NULL DEFAULT 0,
          is_role INTEGER NOT NULL DEFAULT 0,
          created_at INTEGER NOT NULL,
          updated_at INTEGER NOT NULL
        );
      )sql"},
      {4, "", seed_catalogue},
      {5, R"sql(
        ALTER TABLE chat_items ADD COLUMN collect_time INTEGER;
        ALTER TABLE chat_sessions ADD COLUMN collection_update_time INTEGER;
        ALTER TABLE chat_sessions ADD COLUMN share_id TEXT;
        CREATE UNIQUE INDEX chat_sessions_share ON chat_sessions(share_id);
      )sql"},
  };
  return all;
}

// Yields 0 for a fresh database, so every step runs. The table is created empty if absent, and
// COALESCE turns the NULL that MAX gives over no rows into 0.
int current_version(Database &db) {
  db.exec("CREATE TABLE IF NOT EXISTS schema_version (version INTEGER PRIMARY KEY, applied_at INTEGER NOT NULL)");
  auto st = db.prepare("SELECT COALESCE(MAX(version), 0) FROM schema_version");
  st.step();
  return static_cast<int>(st.int64(0));
}

}  // namespace

// Relies on the list being non-empty and in ascending order; with steps 1 to 5 this is 5.
int latest_schema_version() { return migrations().back().version; }

Result<int> migrate(Database &db) {
  try {
    // The starting version is read inside db.with, apart from the per-step transactions below.
    int version = db.with([](Database &d) { return current_version(d); });
    // A database recorded at a version this build has no step for is left untouched rather than
    // run against an unknown schema.
    if (version > latest_schema_version())
      return fail(code::kInternal, "数据库版本 " + std::to_string(version) + " 比本程序新，请升级 tinuvo-service");
    for (const auto &m : migrations()) {
      // Example: a database at version 3 skips steps 1 to 3, then runs step 4, which only seeds,
      // and then step 5.
      if (m.version <= version) continue;
      // The version row is inserted in the same transaction as the step's SQL and seed, so it
      // commits together with them.
      auto step = db.transaction([&](Database &d) -> Status {
        d.exec(m.sql);
        if (m.seed) m.seed(d);
        d.prepare("INSERT INTO schema_version(version, applied_at) VALUES (?, ?)")
            .bind_all(m.version, static_cast<std::int64_t>(std::time(nullptr)))
            .run();
        return ok_status();
      });
      // Stops at the first failing step and returns its error; the steps applied before it remain
      // recorded.
      if (!step) return step.error();
      version = m.version;
    }
    // The version reached. After a full run this equals latest_schema_version; when nothing was
    // pending it is the starting version.
    return version;
  } catch (const DbError &e) {
    return fail(code::kInternal, std::string("数据库升级失败: ") + e.what());
  }
}

}  // namespace tinuvo
