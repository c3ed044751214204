// Whole-file reads with a bound, and writes through the safe writer.
#include "file_io.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QFile>
#include <cerrno>

#include "system_error.h"

namespace zephtal {
namespace {

// Reads a regular file whole within a limit, and hands writes to WriteFileSafely, putting failures
// into words for the user. ReadWholeFile checks the path, opens it and checks the open descriptor
// again before ReadUpTo fills the result. A refused or failed read leaves no bytes in the result,
// only tooBig or an error.
QString NotARegularFile(mode_t mode) {
  QString kind = QStringLiteral("デバイス");
  if (S_ISDIR(mode)) kind = QStringLiteral("フォルダー");
  if (S_ISFIFO(mode)) kind = QStringLiteral("名前付きパイプ（FIFO）");
  if (S_ISSOCK(mode)) kind = QStringLiteral("ソケット");
  return QStringLiteral("%1です。開けるのは通常のファイルだけです。").arg(kind);
}

// Reads up to limit bytes, and one more to tell that there are more.
void ReadUpTo(int fd, qint64 limit, FileBytes& result) {
  result.bytes.resize(limit + 1);
  qint64 got = 0;
  // read may return fewer bytes than asked for, so only 0 means the end. With limit 10 the buffer
  // holds 11 bytes: an 11th byte makes got 11 and the file too big.
  while (got <= limit) {
    const ssize_t n = read(fd, result.bytes.data() + got, static_cast<size_t>(limit + 1 - got));
    if (n == 0) break;
    if (n < 0) {
      // A signal came before any byte was read; the same read is tried again.
      if (errno == EINTR) continue;
      result.error = SystemReason(errno);
      result.bytes.clear();
      return;
    }
    got += n;
  }
  result.tooBig = got > limit;
  result.bytes.resize(result.tooBig ? 0 : got);
}

}  // namespace

QString SystemReason(int error) { return SystemErrorText(error); }

FileBytes ReadWholeFile(const QString& path, qint64 maxBytes) {
  FileBytes result;
  const QByteArray name = QFile::encodeName(path);
  struct stat st;
  if (stat(name.constData(), &st) != 0) {
    result.error = SystemReason(errno);
    return result;
  }
  if (!S_ISREG(st.st_mode)) {
    result.error = NotARegularFile(st.st_mode);
    return result;
  }
  // Spares opening a file already known to be too big. It may still grow afterwards, so ReadUpTo
  // keeps to the limit itself.
  if (st.st_size > maxBytes) {
    result.tooBig = true;
    return result;
  }
  // Should a FIFO take the file's place after the look above, its open does not wait either.
  const int fd = open(name.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
  if (fd < 0) {
    result.error = SystemReason(errno);
    return result;
  }
  // The path may lead to another file by now, so the type is checked on what was really opened.
  if (fstat(fd, &st) != 0) {
    result.error = SystemReason(errno);
  } else if (!S_ISREG(st.st_mode)) {
    result.error = NotARegularFile(st.st_mode);
  } else {
    ReadUpTo(fd, maxBytes, result);
  }
  close(fd);
  return result;
}

bool IsReadOnlyFile(const QString& path) { return IsReadOnlyFile(QFile::encodeName(path).toStdString()); }

QString WriteWholeFile(const QString& path, const QByteArray& bytes, const WriteOptions& options) {
  const WriteResult written = WriteFileSafely(QFile::encodeName(path).toStdString(),
                                              std::string_view(bytes.constData(), bytes.size()), options);
  if (written.ok()) return {};
  if (written.readOnly) return QStringLiteral("読み取り専用のファイルです。");
  QString reason = SystemReason(written.error);
  // Added to the reason, since the user must know that the old content is gone as well.
  if (written.oldBytesLost) reason += QStringLiteral("\n元の内容に戻すこともできませんでした。");
  return reason;
}

}  // namespace zephtal
