// The safe writer: decides from what stands at a name how to write it, and writes it so that a
// failure leaves the old bytes, the file's kind, mode, owner and links as they were.
#include "safe_write.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <ctime>
#include <random>

namespace zephtal {
namespace {

constexpr int kMaxLinkHops = 40;  // as many as the kernel follows
constexpr int kTemporaryNameTries = 100;

std::string FolderOf(const std::string& path) {
  const size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  if (slash == 0) return "/";
  return path.substr(0, slash);
}

// The name that holds the bytes: path with every symbolic link at its end followed, or the name a
// dangling link points at, where the file is to be made.
int FollowLinks(std::string& path) {
  for (int hop = 0; hop < kMaxLinkHops; ++hop) {
    struct stat st;
    if (lstat(path.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return 0;
    // Some links (those of /proc) give no size: PATH_MAX holds any link's text.
    std::string target(std::max<size_t>(static_cast<size_t>(st.st_size), PATH_MAX) + 1, '\0');
    const ssize_t length = readlink(path.c_str(), &target[0], target.size());
    if (length < 0) return errno;
    if (static_cast<size_t>(length) >= target.size()) continue;  // changed under us: read it again
    target.resize(static_cast<size_t>(length));
    path = target[0] == '/' ? target : FolderOf(path) + '/' + target;
  }
  return ELOOP;
}

int PutAtStart(int fd, std::string_view bytes) {
  for (size_t done = 0; done < bytes.size();) {
    const ssize_t n = pwrite(fd, bytes.data() + done, bytes.size() - done, static_cast<off_t>(done));
    if (n < 0) {
      if (errno == EINTR) continue;
      return errno;
    }
    done += static_cast<size_t>(n);
  }
  if (ftruncate(fd, static_cast<off_t>(bytes.size())) != 0) return errno;
  return fsync(fd) == 0 ? 0 : errno;
}

int ReadAll(int fd, std::string& bytes) {
  char buffer[65536];
  for (;;) {
    const ssize_t n = read(fd, buffer, sizeof buffer);
    if (n == 0) return 0;
    if (n < 0) {
      if (errno == EINTR) continue;
      return errno;
    }
    bytes.append(buffer, static_cast<size_t>(n));
  }
}

int CloseChecked(int fd) { return close(fd) == 0 || errno == EINTR ? 0 : errno; }

// The file stays a file of the same kind and links: its bytes are replaced where they are. A
// failure puts the old bytes back, which fit in the blocks the file already holds.
WriteResult WriteInPlace(const std::string& path, std::string_view bytes) {
  WriteResult result;
  const int fd = open(path.c_str(), O_RDWR | O_CLOEXEC | O_NOCTTY);
  if (fd < 0) {
    result.error = errno;
    return result;
  }
  std::string old;
  result.error = ReadAll(fd, old);
  if (result.error == 0) {
    result.error = PutAtStart(fd, bytes);
    if (result.error != 0) result.oldBytesLost = PutAtStart(fd, old) != 0;
  }
  const int closed = CloseChecked(fd);
  if (result.error == 0) result.error = closed;
  return result;
}

// A reader that goes away in the middle must give EPIPE, not end the program.
class SigpipeHeld {
 public:
  SigpipeHeld() {
    sigemptyset(&pipe_);
    sigaddset(&pipe_, SIGPIPE);
    sigset_t pending;
    sigpending(&pending);
    wasPending_ = sigismember(&pending, SIGPIPE) == 1;
    pthread_sigmask(SIG_BLOCK, &pipe_, &old_);
  }
  ~SigpipeHeld() {
    if (!wasPending_) {
      const timespec now{};
      sigtimedwait(&pipe_, nullptr, &now);  // takes the write's SIGPIPE, if it raised one
    }
    pthread_sigmask(SIG_SETMASK, &old_, nullptr);
  }
  SigpipeHeld(const SigpipeHeld&) = delete;
  SigpipeHeld& operator=(const SigpipeHeld&) = delete;

 private:
  sigset_t pipe_;
  sigset_t old_;
  bool wasPending_ = false;
};

// A device, FIFO or socket is what it is: it is written, never replaced. Opening a FIFO without
// O_NONBLOCK would wait for a reader for good.
WriteResult WriteSpecial(const std::string& path, std::string_view bytes) {
  WriteResult result;
  const int fd = open(path.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
  if (fd < 0) {
    result.error = errno;
    return result;
  }
  const int flags = fcntl(fd, F_GETFL);
  if (flags < 0 || fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) != 0) result.error = errno;
  if (result.error == 0) {
    SigpipeHeld held;
    result.error = WriteAll(fd, bytes);
  }
  // A pipe or a character device has nothing to sync; a block device does.
  if (result.error == 0 && fsync(fd) != 0 && errno != EINVAL) result.error = errno;
  const int closed = CloseChecked(fd);
  if (result.error == 0) result.error = closed;
  return result;
}

// A new name in folder, short enough beside any name the folder can hold, made with mode (less
// the umask, which the kernel applies). Returns the descriptor, or -1 with errno set.
int CreateTemporary(const std::string& folder, mode_t mode, std::string& name) {
  static constexpr char kLetters[] = "abcdefghijklmnopqrstuvwxyz0123456789";
  std::random_device random;
  for (int attempt = 0; attempt < kTemporaryNameTries; ++attempt) {
    name = folder + "/.zephtal-";
    for (int i = 0; i < 6; ++i) name += kLetters[random() % (sizeof kLetters - 1)];
    const int fd = open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOCTTY, mode);
    if (fd >= 0 || errno != EEXIST) return fd;
  }
  errno = EEXIST;
  return -1;
}

// The bytes go to a temporary file that takes the old file's place only once it holds them all,
// so a failure at any point leaves the old file as it was. old is null when nothing stood there.
// Sets inPlace, and writes nothing, when the old file could only be kept by writing it in place.
WriteResult ReplaceByRename(const std::string& path, const struct stat* old, std::string_view bytes,
                            mode_t newFileMode, bool& inPlace) {
  WriteResult result;
  std::string temporary;
  const int fd = CreateTemporary(FolderOf(path), old ? S_IRUSR | S_IWUSR : newFileMode, temporary);
  if (fd < 0) {
    inPlace = old && (errno == EACCES || errno == EPERM);
    result.error = inPlace ? 0 : errno;
    return result;
  }
  if (old) {
    struct stat made;
    const bool sameOwner = fstat(fd, &made) == 0 && made.st_uid == old->st_uid && made.st_gid == old->st_gid;
    if (!sameOwner && fchown(fd, old->st_uid, old->st_gid) != 0) {
      inPlace = true;
    } else if (fchmod(fd, old->st_mode & 07777) != 0) {
      result.error = errno;
    }
  }
  if (!inPlace && result.error == 0) result.error = WriteAll(fd, bytes);
  if (!inPlace && result.error == 0 && fsync(fd) != 0) result.error = errno;
  const int closed = CloseChecked(fd);
  if (!inPlace && result.error == 0) result.error = closed;
  if (!inPlace && result.error == 0 && rename(temporary.c_str(), path.c_str()) != 0) {
    // A file mounted over its name (a container's bind mount) cannot be renamed over.
    inPlace = old && errno == EBUSY;
    result.error = inPlace ? 0 : errno;
  }
  if (inPlace || result.error != 0) {
    unlink(temporary.c_str());
    return result;
  }
  // The rename lasts through a crash of the machine only once the folder is synced. The new
  // bytes are in place whatever this gives, so a failure here is no failure of the write.
  const int folder = open(FolderOf(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (folder >= 0) {
    fsync(folder);
    close(folder);
  }
  return result;
}

bool IsReadOnly(const std::string& path, const struct stat& st) {
  if ((st.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0) return true;
  return faccessat(AT_FDCWD, path.c_str(), W_OK, AT_EACCESS) != 0 && errno == EACCES;
}

}  // namespace

int WriteAll(int fd, std::string_view bytes) {
  for (size_t done = 0; done < bytes.size();) {
    const ssize_t n = write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      return errno;
    }
    done += static_cast<size_t>(n);
  }
  return 0;
}

bool IsReadOnlyFile(const std::string& path) {
  struct stat st;
  return stat(path.c_str(), &st) == 0 && !S_ISDIR(st.st_mode) && IsReadOnly(path, st);
}

WriteResult WriteFileSafely(const std::string& path, std::string_view bytes, const WriteOptions& options) {
  WriteResult result;
  if (path.empty()) {
    result.error = ENOENT;
    return result;
  }
  std::string target = path;
  result.error = FollowLinks(target);
  if (result.error != 0) return result;

  struct stat st;
  bool inPlace = false;
  if (stat(target.c_str(), &st) != 0) {
    if (errno != ENOENT) {
      result.error = errno;
    } else if (!target.empty() && target.back() == '/') {
      result.error = EISDIR;  // a folder's name: nothing to make a file of
    } else {
      result = ReplaceByRename(target, nullptr, bytes, options.newFileMode, inPlace);
    }
    return result;
  }
  if (S_ISDIR(st.st_mode)) {
    result.error = EISDIR;
    return result;
  }
  if (!options.writeReadOnly && IsReadOnly(target, st)) {
    result.readOnly = true;
    return result;
  }
  if (!S_ISREG(st.st_mode)) return WriteSpecial(target, bytes);
  if (st.st_nlink > 1) return WriteInPlace(target, bytes);
  result = ReplaceByRename(target, &st, bytes, options.newFileMode, inPlace);
  return inPlace ? WriteInPlace(target, bytes) : result;
}

}  // namespace zephtal
