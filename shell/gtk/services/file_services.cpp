// File access for the page, limited to the file-access scope: read, write,
// exists and metadata. The scope is checked on the main thread, the disk is
// touched on a worker thread.
#include <fcntl.h>
#include <glib.h>
#include <sys/sysmacros.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <iterator>

#include "base64.h"
#include "services.h"

namespace tinuvo::gtk {
namespace {

// Returns the path only when it is a string argument the scope allows; the check runs here on the
// calling thread, before any disk work is queued.
Result<std::string> scoped_path(const ServiceState& state, const Json& args) {
  auto path = string_arg(args, "path");
  if (!path) return path;
  if (!state.files.allows(*path)) return fail("path not allowed on the configured scope: " + *path);
  return path;
}

Result<Json> read_file(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return fail("cannot read " + path + ": " + std::strerror(errno));
  // The whole file is read into memory and answered as one base64 JSON string.
  std::vector<uint8_t> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  // bad() marks a read error; reaching the end only sets eof and fail, which are expected here.
  if (in.bad()) return fail("cannot read " + path);
  return Json(base64_encode(bytes));
}

// Writes next to the target and renames over it, so a failed write never
// leaves a half-written picture in place of the user's file.
Result<Json> write_file(const std::string& path, const std::vector<uint8_t>& bytes) {
  // The temporary file sits in the same folder, so the final rename stays on one filesystem.
  std::string temp = path + ".tinuvo-part";
  // O_NOFOLLOW refuses a symlink at the temporary name, and O_TRUNC clears a part file left by an
  // earlier attempt.
  int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOFOLLOW, 0644);
  if (fd < 0) return fail("cannot write " + path + ": " + std::strerror(errno));
  size_t done = 0;
  while (done < bytes.size()) {
    ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    // A write interrupted by a signal is retried, and a short write loops on from the new offset.
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      std::string reason = std::strerror(errno);
      ::close(fd);
      ::unlink(temp.c_str());
      return fail("cannot write " + path + ": " + reason);
    }
    done += size_t(n);
  }
  // fsync runs before rename, so the data reaches disk before the name points at it; a failure at
  // any step removes the part file and leaves the target as it was.
  if (::fsync(fd) != 0 || ::close(fd) != 0 || ::rename(temp.c_str(), path.c_str()) != 0) {
    std::string reason = std::strerror(errno);
    ::unlink(temp.c_str());
    return fail("cannot write " + path + ": " + reason);
  }
  // Success answers null.
  return Json(nullptr);
}

// Example: 12 s and 345678901 ns give 12000 + 345 = 12345 ms.
int64_t ms(const struct statx_timestamp& t) { return int64_t(t.tv_sec) * 1000 + t.tv_nsec / 1000000; }

Result<Json> metadata(const std::string& path) {
  struct statx link {}, target {};
  // The first call describes the link itself, which is how isSymlink is told.
  if (statx(AT_FDCWD, path.c_str(), AT_SYMLINK_NOFOLLOW, STATX_ALL, &link) != 0)
    return fail("cannot read metadata of " + path + ": " + std::strerror(errno));
  // Following a dangling link fails; the link's own data is reported instead, so isSymlink is true
  // and isFile false.
  if (statx(AT_FDCWD, path.c_str(), 0, STATX_ALL, &target) != 0) target = link;  // dangling link
  // Where the filesystem reports no birth time, createdAtMs falls back to the inode change time.
  bool has_birth = target.stx_mask & STATX_BTIME;
  // readonly means no write bit for owner, group or others, as with mode 0444; dev and rdev are
  // packed back into single numbers with makedev.
  return Json{
      {"size", target.stx_size},
      {"isDir", S_ISDIR(target.stx_mode)},
      {"isFile", S_ISREG(target.stx_mode)},
      {"isSymlink", S_ISLNK(link.stx_mode)},
      {"accessedAtMs", ms(target.stx_atime)},
      {"createdAtMs", has_birth ? ms(target.stx_btime) : ms(target.stx_ctime)},
      {"modifiedAtMs", ms(target.stx_mtime)},
      {"permissions", {{"readonly", (target.stx_mode & 0222) == 0}, {"mode", target.stx_mode}}},
      {"dev", makedev(target.stx_dev_major, target.stx_dev_minor)},
      {"ino", target.stx_ino},
      {"nlink", target.stx_nlink},
      {"uid", target.stx_uid},
      {"gid", target.stx_gid},
      {"rdev", makedev(target.stx_rdev_major, target.stx_rdev_minor)},
      {"blksize", target.stx_blksize},
      {"blocks", target.stx_blocks},
  };
}

}  // namespace

void register_file_services(CommandRouter& router, ServiceState& state) {
  router.add("fs.readFile", [&state](const Json& args, Reply reply) {
    auto path = scoped_path(state, args);
    if (!path) return reply(Error{path.error()});
    // The path is copied into the task, so the worker thread holds no reference to args.
    run_in_background([p = *path] { return read_file(p); }, std::move(reply));
  });
  router.add("fs.writeFile", [&state](const Json& args, Reply reply) {
    auto path = scoped_path(state, args);
    if (!path) return reply(Error{path.error()});
    auto data = string_arg(args, "data");
    if (!data) return reply(Error{data.error()});
    auto bytes = base64_decode(*data);
    // Data that does not decode is refused before anything is queued or written.
    if (!bytes) return reply(Error{"fs.writeFile: data is not base64"});
    run_in_background([p = *path, b = std::move(*bytes)] { return write_file(p, b); }, std::move(reply));
  });
  router.add("fs.exists", [&state](const Json& args, Reply reply) {
    auto path = scoped_path(state, args);
    if (!path) return reply(Error{path.error()});
    // access() follows symlinks, so a dangling link answers false.
    run_in_background([p = *path]() -> Result<Json> { return Json(::access(p.c_str(), F_OK) == 0); },
                      std::move(reply));
  });
}

void register_metadata_service(CommandRouter& router, ServiceState& state) {
  router.add("fs.metadata", [&state](const Json& args, Reply reply) {
    auto path = scoped_path(state, args);
    if (!path) return reply(Error{path.error()});
    run_in_background([p = *path] { return metadata(p); }, std::move(reply));
  });
}

void register_persisted_scope(platform::AppHandle& app, ServiceState& state) {
  // Loading replaces the whole scope with what the grants file holds.
  state.files = load_file_scope(state.grants_file);
  // A dropped folder is granted with its direct children only.
  app.observe_file_drops([&state](const std::vector<std::string>& paths) {
    for (const auto& path : paths) {
      // Any path that is not a folder, including one that no longer exists, is granted as a file.
      if (g_file_test(path.c_str(), G_FILE_TEST_IS_DIR)) state.grant_directory(path);
      else state.grant_file(path);
    }
  });
}

}  // namespace tinuvo::gtk
