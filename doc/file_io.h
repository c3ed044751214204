// Whole-file reads and writes, the one way the editor touches a file's bytes. Reads take regular
// files only, with a bound; writes go through the safe writer (safe_write.h). Failures come back
// as the reason alone, in the user's words, for the caller to put after the file's name.
#pragma once

#include <QByteArray>
#include <QString>

#include "safe_write.h"

namespace zephtal {

struct FileBytes {
  QByteArray bytes;
  QString error;        // why the file could not be read; empty on success
  bool tooBig = false;  // it holds more than the bound, of which nothing was read
  bool ok() const { return error.isEmpty() && !tooBig; }
};

// Reads a regular file of at most maxBytes. Anything else is refused before it is opened: a
// FIFO's open would wait for a writer, and a device's bytes may never end.
FileBytes ReadWholeFile(const QString& path, qint64 maxBytes);

// True when path names a file the editor asks about before writing (see safe_write.h).
bool IsReadOnlyFile(const QString& path);
// Returns the reason the file could not be written, or an empty string.
QString WriteWholeFile(const QString& path, const QByteArray& bytes, const WriteOptions& options = {});

// The system's reason for an errno value, in Japanese for the common ones (system_error.h).
QString SystemReason(int error);

}  // namespace zephtal
