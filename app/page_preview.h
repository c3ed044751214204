// The result window's preview: the converted page rendered with Qt's rich text. Pictures come only
// from local files, found from the source document's folder; a picture that is elsewhere, missing
// or unreadable is drawn as a small box with its name. Links never navigate the preview: a web or
// mail link is handed to the link opener (the desktop's handler unless replaced), any other does
// nothing.
#pragma once

#include <QImage>
#include <QTextBrowser>
#include <functional>

class PagePreview : public QTextBrowser {
  Q_OBJECT

 public:
  using LinkOpener = std::function<void(const QUrl&)>;

  explicit PagePreview(QWidget* parent = nullptr);

  // page: the Shift-JIS bytes the engine built. Relative picture names start at pictureFolder.
  void ShowPage(const QByteArray& page, const QString& pictureFolder);

  // Tests put a recorder here so that no click launches a browser or mail program.
  void SetLinkOpener(LinkOpener opener) { linkOpener_ = std::move(opener); }

 protected:
  QVariant loadResource(int type, const QUrl& name) override;

 private:
  void LinkClicked(const QUrl& link) const;

  QString pictureFolder_;
  LinkOpener linkOpener_;
};

// Where a page's relative picture names start: the source document's folder. A document that was
// never saved has a bare name ("NewFile.txt") and lies in the current folder.
QString PictureFolder(const QString& documentName);

// The local file a picture name refers to, relative names starting at folder; empty for anything
// that is not a local file (a web address, say), which the preview never fetches.
QString LocalPicturePath(const QUrl& name, const QString& folder);

// What the preview draws for a picture it cannot show: a small neutral box with the name.
QImage PicturePlaceholder(const QString& name, const QFont& font);

// The links a click hands to the desktop: web pages and mail.
bool OpensOutside(const QUrl& link);
