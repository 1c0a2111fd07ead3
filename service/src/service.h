#pragma once
// The running stand-in service: database, routes and HTTP server together.
#include <httplib.h>

#include <iostream>
#include <memory>
#include <ostream>

#include "context.h"
#include "router.h"

namespace tinuvo {

class Service {
 public:
  // Creates the data folder and database, brings the schema up to date and
  // registers every route. log receives the request lines.
  static Result<std::unique_ptr<Service>> create(Config config, std::ostream &log = std::cout);
  ~Service();

  // For routes beyond the built-in ones (tests use it); call before serve().
  Router &router() { return router_; }
  Context &context() { return *ctx_; }

  // Binds config.host:config.port (port 0 picks a free one); returns the port.
  Result<int> bind();
  // Serves until stop(); returns after every in-flight request has finished.
  void serve();
  // Stops accepting; serve() returns once running requests are answered.
  void stop() { server_.stop(); }
  bool is_running() const { return server_.is_running(); }
  int port() const { return port_; }

 private:
  Service(std::unique_ptr<Database> db, std::unique_ptr<Sender> sender, DevOutbox *outbox,
          std::unique_ptr<Responder> responder, Config config, std::ostream &log);

  std::unique_ptr<Database> db_;
  std::unique_ptr<Sender> sender_;
  std::unique_ptr<Responder> responder_;
  std::unique_ptr<Context> ctx_;
  httplib::Server server_;
  Router router_;
  int port_ = 0;
};

}  // namespace tinuvo
