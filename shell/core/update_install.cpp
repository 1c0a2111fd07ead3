#include "update_install.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>

#include "minisign.h"

namespace tinuvo {
namespace fs = std::filesystem;

Result<fs::path> running_executable() {
  std::error_code ec;
  std::string link = fs::read_symlink("/proc/self/exe", ec).string();
  if (ec) return fail("cannot find the running executable: " + ec.message());
  // Once an update replaced the file, the kernel names the old inode
  // "<path> (deleted)"; the path itself now holds the new build.
  constexpr std::string_view kDeleted = " (deleted)";
  if (link.ends_with(kDeleted)) link.resize(link.size() - kDeleted.size());
  fs::path exe = fs::canonical(link, ec);
  if (ec) return fail("cannot find the running executable: " + link);
  return exe;
}

Status install_update(std::span<const uint8_t> archive, std::string_view signature,
                      std::string_view public_key, const fs::path& target) {
  if (archive.empty()) return fail("the update archive is empty");
  auto verified = verify_minisign(archive, signature, public_key);
  if (!verified) return verified;

  std::string temp = (target.parent_path() / ("." + target.filename().string() + ".update-XXXXXX")).string();
  int fd = mkstemp(temp.data());
  if (fd < 0) return fail("cannot write beside " + target.string() + ": " + std::strerror(errno));
  auto abandon = [&](const std::string& what) {
    std::string reason = std::strerror(errno);
    ::close(fd);
    ::unlink(temp.c_str());
    return fail(what + ": " + reason);
  };
  size_t done = 0;
  while (done < archive.size()) {
    ssize_t n = ::write(fd, archive.data() + done, archive.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return abandon("cannot write the update");
    done += size_t(n);
  }
  if (::fchmod(fd, 0755) != 0) return abandon("cannot make the update executable");
  if (::fsync(fd) != 0) return abandon("cannot write the update");
  if (::close(fd) != 0) {
    ::unlink(temp.c_str());
    return fail("cannot write the update");
  }
  if (::rename(temp.c_str(), target.c_str()) != 0) {
    std::string reason = std::strerror(errno);
    ::unlink(temp.c_str());
    return fail("cannot replace " + target.string() + ": " + reason);
  }
  return ok_status();
}

}  // namespace tinuvo
