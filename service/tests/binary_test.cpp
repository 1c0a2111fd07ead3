// The executable itself: it reports where it listens, serves, and ends
// cleanly (exit 0, database closed) on SIGTERM or SIGINT.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <regex>

#include "test_support.h"

namespace tinuvo::test {
namespace {

struct Child {
  pid_t pid = -1;
  FILE *out = nullptr;  // the child's standard output
};

Child start(const std::vector<std::string> &args) {
  int pipe_fds[2];
  if (pipe(pipe_fds) != 0) throw std::runtime_error("pipe failed");
  pid_t pid = fork();
  if (pid == 0) {
    dup2(pipe_fds[1], STDOUT_FILENO);
    close(pipe_fds[0]);
    close(pipe_fds[1]);
    std::vector<char *> argv{const_cast<char *>(TINUVO_SERVICE_BINARY)};
    for (const auto &a : args) argv.push_back(const_cast<char *>(a.c_str()));
    argv.push_back(nullptr);
    execv(TINUVO_SERVICE_BINARY, argv.data());
    _exit(127);
  }
  close(pipe_fds[1]);
  return {pid, fdopen(pipe_fds[0], "r")};
}

// Reads lines until the one announcing the address; returns its port.
int wait_for_port(FILE *out) {
  char line[512];
  std::regex listening("listening on http://127\\.0\\.0\\.1:(\\d+)");
  while (fgets(line, sizeof line, out)) {
    std::cmatch m;
    if (std::regex_search(line, m, listening)) return std::stoi(m[1].str());
  }
  return -1;
}

int exit_code(pid_t pid) {
  int status = 0;
  waitpid(pid, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -WTERMSIG(status);
}

class Binary : public ::testing::TestWithParam<int> {};

TEST_P(Binary, StopsCleanlyOnTheSignal) {
  TestService scratch;  // only for a data folder
  auto dir = (scratch.data_dir() / "binary").string();
  Child child = start({"--port", "0", "--data-dir", dir});
  int port = wait_for_port(child.out);
  ASSERT_GT(port, 0);
  httplib::Client cli("127.0.0.1", port);
  auto res = cli.Get("/");
  ASSERT_TRUE(res);
  EXPECT_EQ(res->status, 200);

  kill(child.pid, GetParam());
  EXPECT_EQ(exit_code(child.pid), 0);
  fclose(child.out);
  // A clean close leaves no write-ahead log behind.
  EXPECT_FALSE(std::filesystem::exists(dir + "/service.db-wal"));
  EXPECT_TRUE(std::filesystem::exists(dir + "/service.db"));
}

INSTANTIATE_TEST_SUITE_P(Signals, Binary, ::testing::Values(SIGTERM, SIGINT));

TEST(BinaryCommandLine, BadFlagExitsWith2AndHelpWith0) {
  Child bad = start({"--port", "eighty"});
  EXPECT_EQ(exit_code(bad.pid), 2);
  fclose(bad.out);
  Child help = start({"--help"});
  char line[256] = {};
  ASSERT_TRUE(fgets(line, sizeof line, help.out));
  EXPECT_EQ(std::string(line), "Usage: tinuvo-service [options]\n");
  EXPECT_EQ(exit_code(help.pid), 0);
  fclose(help.out);
}

}  // namespace
}  // namespace tinuvo::test
