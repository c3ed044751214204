// The pictures the previews show, each file read and made ready for the screen once and kept while
// it is unchanged: a page that names one picture a thousand times, or a preview brought up to date
// after every pause in typing, reads it once. A file counts as unchanged while its size and time of
// last change stay the same.
#pragma once

#include <QCache>
#include <QFont>
#include <QImage>
#include <QPixmap>
#include <QString>
#include <QUrl>

// What a picture file was like when it was looked at; size -1 when nothing readable stands there
// (no file, a folder, a pipe).
struct PictureStamp {
  QString path;
  qint64 size = -1;
  qint64 modified = -1;  // nanoseconds since the epoch

  bool IsFile() const { return size >= 0; }
  bool operator==(const PictureStamp& other) const {
    return path == other.path && size == other.size && modified == other.modified;
  }
  bool operator!=(const PictureStamp& other) const { return !(*this == other); }
};

// Looks at the file at path (an empty path is no file). Safe on any thread.
PictureStamp StampOf(const QString& path);

// The local file a picture name refers to, relative names starting at folder; empty for anything
// that is not a local file (a web address, say), which the preview never fetches.
QString LocalPicturePath(const QUrl& name, const QString& folder);

// What the preview draws for a picture it cannot show: a small neutral box with the name.
QImage PicturePlaceholder(const QString& name, const QFont& font);

// The window thread's only: pixmaps belong to it.
class PictureCache {
 public:
  PictureCache();

  // The picture the stamp describes, read when it is new or has changed since; null when the file
  // is no picture or cannot be read.
  QPixmap Picture(const PictureStamp& stamp);
  // What a preview draws for a picture it cannot show: PicturePlaceholder, made once per name.
  QPixmap Placeholder(const QString& name, const QFont& font);
  void Clear();

 private:
  struct Entry {
    PictureStamp stamp;
    QPixmap picture;
  };
  QCache<QString, Entry> pictures_;  // by path; the cost is kilobytes of pixels
  QCache<QString, QPixmap> placeholders_;
};

// The one cache both previews share.
PictureCache& SharedPictureCache();
