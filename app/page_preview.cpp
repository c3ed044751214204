// The preview of a page: the page's document shown or brought up to date, and link clicks kept
// out of the preview.
#include "page_preview.h"

#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QScrollBar>

#include "accessibility.h"
#include "document_patch.h"
#include "fonts.h"

namespace {

// Larger than the forms' 12 px: the preview is for reading the page as a browser would show it.
constexpr int kPreviewPixelSize = 14;

QFont PreviewFont() {
  QFont font = zephtal::ui::FormFont();
  font.setPixelSize(kPreviewPixelSize);
  return font;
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

// A new document also forgets the pictures of the last page: they may have changed since.
void PagePreview::ShowPage(const QByteArray& page, const QString& pictureFolder) {
  Show(BuildPage(page, pictureFolder, font(), false).document);
}

void PagePreview::UpdatePage(std::unique_ptr<PageDocument> page) {
  PageDocument* shown = Page();
  if (shown && !shown->PicturesChangedSince(*page) && PatchDocument(*shown, *page)) {
    shown->AddPictures(*page);
    return;
  }
  const int down = verticalScrollBar()->value();
  const int across = horizontalScrollBar()->value();
  Show(std::move(page));
  verticalScrollBar()->setValue(down);
  horizontalScrollBar()->setValue(across);
}

PageDocument* PagePreview::Page() const { return dynamic_cast<PageDocument*>(document()); }

// The view deletes a document that is its child when it takes the next one.
void PagePreview::Show(std::unique_ptr<PageDocument> page) {
  page->setDefaultFont(font());
  page->setParent(this);
  setDocument(page.release());
}

// The pages' documents load their own pictures; this answers only for the empty document the view
// starts with, and keeps Qt from reading any file for it.
QVariant PagePreview::loadResource(int, const QUrl&) { return QByteArray(); }

void PagePreview::LinkClicked(const QUrl& link) const {
  if (OpensOutside(link)) linkOpener_(link);
}

QString PictureFolder(const QString& documentName) {
  if (documentName.isEmpty()) return QDir::currentPath();
  return QFileInfo(documentName).absolutePath();
}

bool OpensOutside(const QUrl& link) {
  const QString scheme = link.scheme().toLower();
  return scheme == QLatin1String("http") || scheme == QLatin1String("https") ||
         scheme == QLatin1String("mailto");
}
