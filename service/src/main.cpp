// tinuvo-service: parses the command line, serves until SIGTERM or SIGINT,
// then lets running requests finish before the database is closed.
#include <pthread.h>

#include <atomic>
#include <csignal>
#include <iostream>
#include <thread>

#include "options.h"
#include "service.h"

int main(int argc, char **argv) {
  auto options = tinuvo::parse_options(std::vector<std::string>(argv + 1, argv + argc));
  if (!options) {
    std::cerr << "tinuvo-service: " << options.error().msg << "\n";
    return 2;
  }
  if (options->help) {
    std::cout << tinuvo::usage_text();
    return 0;
  }

  // Block the stop signals in every thread (the server's pool inherits the
  // mask) so only the waiter below receives them.
  sigset_t stop_signals;
  sigemptyset(&stop_signals);
  sigaddset(&stop_signals, SIGTERM);
  sigaddset(&stop_signals, SIGINT);
  pthread_sigmask(SIG_BLOCK, &stop_signals, nullptr);

  auto service = tinuvo::Service::create(options->config);
  if (!service) {
    std::cerr << "tinuvo-service: " << service.error().msg << "\n";
    return 1;
  }
  auto port = service.value()->bind();
  if (!port) {
    std::cerr << "tinuvo-service: " << port.error().msg << "\n";
    return 1;
  }
  std::cout << "tinuvo-service listening on " << service.value()->context().public_url << " (data in "
            << options->config.data_dir.string() << ")" << std::endl;

  std::atomic<bool> stopping = false;
  std::thread waiter([&] {
    int sig = 0;
    sigwait(&stop_signals, &sig);
    stopping = true;
    std::cout << "tinuvo-service: stopping" << std::endl;
    service.value()->stop();
  });
  service.value()->serve();
  // serve() also returns if the listening socket fails; wake the waiter then.
  if (!stopping) pthread_kill(waiter.native_handle(), SIGTERM);
  waiter.join();
  return 0;
}
