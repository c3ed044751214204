// Crash recovery files. While the document has unsaved changes, the editor keeps a copy of its
// text, name and encoding in a file of this run's own in the user's state folder, never beside
// the document; a run that ends without closing its window (a crash, a killed process, a lost
// session) leaves that file behind for the next start to offer back. Each run names its file by
// its process id and holds a lock file beside it as long as it lives, so a starting run offers
// only files whose run is gone, and two running copies never write the same file. The folder
// must be the user's own and closed to everyone else (0700), the files 0600; a folder that someone
// else owns or may write is neither read nor written, with a warning on standard error.
#pragma once

#include <QCoreApplication>
#include <QDateTime>
#include <QMap>
#include <QString>
#include <QVector>
#include <memory>
#include <optional>

#include "document.h"

class QLockFile;

namespace zephtal {

// A pause this long after the last edit writes the recovery file.
constexpr int kRecoveryDelayMs = 3000;

struct RecoveredDocument {
  QString name;  // the document's name, as the caption shows it
  zephtal::DocumentFormat format;
  QString text;  // LF line ends
};

// The file's bytes: a first line naming the format, "key=value" lines, an empty line, then the
// text as it was, all UTF-8, so that the text can be read back by hand if need be.
QByteArray RecoveryFileBytes(const RecoveredDocument& document);
std::optional<RecoveredDocument> ParseRecoveryFile(const QByteArray& bytes);

// A recovery file left by a run that is gone.
struct LeftDocument {
  QString path;
  QDateTime savedAt;
  RecoveredDocument document;
};

class Recovery {
 public:
  // $XDG_STATE_HOME/zephtal, or ~/.local/state/zephtal when XDG_STATE_HOME is unset or relative.
  static QString DefaultFolder();

  // id names this run's files; tests give each simulated run its own.
  explicit Recovery(const QString& folder = DefaultFolder(), qint64 id = QCoreApplication::applicationPid());
  // Releases the lock but keeps the file: only Remove deletes it, as a clean end does.
  ~Recovery();
  Recovery(const Recovery&) = delete;
  Recovery& operator=(const Recovery&) = delete;

  QString FilePath() const;
  // Replaces this run's file whole. Returns the reason it could not, or an empty string.
  QString Save(const RecoveredDocument& document);
  void Remove();

  // The readable files of runs that are gone, newest first. Each is locked by this run until it
  // is discarded or ReleaseClaims is called, so two starting copies never offer the same one.
  // Files that do not read as recovery files are left alone.
  QVector<LeftDocument> ClaimLeftDocuments();
  // Deletes a claimed file; its text is then gone for good.
  void Discard(const QString& path);
  // Leaves the remaining claimed files for a later start.
  void ReleaseClaims();

 private:
  QString LockPathOf(const QString& recoveryPath) const;
  void TakeOwnLock();
  void RemoveDeadLocks();

  QString folder_;
  QString folderRefusal_;  // why the folder is neither read nor written; empty when it is the user's own
  QString baseName_;
  std::unique_ptr<QLockFile> ownLock_;
  QMap<QString, std::shared_ptr<QLockFile>> claims_;
};

}  // namespace zephtal
