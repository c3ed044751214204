// The safe writer over everything that can stand at a name. Each row sets up what stands there,
// writes a new page over it, and states what the name holds afterwards: its bytes, its mode, what
// kind of thing it is, whether the old file was written in place or replaced, and that its owner,
// group and links are those it had. Every row also checks that no temporary file is left.
//
// The tests run as root here, and root may write what its mode forbids: rows about what an
// ordinary user may not do run the write in a child process that has become user 65534. Rows
// about a full filesystem mount a small tmpfs in a mount namespace of the test's own, and are
// skipped (saying why) where that is not allowed.
#include <dirent.h>
#include <fcntl.h>
#include <grp.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cctype>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <set>
#include <string>

#include "file_size_limit.h"
#include "safe_write.h"

using zephtal::WriteFileSafely;
using zephtal::WriteOptions;
using zephtal::WriteResult;

namespace {

const std::string kOld = "old page\r\n";
// Longer than a memory page, so that on a full tmpfs even a write in place needs a new block.
const std::string kNew = "<HTML>" + std::string(10000, 'n') + "</HTML>\r\n";
constexpr uid_t kOtherUser = 65534;  // nobody
constexpr mode_t kUmask = 022;
constexpr rlim_t kSizeLimit = 16;  // smaller than the new page, larger than the old one

enum class Kind { Nothing, File, Symlink, Fifo, Folder, CharDevice };
enum class Inode { Any, Kept, New };  // Kept: the old file took the bytes (in place) or none
enum class Writer { Self, User };     // User: not root (root becomes user 65534 for the write)
enum class Full { No, SizeLimit, Filesystem };

// Where a row writes: its own folder, the name it writes, and the file that holds the
// bytes, which differs from the name when the name is a link.
struct Place {
  std::string dir;
  std::string name;
  std::string holder;
  int reader = -1;  // a FIFO's reading end, opened before the write
  uid_t writer = 0;
};

struct Expect {
  int error;                 // the errno, or 0
  bool readOnly;             // refused as read-only
  const std::string* bytes;  // what the holder has afterwards; nullptr: it does not exist
  mode_t mode;               // the holder's mode afterwards (regular files only)
  Kind kind;                 // what the name is afterwards
  Inode inode;
};

struct Row {
  const char* name;
  std::function<void(Place&)> setup;
  Expect expect;
  bool force = false;
  Writer writer = Writer::Self;
  bool needsRoot = false;  // the setup gives a file to another user
  Full full = Full::No;
  int times = 1;
};

void MakeFile(const std::string& path, mode_t mode, uid_t owner = geteuid(), gid_t group = getegid()) {
  const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  ASSERT_GE(fd, 0) << path << ": " << std::strerror(errno);
  ASSERT_EQ(write(fd, kOld.data(), kOld.size()), static_cast<ssize_t>(kOld.size()));
  ASSERT_EQ(fchown(fd, owner, group), 0);
  ASSERT_EQ(fchmod(fd, mode), 0);
  close(fd);
}

std::string ReadFrom(int fd) {
  std::string bytes;
  char buffer[4096];
  for (ssize_t n; (n = read(fd, buffer, sizeof buffer)) > 0;) bytes.append(buffer, static_cast<size_t>(n));
  return bytes;
}

std::string Read(const std::string& path) {
  const int fd = open(path.c_str(), O_RDONLY);
  if (fd < 0) return "<cannot read: " + std::string(std::strerror(errno)) + ">";
  const std::string bytes = ReadFrom(fd);
  close(fd);
  return bytes;
}

std::set<std::string> Entries(const std::string& dir) {
  std::set<std::string> names;
  if (DIR* d = opendir(dir.c_str())) {
    while (dirent* e = readdir(d)) {
      if (std::strcmp(e->d_name, ".") != 0 && std::strcmp(e->d_name, "..") != 0) names.insert(e->d_name);
    }
    closedir(d);
  }
  return names;
}

Kind KindOf(const std::string& path) {
  struct stat st;
  if (lstat(path.c_str(), &st) != 0) return Kind::Nothing;
  if (S_ISLNK(st.st_mode)) return Kind::Symlink;
  if (S_ISFIFO(st.st_mode)) return Kind::Fifo;
  if (S_ISDIR(st.st_mode)) return Kind::Folder;
  if (S_ISCHR(st.st_mode)) return Kind::CharDevice;
  return Kind::File;
}

std::string BaseName(const std::string& path) { return path.substr(path.rfind('/') + 1); }

// The setups.

std::function<void(Place&)> Nothing() {
  return [](Place&) {};
}

std::function<void(Place&)> File(mode_t mode) {
  return [mode](Place& p) { MakeFile(p.name, mode); };
}

// A file of the writer's own in a folder it may not write.
std::function<void(Place&)> FileInReadOnlyFolder() {
  return [](Place& p) {
    MakeFile(p.name, 0644, p.writer, p.writer == kOtherUser ? kOtherUser : getegid());
    ASSERT_EQ(chmod(p.dir.c_str(), 0555), 0);
  };
}

std::function<void(Place&)> FileOf(uid_t owner, mode_t mode, mode_t folderMode) {
  return [=](Place& p) {
    MakeFile(p.name, mode, owner, owner);
    ASSERT_EQ(chmod(p.dir.c_str(), folderMode), 0);
  };
}

std::function<void(Place&)> LinkTo(const char* linkText, const char* holder, bool makeHolder) {
  return [=](Place& p) {
    p.holder = p.dir + "/" + holder;
    if (makeHolder) MakeFile(p.holder, 0600);
    ASSERT_EQ(symlink(linkText, p.name.c_str()), 0);
  };
}

// name -> sub/next (relative to the name's folder) -> ../real.htm (relative to sub).
std::function<void(Place&)> LinkToALink() {
  return [](Place& p) {
    ASSERT_EQ(mkdir((p.dir + "/sub").c_str(), 0755), 0);
    p.holder = p.dir + "/real.htm";
    MakeFile(p.holder, 0640);
    ASSERT_EQ(symlink("../real.htm", (p.dir + "/sub/next").c_str()), 0);
    ASSERT_EQ(symlink("sub/next", p.name.c_str()), 0);
  };
}

std::function<void(Place&)> HardLinked() {
  return [](Place& p) {
    MakeFile(p.name, 0644);
    ASSERT_EQ(link(p.name.c_str(), (p.dir + "/other.htm").c_str()), 0);
  };
}

std::function<void(Place&)> Fifo(bool withReader) {
  return [withReader](Place& p) {
    ASSERT_EQ(mkfifo(p.name.c_str(), 0644), 0);
    if (withReader) p.reader = open(p.name.c_str(), O_RDONLY | O_NONBLOCK);
  };
}

std::function<void(Place&)> Folder() {
  return [](Place& p) { ASSERT_EQ(mkdir(p.name.c_str(), 0755), 0); };
}

// A device node of the row's own, so that a writer gone wrong replaces no device of the machine.
std::function<void(Place&)> Device(unsigned major, unsigned minor) {
  return [=](Place& p) {
    if (mknod(p.name.c_str(), S_IFCHR | 0666, makedev(major, minor)) != 0)
      GTEST_SKIP() << "cannot make a device node here: " << std::strerror(errno);
    const int fd = open(p.name.c_str(), O_WRONLY);  // a folder mounted nodev makes nodes that never open
    if (fd < 0) GTEST_SKIP() << "cannot open a device node here: " << std::strerror(errno);
    close(fd);
  };
}

std::function<void(Place&)> Named(std::string name) {
  return [name](Place& p) { p.name = p.holder = p.dir + "/" + name; };
}

const Row kRows[] = {
    {"missing", Nothing(), {0, false, &kNew, 0666 & ~kUmask, Kind::File, Inode::Any}},
    {"regular 0644", File(0644), {0, false, &kNew, 0644, Kind::File, Inode::New}},
    {"private 0600 stays private", File(0600), {0, false, &kNew, 0600, Kind::File, Inode::New}},
    {"read-only 0444 is refused", File(0444), {0, true, &kOld, 0444, Kind::File, Inode::Kept}},
    {"read-only 0444 written when allowed", File(0444), {0, false, &kNew, 0444, Kind::File, Inode::New}, true},
    {"symlink: the file it points at", LinkTo("real.htm", "real.htm", true),
     {0, false, &kNew, 0600, Kind::Symlink, Inode::New}},
    {"dangling symlink: the file is made where it points", LinkTo("real.htm", "real.htm", false),
     {0, false, &kNew, 0666 & ~kUmask, Kind::Symlink, Inode::Any}},
    {"symlink to a symlink in another folder", LinkToALink(), {0, false, &kNew, 0640, Kind::Symlink, Inode::New}},
    {"hard link: written in place", HardLinked(), {0, false, &kNew, 0644, Kind::File, Inode::Kept}},
    {"FIFO with a reader: written, not replaced", Fifo(true), {0, false, &kNew, 0, Kind::Fifo, Inode::Any}},
    {"FIFO without a reader: an error at once", Fifo(false), {ENXIO, false, nullptr, 0, Kind::Fifo, Inode::Any}},
    {"folder: refused", Folder(), {EISDIR, false, nullptr, 0, Kind::Folder, Inode::Any}},
    {"folder name of nothing: refused", Named("new/"), {EISDIR, false, nullptr, 0, Kind::Nothing, Inode::Any}},
    {"missing folder", Named("none/page.htm"), {ENOENT, false, nullptr, 0, Kind::Nothing, Inode::Any}},
    {"the null device stays a device", Device(1, 3), {0, false, nullptr, 0, Kind::CharDevice, Inode::Any}},
    {"the full device stays a device", Device(1, 7), {ENOSPC, false, nullptr, 0, Kind::CharDevice, Inode::Any}},
    {"writable file in a read-only folder: written in place", FileInReadOnlyFolder(),
     {0, false, &kNew, 0644, Kind::File, Inode::Kept}, false, Writer::User},
    {"someone else's file: the owner is kept by writing in place", FileOf(0, 0666, 0777),
     {0, false, &kNew, 0666, Kind::File, Inode::Kept}, false, Writer::User, true},
    {"someone else's read-only file, folder writable: refused", FileOf(0, 0644, 0777),
     {0, true, &kOld, 0644, Kind::File, Inode::Kept}, false, Writer::User, true},
    {"another user's file written by root keeps its owner", FileOf(kOtherUser, 0640, 0755),
     {0, false, &kNew, 0640, Kind::File, Inode::New}, false, Writer::Self, true},
    {"255-byte name written twice", Named(std::string(251, 'n') + ".htm"),
     {0, false, &kNew, 0666 & ~kUmask, Kind::File, Inode::Any}, false, Writer::Self, false, Full::No, 2},
    {"file size limit: the old file stays", File(0644), {EFBIG, false, &kOld, 0644, Kind::File, Inode::Kept},
     false, Writer::Self, false, Full::SizeLimit},
    {"file size limit, hard link: the old bytes are put back", HardLinked(),
     {EFBIG, false, &kOld, 0644, Kind::File, Inode::Kept}, false, Writer::Self, false, Full::SizeLimit},
    {"full filesystem: the old file stays", File(0644), {ENOSPC, false, &kOld, 0644, Kind::File, Inode::Kept},
     false, Writer::Self, false, Full::Filesystem},
    {"full filesystem, hard link: the old bytes are put back", HardLinked(),
     {ENOSPC, false, &kOld, 0644, Kind::File, Inode::Kept}, false, Writer::Self, false, Full::Filesystem},
    {"full filesystem, nothing there: nothing is left", Nothing(),
     {ENOSPC, false, nullptr, 0, Kind::Nothing, Inode::Any}, false, Writer::Self, false, Full::Filesystem},
};

// The write as user 65534 in a child process, which hands the result back through a pipe.
WriteResult WriteAsAnotherUser(const std::string& path, const WriteOptions& options) {
  int channel[2];
  if (pipe(channel) != 0) return {errno, false, false};
  const pid_t child = fork();
  if (child == 0) {
    WriteResult result{EPERM, false, false};
    if (setgroups(0, nullptr) == 0 && setgid(kOtherUser) == 0 && setuid(kOtherUser) == 0)
      result = WriteFileSafely(path, kNew, options);
    const ssize_t sent = write(channel[1], &result, sizeof result);
    _exit(sent == sizeof result ? 0 : 1);
  }
  close(channel[1]);
  WriteResult result{ECHILD, false, false};
  if (read(channel[0], &result, sizeof result) != sizeof result) result = {ECHILD, false, false};
  close(channel[0]);
  waitpid(child, nullptr, 0);
  return result;
}

// A mount namespace of this process's own, so that a tmpfs mounted in it is seen by no one else
// and goes with the process. Empty when it could be made, else why not.
std::string OwnMountNamespace() {
  static const std::string refusal = [] {
    if (unshare(CLONE_NEWNS) != 0) return "unshare(CLONE_NEWNS): " + std::string(std::strerror(errno));
    if (mount("none", "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0)
      return "making / private: " + std::string(std::strerror(errno));
    return std::string();
  }();
  return refusal;
}

void FillFilesystem(const std::string& dir) {
  const int fd = open((dir + "/filler").c_str(), O_WRONLY | O_CREAT, 0600);
  ASSERT_GE(fd, 0);
  const std::string chunk(65536, 'f');
  while (write(fd, chunk.data(), chunk.size()) > 0) {
  }
  ASSERT_EQ(errno, ENOSPC);
  close(fd);
}

class SafeWrite : public testing::TestWithParam<Row> {
 protected:
  void SetUp() override {
    oldUmask_ = umask(kUmask);
    char pattern[] = "/tmp/safe_write-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    root_ = pattern;
    ASSERT_EQ(chmod(root_.c_str(), 0755), 0);  // another user must reach the row's folder
  }
  void TearDown() override {
    if (mounted_) umount2(place_.dir.c_str(), MNT_DETACH);
    if (place_.reader >= 0) close(place_.reader);
    const std::string remove = "chmod -R u+w '" + root_ + "' && rm -rf '" + root_ + "'";
    EXPECT_EQ(std::system(remove.c_str()), 0);
    umask(oldUmask_);
  }

  std::string root_;
  Place place_;
  bool mounted_ = false;
  mode_t oldUmask_ = 0;
};

TEST_P(SafeWrite, LeavesTheNameAsItShould) {
  const Row& row = GetParam();
  const bool root = geteuid() == 0;
  if (row.needsRoot && !root) GTEST_SKIP() << "only root can give a file to another user";
  const bool asAnotherUser = row.writer == Writer::User && root;

  place_.dir = root_ + "/folder";
  ASSERT_EQ(mkdir(place_.dir.c_str(), 0755), 0);
  if (row.full == Full::Filesystem) {
    const std::string refusal = OwnMountNamespace();
    if (!refusal.empty()) GTEST_SKIP() << "cannot make a full filesystem here: " << refusal;
    ASSERT_EQ(mount("tmpfs", place_.dir.c_str(), "tmpfs", 0, "size=256k,mode=0755"), 0) << std::strerror(errno);
    mounted_ = true;
  }
  place_.name = place_.holder = place_.dir + "/page.htm";
  place_.writer = asAnotherUser ? kOtherUser : geteuid();
  row.setup(place_);
  if (HasFatalFailure() || IsSkipped()) return;
  if (row.full == Full::Filesystem) FillFilesystem(place_.dir);
  struct stat before {};
  const bool existed = stat(place_.holder.c_str(), &before) == 0;
  const std::set<std::string> entriesBefore = Entries(place_.dir);

  WriteOptions options;
  options.writeReadOnly = row.force;
  WriteResult result;
  for (int i = 0; i < row.times; ++i) {
    if (asAnotherUser) {
      result = WriteAsAnotherUser(place_.name, options);
    } else if (row.full == Full::SizeLimit) {
      FileSizeLimit limit(kSizeLimit);
      result = WriteFileSafely(place_.name, kNew, options);
    } else {
      result = WriteFileSafely(place_.name, kNew, options);
    }
    ASSERT_EQ(result.error, row.expect.error) << std::strerror(result.error) << " on write " << i + 1;
  }

  const Expect& expect = row.expect;
  EXPECT_EQ(result.readOnly, expect.readOnly);
  EXPECT_FALSE(result.oldBytesLost);
  EXPECT_EQ(KindOf(place_.name), expect.kind);
  struct stat after {};
  const bool exists = stat(place_.holder.c_str(), &after) == 0;
  if (place_.reader >= 0) {
    EXPECT_EQ(ReadFrom(place_.reader), *expect.bytes);
  } else if (expect.bytes) {
    ASSERT_TRUE(exists);
    EXPECT_EQ(Read(place_.holder), *expect.bytes);
    EXPECT_EQ(after.st_mode & 07777, expect.mode) << std::oct << (after.st_mode & 07777);
  } else if (expect.kind == Kind::Nothing) {
    EXPECT_FALSE(exists);
  }
  if (existed) {
    EXPECT_EQ(after.st_uid, before.st_uid);
    EXPECT_EQ(after.st_gid, before.st_gid);
    EXPECT_EQ(after.st_nlink, before.st_nlink);
    if (expect.inode == Inode::Kept) {
      EXPECT_EQ(after.st_ino, before.st_ino);
    }
    if (expect.inode == Inode::New) {
      EXPECT_NE(after.st_ino, before.st_ino);
    }
  } else if (exists) {
    EXPECT_EQ(after.st_uid, place_.writer);
  }
  if (existed && expect.kind == Kind::File && before.st_nlink > 1) {
    EXPECT_EQ(Read(place_.dir + "/other.htm"), Read(place_.holder));  // the other name sees the same bytes
  }

  for (const std::string& entry : Entries(place_.dir)) {
    if (entry == BaseName(place_.holder)) continue;
    EXPECT_TRUE(entriesBefore.count(entry)) << "left behind: " << entry;
  }
}

void PrintTo(const Row& row, std::ostream* out) { *out << row.name; }

std::string RowName(const testing::TestParamInfo<Row>& info) {
  std::string name = std::to_string(info.index) + "_";
  for (const char* c = info.param.name; *c; ++c) name += std::isalnum(static_cast<unsigned char>(*c)) ? *c : '_';
  return name;
}

INSTANTIATE_TEST_SUITE_P(EverythingThatCanStandAtAName, SafeWrite, testing::ValuesIn(kRows), RowName);

TEST(IsReadOnlyFile, AskedOfWhatTheNameLeadsTo) {
  char pattern[] = "/tmp/safe_write-XXXXXX";
  ASSERT_NE(mkdtemp(pattern), nullptr);
  const std::string dir = pattern;
  MakeFile(dir + "/ro", 0444);
  MakeFile(dir + "/rw", 0644);
  ASSERT_EQ(symlink("ro", (dir + "/link").c_str()), 0);
  EXPECT_TRUE(zephtal::IsReadOnlyFile(dir + "/ro"));
  EXPECT_TRUE(zephtal::IsReadOnlyFile(dir + "/link"));
  EXPECT_FALSE(zephtal::IsReadOnlyFile(dir + "/rw"));
  EXPECT_FALSE(zephtal::IsReadOnlyFile(dir + "/missing"));
  EXPECT_FALSE(zephtal::IsReadOnlyFile(dir));
  EXPECT_EQ(std::system(("rm -rf '" + dir + "'").c_str()), 0);
}

}  // namespace
