#pragma once
// What every route handler may use; one per running service.
#include <filesystem>
#include <string>

#include "config.h"
#include "db.h"
#include "responder.h"
#include "sender.h"
#include "tokens.h"

namespace tinuvo {

struct Context {
  Context(Config cfg, Database &database, Sender &code_sender, DevOutbox *dev_outbox, Responder &answerer)
      : config(std::move(cfg)),
        db(database),
        tokens(database, config.now, config.token_ttl_seconds),
        sender(code_sender),
        outbox(dev_outbox),
        responder(answerer) {}

  std::int64_t now() const { return config.now(); }

  Config config;
  Database &db;
  TokenStore tokens;
  Sender &sender;
  DevOutbox *outbox;        // set only with --dev-outbox
  Responder &responder;
  std::string public_url;   // set once the port is bound
  std::filesystem::path objects_dir;
};

}  // namespace tinuvo
