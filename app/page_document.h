// A page as the previews show it: Qt's rich text made from the HTML the engine built. Qt's own
// import puts each picture into its paragraph and then reads the whole paragraph again, so a page
// of thousands of pictures in one paragraph took half a minute; here each picture goes in as a
// marked character and becomes the picture afterwards, in one step. The start of each line of the
// page can be marked the same way, to find where the text of a line shows. A page is built on any
// thread; its pictures are read when it is laid out, on the window's thread.
#pragma once

#include <QHash>
#include <QTextDocument>
#include <QVector>
#include <memory>

#include "picture_cache.h"

// Where the text of a line of the page begins: a block of the document and a place in it; block
// -1 for a line that shows no text of its own (a blank line, a rule, a tag that ends a list).
struct LinePlace {
  int block = -1;
  int offset = 0;
};

struct BuiltPage;

class PageDocument : public QTextDocument {
 public:
  // Relative picture names start at pictureFolder.
  explicit PageDocument(const QString& pictureFolder);

  // The picture files the page names, by path, as they were when it was built or shown.
  const QHash<QString, PictureStamp>& Pictures() const { return pictures_; }
  // Records the files of another page shown in this one, keeping what this one already showed.
  void AddPictures(const PageDocument& other);
  // True when a file this page shows has changed since: the other page, built now, saw it so.
  bool PicturesChangedSince(const PageDocument& other) const;

 protected:
  // Pictures only: from local files, found from the picture folder, or a placeholder; nothing
  // else is ever read, and nothing fetched.
  QVariant loadResource(int type, const QUrl& name) override;

 private:
  friend BuiltPage BuildPage(const QByteArray&, const QString&, const QFont&, bool);
  QString pictureFolder_;
  QHash<QString, PictureStamp> pictures_;
};

struct BuiltPage {
  std::unique_ptr<PageDocument> document;
  QVector<LinePlace> lines;  // by line of the page, line 0 the head; empty unless asked for
};

// page: the engine's Shift-JIS bytes. font: the preview's, which the page's text takes. With
// findLines the places of the page's lines are found; only a page whose line breaks were kept has
// lines to find.
BuiltPage BuildPage(const QByteArray& page, const QString& pictureFolder, const QFont& font, bool findLines);
