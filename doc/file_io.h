// Whole-file reads and writes, the one way the program touches a file's bytes. A write goes to a
// temporary file beside the target and is renamed into place only once complete, so a failed or
// interrupted save never leaves a cut file or destroys the one that was there.
#pragma once

#include <QByteArray>
#include <QString>

namespace zephtal {

struct FileBytes {
  QByteArray bytes;
  QString error;  // the system's reason, empty on success
  bool ok() const { return error.isEmpty(); }
};

FileBytes ReadWholeFile(const QString& path);
// Returns the system's reason when the file could not be replaced, else an empty string.
QString WriteWholeFile(const QString& path, const QByteArray& bytes);

}  // namespace zephtal
