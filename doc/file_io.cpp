// Whole-file reads and writes over QFile and QSaveFile.
#include "file_io.h"

#include <QFile>
#include <QSaveFile>

namespace zephtal {

FileBytes ReadWholeFile(const QString& path) {
  FileBytes result;
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) {
    result.error = file.errorString();
    return result;
  }
  result.bytes = file.readAll();
  if (file.error() != QFileDevice::NoError) {
    result.error = file.errorString();
    result.bytes.clear();
  }
  return result;
}

// Unbuffered, so that a short write (a full disk) shows in write()'s result: through Qt's buffer
// it is lost in the final flush and commit() would put a cut file in place. Qt reports a short
// write without a reason; writing the rest then fails with the system's own.
QString WriteWholeFile(const QString& path, const QByteArray& bytes) {
  QSaveFile file(path);
  if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered)) return file.errorString();
  for (qint64 done = 0; done < bytes.size();) {
    const qint64 written = file.write(bytes.constData() + done, bytes.size() - done);
    if (written <= 0) {
      const QString reason = file.errorString();
      file.cancelWriting();
      return reason;
    }
    done += written;
  }
  if (!file.commit()) return file.errorString();
  return {};
}

}  // namespace zephtal
