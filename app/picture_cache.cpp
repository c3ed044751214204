// The previews' pictures: where a picture name leads, what stands there, and the pixmaps made of
// the files, kept while the files stay as they were.
#include "picture_cache.h"

#include <sys/stat.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFontMetrics>
#include <QImageReader>
#include <QPainter>

namespace {

// Enough for a few hundred photographs at screen size; the least recently shown go first.
constexpr int kPictureKilobytes = 256 * 1024;
constexpr int kPlaceholders = 4096;
// A long name is elided in the middle so that one odd picture cannot widen the page.
constexpr int kMaxPlaceholderTextWidth = 240;
constexpr int kPlaceholderPadding = 6;

int Kilobytes(const QPixmap& picture) {
  const qint64 bytes = qint64(picture.width()) * picture.height() * picture.depth() / 8;
  return static_cast<int>(std::min<qint64>(bytes / 1024 + 1, kPictureKilobytes));
}

}  // namespace

PictureStamp StampOf(const QString& path) {
  PictureStamp stamp;
  stamp.path = path;
  if (path.isEmpty()) return stamp;
  // To the nanosecond: a picture saved twice within a millisecond, at the same size, still counts
  // as changed.
  struct stat file;
  if (::stat(QFile::encodeName(path).constData(), &file) != 0) return stamp;
  if (!S_ISREG(file.st_mode)) return stamp;  // a FIFO named x.gif would block the reader
  stamp.size = file.st_size;
  stamp.modified = qint64(file.st_mtim.tv_sec) * 1000000000 + file.st_mtim.tv_nsec;
  return stamp;
}

QString LocalPicturePath(const QUrl& name, const QString& folder) {
  QString path;
  if (name.scheme().isEmpty()) {
    path = name.path(QUrl::FullyDecoded);
  } else if (name.isLocalFile() && name.host().isEmpty()) {
    path = name.toLocalFile();
  }
  if (path.isEmpty()) return {};
  return QDir::cleanPath(QDir(folder).absoluteFilePath(path));
}

QImage PicturePlaceholder(const QString& name, const QFont& font) {
  const QFontMetrics metrics(font);
  const QString shown = metrics.elidedText(name, Qt::ElideMiddle, kMaxPlaceholderTextWidth);
  const QSize size(metrics.horizontalAdvance(shown) + 2 * kPlaceholderPadding,
                   metrics.height() + 2 * kPlaceholderPadding);
  QImage box(size, QImage::Format_ARGB32_Premultiplied);
  box.fill(QColor(0xf2, 0xf2, 0xf2));
  QPainter painter(&box);
  painter.setPen(QColor(0xa0, 0xa0, 0xa0));
  painter.drawRect(box.rect().adjusted(0, 0, -1, -1));
  painter.setPen(QColor(0x60, 0x60, 0x60));
  painter.setFont(font);
  painter.drawText(box.rect(), Qt::AlignCenter, shown);
  return box;
}

PictureCache::PictureCache() : pictures_(kPictureKilobytes), placeholders_(kPlaceholders) {}

QPixmap PictureCache::Picture(const PictureStamp& stamp) {
  if (!stamp.IsFile()) return {};
  if (const Entry* kept = pictures_.object(stamp.path); kept && kept->stamp == stamp) return kept->picture;
  QImageReader reader(stamp.path);
  auto* entry = new Entry{stamp, QPixmap::fromImage(reader.read())};
  const QPixmap picture = entry->picture;
  pictures_.insert(stamp.path, entry, Kilobytes(picture));
  return picture;
}

QPixmap PictureCache::Placeholder(const QString& name, const QFont& font) {
  const QString key = font.key() + QLatin1Char('\n') + name;
  if (const QPixmap* kept = placeholders_.object(key)) return *kept;
  auto* placeholder = new QPixmap(QPixmap::fromImage(PicturePlaceholder(name, font)));
  const QPixmap shown = *placeholder;
  placeholders_.insert(key, placeholder);
  return shown;
}

void PictureCache::Clear() {
  pictures_.clear();
  placeholders_.clear();
}

// Pixmaps must go before the application object, not with the program's statics after it.
PictureCache& SharedPictureCache() {
  static PictureCache cache;
  static const bool clearedAtExit = [] {
    qAddPostRoutine([] { SharedPictureCache().Clear(); });
    return true;
  }();
  (void)clearedAtExit;
  return cache;
}
