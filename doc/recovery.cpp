// Recovery files and the locks that tell a living run's file from a dead run's. QLockFile decides
// whether a lock's owner is gone (its process has ended, or the machine has restarted since);
// its age never counts, as a run keeps its lock for as long as the window is open.
#include "recovery.h"

#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QLockFile>
#include <cerrno>

#include "file_io.h"

namespace zephtal {

namespace {

const QByteArray kFirstLine = QByteArrayLiteral("ZEPHTAL recovery 1");
const QString kSuffix = QStringLiteral(".recovery");
// Far more than a recovery file of the longest text the editor holds.
constexpr qint64 kMaxRecoveryFileBytes = 16 * 1024 * 1024;

// The texts are the user's own: the folder must be theirs alone. Anyone else who can write it
// could plant a text for the next start to offer, or read what it keeps. Returns why the folder
// cannot be used, or an empty string.
QString MakeOwnFolder(const QString& folder) {
  QDir().mkpath(QFileInfo(folder).path());
  const QByteArray name = QFile::encodeName(folder);
  mkdir(name.constData(), S_IRWXU);
  struct stat st;
  if (stat(name.constData(), &st) != 0) return SystemReason(errno);
  if (!S_ISDIR(st.st_mode)) return QStringLiteral("フォルダーではありません");
  if (st.st_uid != geteuid()) return QStringLiteral("ほかのユーザーのフォルダーです");
  if ((st.st_mode & (S_IWGRP | S_IWOTH)) != 0) return QStringLiteral("ほかのユーザーも書き込めます");
  // Readable by others only, as an older run may have left it: it is ours to close.
  if ((st.st_mode & 07777) != S_IRWXU && chmod(name.constData(), S_IRWXU) != 0) return SystemReason(errno);
  return {};
}

// A name may hold any character but "/"; only what would break the line format is escaped.
QByteArray EscapeLine(const QString& value) {
  QByteArray bytes = value.toUtf8();
  bytes.replace("%", "%25").replace("\r", "%0D").replace("\n", "%0A");
  return bytes;
}

QString UnescapeLine(const QByteArray& bytes) {
  return QString::fromUtf8(QByteArray::fromPercentEncoding(bytes));
}

std::optional<TextEncoding> EncodingNamed(const QByteArray& name) {
  for (const auto encoding : {TextEncoding::ShiftJis, TextEncoding::Utf8}) {
    if (name == EncodingName(encoding).toUtf8()) return encoding;
  }
  return std::nullopt;
}

std::optional<bool> Flag(const QByteArray& value) {
  if (value == "0" || value == "1") return value == "1";
  return std::nullopt;
}

}  // namespace

QByteArray RecoveryFileBytes(const RecoveredDocument& document) {
  const DocumentFormat& format = document.format;
  return kFirstLine + "\nname=" + EscapeLine(document.name) +
         "\nencoding=" + EncodingName(format.encoding).toUtf8() +
         "\nbom=" + (format.byteOrderMark ? "1" : "0") + "\ncrlf=" + (format.crlf ? "1" : "0") + "\n\n" +
         document.text.toUtf8();
}

std::optional<RecoveredDocument> ParseRecoveryFile(const QByteArray& bytes) {
  const qsizetype headerEnd = bytes.indexOf("\n\n");
  if (headerEnd < 0) return std::nullopt;
  const QList<QByteArray> lines = bytes.left(headerEnd).split('\n');
  if (lines.first() != kFirstLine) return std::nullopt;
  QMap<QByteArray, QByteArray> fields;
  for (const QByteArray& line : lines.mid(1)) {
    const qsizetype equals = line.indexOf('=');
    if (equals < 0) return std::nullopt;
    fields.insert(line.left(equals), line.mid(equals + 1));
  }
  const auto encoding = EncodingNamed(fields.value("encoding"));
  const auto byteOrderMark = Flag(fields.value("bom"));
  const auto crlf = Flag(fields.value("crlf"));
  if (!fields.contains("name") || !encoding || !byteOrderMark || !crlf) return std::nullopt;
  RecoveredDocument document;
  document.name = UnescapeLine(fields.value("name"));
  document.format = {*encoding, *byteOrderMark, *crlf};
  document.text = QString::fromUtf8(bytes.mid(headerEnd + 2));
  return document;
}

QString Recovery::DefaultFolder() {
  QString state = qEnvironmentVariable("XDG_STATE_HOME");
  if (state.isEmpty() || QDir::isRelativePath(state))
    state = QDir::homePath() + QStringLiteral("/.local/state");
  return state + QStringLiteral("/zephtal");
}

Recovery::Recovery(const QString& folder, qint64 id)
    : folder_(QDir(folder).absolutePath()), baseName_(QString::number(id)) {
  folderRefusal_ = MakeOwnFolder(folder_);
  if (!folderRefusal_.isEmpty()) {
    qWarning("zephtal: 復元用のフォルダー %s は使いません（%s）。未保存の変更の控えは作られず、前回の控えも読みません。",
             qUtf8Printable(folder_), qUtf8Printable(folderRefusal_));
    return;
  }
  TakeOwnLock();
  RemoveDeadLocks();
  // A file under this run's name can only be an earlier run's that had the same process id: it
  // moves aside, out of reach of this run's saves, and is offered at the next start.
  if (QFile::exists(FilePath())) {
    QFile::rename(FilePath(), QStringLiteral("%1/%2-%3%4")
                                  .arg(folder_, baseName_)
                                  .arg(QDateTime::currentMSecsSinceEpoch())
                                  .arg(kSuffix));
  }
}

Recovery::~Recovery() = default;

QString Recovery::FilePath() const { return folder_ + u'/' + baseName_ + kSuffix; }

QString Recovery::LockPathOf(const QString& recoveryPath) const {
  return recoveryPath.chopped(kSuffix.size()) + QStringLiteral(".lock");
}

// A lock under this run's name that this run does not hold, and whose owner has this run's
// process id, was left by a dead run: QLockFile would take it for this one and never let go.
void Recovery::TakeOwnLock() {
  ownLock_ = std::make_unique<QLockFile>(LockPathOf(FilePath()));
  ownLock_->setStaleLockTime(0);
  if (ownLock_->tryLock(0)) return;
  qint64 owner = 0;
  if (ownLock_->getLockInfo(&owner, nullptr, nullptr) && owner == QCoreApplication::applicationPid() &&
      ownLock_->removeStaleLockFile()) {
    ownLock_->tryLock(0);
  }
}

// Every run leaves a lock when it dies, with or without a text; those without one would pile up.
void Recovery::RemoveDeadLocks() {
  const QFileInfoList locks = QDir(folder_).entryInfoList({QStringLiteral("*.lock")}, QDir::Files);
  for (const QFileInfo& file : locks) {
    if (QFile::exists(file.absolutePath() + u'/' + file.completeBaseName() + kSuffix)) continue;
    QLockFile lock(file.absoluteFilePath());
    lock.setStaleLockTime(0);
    lock.tryLock(0);  // takes a dead run's lock, and lets it go with the file
  }
}

QString Recovery::Save(const RecoveredDocument& document) {
  if (!folderRefusal_.isEmpty()) return QStringLiteral("フォルダー %1 は使えません（%2）").arg(folder_, folderRefusal_);
  return WriteWholeFile(FilePath(), RecoveryFileBytes(document), {false, S_IRUSR | S_IWUSR});
}

void Recovery::Remove() {
  if (folderRefusal_.isEmpty()) QFile::remove(FilePath());
}

QVector<LeftDocument> Recovery::ClaimLeftDocuments() {
  QVector<LeftDocument> left;
  if (!folderRefusal_.isEmpty()) return left;
  const QFileInfoList files =
      QDir(folder_).entryInfoList({QStringLiteral("*") + kSuffix}, QDir::Files, QDir::Time);
  for (const QFileInfo& file : files) {
    const QString path = file.absoluteFilePath();
    if (path == FilePath() || claims_.contains(path)) continue;
    auto lock = std::make_shared<QLockFile>(LockPathOf(path));
    lock->setStaleLockTime(0);
    if (!lock->tryLock(0)) continue;  // its run is still going, or another start claimed it
    const FileBytes bytes = ReadWholeFile(path, kMaxRecoveryFileBytes);
    const std::optional<RecoveredDocument> document =
        bytes.ok() ? ParseRecoveryFile(bytes.bytes) : std::nullopt;
    if (!document) continue;
    claims_.insert(path, lock);
    left.push_back({path, file.lastModified(), *document});
  }
  return left;
}

void Recovery::Discard(const QString& path) {
  if (!claims_.contains(path)) return;
  QFile::remove(path);
  claims_.remove(path);
}

void Recovery::ReleaseClaims() { claims_.clear(); }

}  // namespace zephtal
