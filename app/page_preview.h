// The previews' view of a page: the converted page rendered with Qt's rich text (page_document.h).
// Pictures come only from local files, found from the source document's folder; a picture that is
// elsewhere, missing or unreadable is drawn as a small box with its name. Links never navigate the
// preview: a web or mail link is handed to the link opener (the desktop's handler unless
// replaced), any other does nothing. The result window shows each page afresh; the side preview
// brings the page it shows up to date, block by block.
#pragma once

#include <QTextBrowser>
#include <functional>
#include <memory>

#include "page_document.h"

class PagePreview : public QTextBrowser {
  Q_OBJECT

 public:
  using LinkOpener = std::function<void(const QUrl&)>;

  explicit PagePreview(QWidget* parent = nullptr);

  // page: the Shift-JIS bytes the engine built. Relative picture names start at pictureFolder.
  void ShowPage(const QByteArray& page, const QString& pictureFolder);
  // Shows a page built elsewhere, changing only the blocks that differ from the page shown, so
  // that the view keeps its place; a page whose pictures changed on disk is shown afresh.
  void UpdatePage(std::unique_ptr<PageDocument> page);
  // The page shown, or null before the first.
  PageDocument* Page() const;

  // Tests put a recorder here so that no click launches a browser or mail program.
  void SetLinkOpener(LinkOpener opener) { linkOpener_ = std::move(opener); }

 protected:
  QVariant loadResource(int type, const QUrl& name) override;

 private:
  void Show(std::unique_ptr<PageDocument> page);
  void LinkClicked(const QUrl& link) const;

  LinkOpener linkOpener_;
};

// Where a page's relative picture names start: the source document's folder. A document that was
// never saved has a bare name ("NewFile.txt") and lies in the current folder.
QString PictureFolder(const QString& documentName);

// The links a click hands to the desktop: web pages and mail.
bool OpensOutside(const QUrl& link);
