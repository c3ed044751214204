// The one way the program writes a file: the editor's documents, the result window's pages, the
// recovery files and zephtal-convert's -o all come here. Plain C++ and POSIX, no Qt, so that the
// command line needs nothing more than the engine and this.
//
// Whatever stands at the name keeps what makes it what it is:
// - nothing there, or a regular file: the bytes go to a temporary file with a short name in the
//   same folder, are synced, and the temporary file is renamed over the name; the old file's mode,
//   owner and group carry over;
// - a file with other hard links, a file whose owner or group the process cannot give to a new
//   file, or a file in a folder the process cannot write: the file is written in place, its old
//   bytes kept in memory and put back if the write fails;
// - a symbolic link: the file it points at is written by these rules and the link stays a link;
// - a device, FIFO or socket: written in place, never renamed over nor created beside; a FIFO
//   without a reader is an error at once, not a wait;
// - a folder: refused;
// - a read-only file: refused unless the caller allows it (having asked the user, or --force).
// No temporary file outlives a call.
#pragma once

#include <sys/types.h>

#include <string>
#include <string_view>

namespace zephtal {

struct WriteOptions {
  bool writeReadOnly = false;
  // A file that did not exist is made with this mode, less the umask.
  mode_t newFileMode = 0666;
};

struct WriteResult {
  int error = 0;               // the system's errno when the write failed
  bool readOnly = false;       // refused: the file is read-only and the options did not allow it
  bool oldBytesLost = false;   // a failed write in place could not put the old bytes back
  bool ok() const { return error == 0 && !readOnly; }
};

// True when a file (after symbolic links) stands at path that the process should not write
// without being told to: its mode gives no one write permission, or it denies the process.
// root is denied nothing, so only the first counts for root.
bool IsReadOnlyFile(const std::string& path);

WriteResult WriteFileSafely(const std::string& path, std::string_view bytes, const WriteOptions& options = {});

// Writes all of bytes to an open descriptor, through short writes and interruptions. Returns 0,
// or the errno of the write that failed.
int WriteAll(int fd, std::string_view bytes);

}  // namespace zephtal
