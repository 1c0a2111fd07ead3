/*
 * Assembles the running service. Service::create prepares the data directory, opens and migrates
 * the database, and picks a code sender and an answer source. It hands these to the private
 * constructor, which builds the shared Context, configures the HTTP server and registers every
 * route group. The Service owns the database, sender and responder, while Context and Router only
 * hold references into them, so member declaration order matters. After create, bind must run
 * before serve, because bind fixes the port and the public URL that upload answers build links
 * from.
 */
#include "service.h"

#include <system_error>

#include "middleware.h"
#include "migrations.h"
#include "offline_responder.h"
#include "routes.h"

namespace tinuvo {

namespace fs = std::filesystem;

namespace {

Status prepare_data_dir(const fs::path &dir) {
  std::error_code ec;
  // Creating the objects folder creates the data directory too, so one call covers both.
  fs::create_directories(dir / "objects", ec);
  if (ec) return fail(code::kInternal, "无法创建数据目录 " + dir.string() + ": " + ec.message());
  // The database holds phone numbers and e-mail addresses: owner only.
  fs::permissions(dir, fs::perms::owner_all, fs::perm_options::replace, ec);
  return ok_status();
}

std::string default_public_url(const std::string &host, int port) {
  std::string reachable = (host == "0.0.0.0" || host == "::" || host.empty()) ? "127.0.0.1" : host;
  if (reachable.find(':') != std::string::npos) reachable = "[" + reachable + "]";
  return "http://" + reachable + ":" + std::to_string(port);
}

Result<std::unique_ptr<Responder>> make_responder(Config &config, std::ostream &log) {
  // Settings are read from the data directory only when none were passed in and the config asks
  // for the environment; a load failure aborts create.
  if (!config.upstream && config.upstream_from_environment) {
    auto loaded = load_upstream_settings(config.data_dir);
    if (!loaded) return loaded.error();
    config.upstream = *loaded;
  }
  if (config.upstream) {
    // The key itself is never printed.
    log << "answers come from " << config.upstream->base_url << std::endl;
    // Converted explicitly to the base pointer so both branches produce the same Result type.
    return std::unique_ptr<Responder>(std::make_unique<UpstreamResponder>(*config.upstream));
  }
  log << "no upstream model service configured: answers come from the offline responder" << std::endl;
  return std::unique_ptr<Responder>(
      std::make_unique<OfflineResponder>(std::chrono::milliseconds(config.offline_frame_gap_ms)));
}

}  // namespace

Result<std::unique_ptr<Service>> Service::create(Config config, std::ostream &log) {
  // Resolved before any disk access, so every later path derives from the final directory.
  if (config.data_dir.empty()) config.data_dir = default_data_dir();
  if (auto st = prepare_data_dir(config.data_dir); !st) return st.error();
  auto db = Database::open(config.data_dir / "service.db");
  if (!db) return db.error();
  if (auto version = migrate(*db.value()); !version) return version.error();

  // A non-owning pointer to the DevOutbox for the outbox route; sender_ owns the object, and
  // without --dev-outbox the pointer stays null.
  DevOutbox *outbox = nullptr;
  std::unique_ptr<Sender> sender;
  if (config.dev_outbox) {
    auto dev = std::make_unique<DevOutbox>(log);
    outbox = dev.get();
    sender = std::move(dev);
  } else {
    sender = std::make_unique<UnconfiguredSender>();
  }
  // Takes config by reference because it may fill config.upstream, and that filled config is what
  // moves into the Service below.
  auto responder = make_responder(config, log);
  if (!responder) return responder.error();
  return std::unique_ptr<Service>(new Service(std::move(db.value()), std::move(sender), outbox,
                                              std::move(responder.value()), std::move(config), log));
}

// Members initialise in declaration order: db_, sender_ and responder_ are set before ctx_ takes
// references to them, and server_ before router_ takes it by reference.
Service::Service(std::unique_ptr<Database> db, std::unique_ptr<Sender> sender, DevOutbox *outbox,
                 std::unique_ptr<Responder> responder, Config config, std::ostream &log)
    : db_(std::move(db)),
      sender_(std::move(sender)),
      responder_(std::move(responder)),
      ctx_(std::make_unique<Context>(std::move(config), *db_, *sender_, outbox, *responder_)),
      router_(server_, *ctx_) {
  // Set after config has moved into the Context, and before any route can run, since uploads write
  // under it.
  ctx_->objects_dir = ctx_->config.data_dir / "objects";

  server_.set_payload_max_length(ctx_->config.max_request_bytes);
  server_.set_keep_alive_timeout(3);
  // Streamed answers hold a worker for as long as the model writes, so the
  // pool is larger than the number of cores.
  server_.new_task_queue = [] { return new httplib::ThreadPool(32); };
  install_middleware(server_, ctx_->config.allowed_origins, log);

  register_system_routes(router_, ctx_->config);
  register_account_routes(router_);
  register_signin_routes(router_);
  register_invitation_routes(router_);
  register_upload_routes(router_);
  register_page_routes(router_);
  register_qr_routes(router_);
  register_chat_routes(router_);
  register_chat_sync_routes(router_);
  register_chat_collection_routes(router_);
  register_preset_routes(router_);
}

Service::~Service() {
  // Stops the listener first; members are then destroyed in reverse order, so server_ and router_
  // go before ctx_, responder_, sender_ and db_.
  server_.stop();
}

Result<int> Service::bind() {
  const Config &cfg = ctx_->config;
  // Port 0 lets the system pick a free port and returns it; otherwise bind_to_port's bool becomes
  // the requested port or -1, so a negative value means failure in both branches.
  int port = cfg.port == 0 ? server_.bind_to_any_port(cfg.host) : (server_.bind_to_port(cfg.host, cfg.port) ? cfg.port : -1);
  if (port < 0)
    return fail(code::kInternal, "无法监听 " + cfg.host + ":" + std::to_string(cfg.port) + "（端口被占用或地址无效）");
  port_ = port;
  // An explicit public_url wins; otherwise it is built from the bound port, so with port 0 links
  // carry the port actually chosen.
  ctx_->public_url = cfg.public_url.empty() ? default_public_url(cfg.host, port) : cfg.public_url;
  return port;
}

// Listens on the socket bound by bind(), so bind must have succeeded first.
void Service::serve() { server_.listen_after_bind(); }

}  // namespace tinuvo
