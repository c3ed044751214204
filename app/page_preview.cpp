// The preview of the result window: the page as rich text, its pictures from local files or as
// placeholders, and link clicks kept out of the preview.
#include "page_preview.h"

#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QFontMetrics>
#include <QImageReader>
#include <QPainter>
#include <QRegularExpression>
#include <QTextBlock>
#include <QTextCursor>

#include "accessibility.h"
#include "fonts.h"
#include "sjis.h"

namespace {

// Larger than the forms' 12 px: the preview is for reading the page as a browser would show it.
constexpr int kPreviewPixelSize = 14;
// A long name is elided in the middle so that one odd picture cannot widen the page.
constexpr int kMaxPlaceholderTextWidth = 240;
constexpr int kPlaceholderPadding = 6;

QFont PreviewFont() {
  QFont font = zephtal::ui::FormFont();
  font.setPixelSize(kPreviewPixelSize);
  return font;
}

// Qt's rich text lays out two things of the page unlike a browser. A picture just after a
// preformatted block ("</PRE>" then "<IMG ...>") goes onto the block's last line, where a browser
// starts a new line: an empty DIV between them ends the block as a browser would. And a paragraph
// whose last line ends in <BR> gets an empty line after it, which a browser does not show.
QString AsBrowsersReadIt(QString html) {
  static const QRegularExpression pictureAfterBlock(QStringLiteral("</PRE>(\\s*)<IMG"),
                                                    QRegularExpression::CaseInsensitiveOption);
  return html.replace(pictureAfterBlock, QStringLiteral("</PRE>\\1<DIV></DIV><IMG"));
}

void DropTrailingLineBreaks(QTextDocument& page) {
  QTextCursor edit(&page);
  edit.beginEditBlock();
  for (QTextBlock block = page.begin(); block.isValid(); block = block.next()) {
    const QString text = block.text();
    if (!text.endsWith(QChar::LineSeparator)) continue;
    edit.setPosition(block.position() + static_cast<int>(text.size()) - 1);
    edit.deleteChar();
  }
  edit.endEditBlock();
}

QImage LoadPicture(const QString& path) {
  if (path.isEmpty() || !QFileInfo(path).isFile()) return {};  // a FIFO named x.gif would block
  QImageReader reader(path);
  return reader.read();
}

}  // namespace

PagePreview::PagePreview(QWidget* parent)
    : QTextBrowser(parent), linkOpener_([](const QUrl& link) { QDesktopServices::openUrl(link); }) {
  setFont(PreviewFont());
  setOpenLinks(false);
  setOpenExternalLinks(false);
  // A caret, so that the page can be read from the keyboard, by a screen reader too, which hears
  // it as a document rather than the label Qt takes a QTextBrowser for.
  setTextInteractionFlags(Qt::TextBrowserInteraction | Qt::TextSelectableByKeyboard);
  zephtal::ui::ExposeAsDocument(this);
  // Its own menu would offer "Copy Link Location" in English; copying works from the keyboard.
  setContextMenuPolicy(Qt::NoContextMenu);
  connect(this, &QTextBrowser::anchorClicked, this, &PagePreview::LinkClicked);
}

void PagePreview::ShowPage(const QByteArray& page, const QString& pictureFolder) {
  pictureFolder_ = pictureFolder;
  QString html = zephtal::DecodeSjis(page).text;
  html.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  setHtml(AsBrowsersReadIt(html));  // which also forgets the last page's pictures, which may have changed
  DropTrailingLineBreaks(*document());
}

QVariant PagePreview::loadResource(int type, const QUrl& name) {
  // Nothing but pictures is loaded; an empty answer keeps Qt from reading the file itself.
  if (type != QTextDocument::ImageResource) return QByteArray();
  const QImage picture = LoadPicture(LocalPicturePath(name, pictureFolder_));
  if (!picture.isNull()) return picture;
  return PicturePlaceholder(name.toString(), font());
}

void PagePreview::LinkClicked(const QUrl& link) const {
  if (OpensOutside(link)) linkOpener_(link);
}

QString PictureFolder(const QString& documentName) {
  if (documentName.isEmpty()) return QDir::currentPath();
  return QFileInfo(documentName).absolutePath();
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

bool OpensOutside(const QUrl& link) {
  const QString scheme = link.scheme().toLower();
  return scheme == QLatin1String("http") || scheme == QLatin1String("https") ||
         scheme == QLatin1String("mailto");
}
