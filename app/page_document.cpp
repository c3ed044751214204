// Building a page's document: the HTML with its pictures and line starts marked, Qt's import, then
// the marks turned into pictures and places; and the pictures it shows.
#include "page_document.h"

#include <QSet>
#include <QTextBlock>
#include <QTextCursor>
#include <QThread>
#include <algorithm>

#include "sjis.h"

namespace {

// No Shift-JIS text decodes to a private-use character this high, so only a numeric character
// reference can put one into a page. A picture's mark stands in a span whose title names the
// picture, and so is told from such a character; a line's mark stands alone, where an element
// around it could change how Qt cuts the page into blocks, and is told by its count.
constexpr QChar kPictureMark(0xF8FF);
constexpr QChar kLineMark(0xF8FE);
const QString kPictureTitle = QStringLiteral("p:");
const QString kLinePictureTitle = QStringLiteral("q:");  // "q:12:name" begins line 12
// The engine writes every picture so, a double quote in its name as "&quot;".
const QLatin1String kPictureStart("<IMG SRC=\"");
const QLatin1String kPictureEnd("\">");
const QLatin1String kLinkStart("<A ");

struct MarkedPage {
  QString html;
  QVector<int> markedLines;   // the lines whose start a line mark shows, in order
  QVector<int> pictureLines;  // the lines whose start their first picture shows, in order
};

void AppendPicture(QString& html, QStringView name, int startsLine) {
  html += QLatin1String("<SPAN TITLE=\"");
  if (startsLine > 0)
    html += kLinePictureTitle + QString::number(startsLine) + QLatin1Char(':');
  else
    html += kPictureTitle;
  html += name;
  html += QLatin1String("\">");
  html += kPictureMark;
  html += QLatin1String("</SPAN>");
}

void AppendMarkingPictures(QString& html, QStringView text, int startsLine) {
  qsizetype at = 0;
  for (qsizetype start = text.indexOf(kPictureStart); start >= 0; start = text.indexOf(kPictureStart, at)) {
    const qsizetype name = start + kPictureStart.size();
    const qsizetype end = text.indexOf(kPictureEnd, name);
    if (end < 0) break;
    html += text.mid(at, start - at);
    AppendPicture(html, text.mid(name, end - name), start == 0 ? startsLine : 0);
    at = end + kPictureEnd.size();
  }
  html += text.mid(at);
}

bool IsBlank(QChar c) { return c == u' ' || c == u'\t' || c == u'\r' || c == u'\n'; }

// Where the text of a page line begins: after the tags that open its block and any white space,
// at its first character, picture or link; -1 when the line holds no text.
qsizetype ContentStart(QStringView line) {
  qsizetype at = 0;
  while (at < line.size()) {
    const QStringView rest = line.mid(at);
    if (IsBlank(line[at])) {
      ++at;
    } else if (line[at] == u'<' && !rest.startsWith(kPictureStart) && !rest.startsWith(kLinkStart)) {
      const qsizetype end = line.indexOf(u'>', at);
      if (end < 0) return -1;
      at = end + 1;
    } else {
      return at;
    }
  }
  return -1;
}

// The page's HTML with its pictures marked, and with findLines the start of every line's text:
// a line that begins with a picture by the picture's own mark, any other by a line mark at its
// first character, inside a link that it begins with. Qt drops white space at a block's start
// before and after a mark alike, so taking the mark out again leaves what the page alone gives.
MarkedPage MarkPage(const QString& page, bool findLines) {
  MarkedPage marked;
  QString& html = marked.html;
  html.reserve(page.size() + page.size() / 4);
  int line = 0;
  for (qsizetype start = 0; start < page.size(); ++line) {
    const qsizetype lineFeed = page.indexOf(u'\n', start);
    const qsizetype end = lineFeed < 0 ? page.size() : lineFeed + 1;
    QStringView text = QStringView(page).mid(start, end - start);
    start = end;
    const qsizetype content = findLines && line > 0 ? ContentStart(text) : -1;
    if (content < 0) {
      AppendMarkingPictures(html, text, 0);
      continue;
    }
    html += text.left(content);
    text = text.mid(content);
    if (text.startsWith(kPictureStart)) {
      marked.pictureLines << line;
      AppendMarkingPictures(html, text, line);
      continue;
    }
    const qsizetype mark = text.startsWith(kLinkStart) ? text.indexOf(u'>') + 1 : 0;
    html += text.left(mark);
    html += kLineMark;
    marked.markedLines << line;
    AppendMarkingPictures(html, text.mid(mark), 0);
  }
  return marked;
}

// A paragraph whose last line ends in a line break (<BR>) gets an empty line after it in Qt's rich
// text, which a browser does not show.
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

struct LineStart {
  int line;
  int position;  // in the document with its line marks
  bool marked;   // by a line mark, which goes
};

// Turns the picture marks into pictures and takes the line marks out, noting where the lines
// start. Returns the names of the pictures; linesKnown is false, and the line marks are left,
// when the page held characters like them, so that they cannot be told apart.
QSet<QString> ResolveMarks(QTextDocument& document, const MarkedPage& marked, QVector<LineStart>& lines,
                           bool& linesKnown) {
  const QString text = document.toRawText();
  QVector<int> pictures, lineMarks;
  for (qsizetype at = 0; at < text.size(); ++at) {
    if (text[at] == kPictureMark) pictures << static_cast<int>(at);
    if (text[at] == kLineMark) lineMarks << static_cast<int>(at);
  }
  linesKnown = marked.markedLines.isEmpty() || lineMarks.size() == marked.markedLines.size();
  if (marked.markedLines.isEmpty()) lineMarks.clear();  // all the page's own
  if (linesKnown) {
    for (int i = 0; i < lineMarks.size(); ++i) lines << LineStart{marked.markedLines[i], lineMarks[i], true};
  }

  QSet<QString> names;
  QTextCursor cursor(&document);
  cursor.beginEditBlock();
  for (const int at : pictures) {
    cursor.setPosition(at);
    cursor.setPosition(at + 1, QTextCursor::KeepAnchor);
    const QTextCharFormat format = cursor.charFormat();
    QString title = format.toolTip();
    if (title.startsWith(kLinePictureTitle)) {
      const qsizetype colon = title.indexOf(u':', kLinePictureTitle.size());
      lines << LineStart{title.mid(kLinePictureTitle.size(), colon - kLinePictureTitle.size()).toInt(), at,
                         false};
      title.remove(0, colon + 1);
    } else if (title.startsWith(kPictureTitle)) {
      title.remove(0, kPictureTitle.size());
    } else {
      continue;  // the page's own character
    }
    QTextImageFormat picture;
    picture.merge(format);
    picture.clearProperty(QTextFormat::TextToolTip);
    picture.setName(title);
    names.insert(title);
    cursor.insertImage(picture);
  }
  // A block that a picture's span begins takes the span's title for its own format.
  for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
    if (!block.charFormat().hasProperty(QTextFormat::TextToolTip)) continue;
    QTextCharFormat format = block.charFormat();
    format.clearProperty(QTextFormat::TextToolTip);
    cursor.setPosition(block.position());
    cursor.setBlockCharFormat(format);
  }
  // From the last, so that taking a mark out moves none still to come.
  if (linesKnown) {
    for (auto mark = lineMarks.crbegin(); mark != lineMarks.crend(); ++mark) {
      cursor.setPosition(*mark);
      cursor.deleteChar();
    }
  }
  cursor.endEditBlock();
  return names;
}

// The places of the lines in the document without its line marks.
QVector<LinePlace> LinePlaces(const QTextDocument& document, QVector<LineStart> starts, int lines) {
  std::sort(starts.begin(), starts.end(),
            [](const LineStart& a, const LineStart& b) { return a.position < b.position; });
  QVector<LinePlace> places(lines);
  int marksBefore = 0;
  for (const LineStart& start : starts) {
    const int position = start.position - marksBefore;
    if (start.marked) ++marksBefore;
    const QTextBlock block = document.findBlock(position);
    if (start.line < lines) places[start.line] = {block.blockNumber(), position - block.position()};
  }
  return places;
}

}  // namespace

PageDocument::PageDocument(const QString& pictureFolder) : pictureFolder_(pictureFolder) {
  setUndoRedoEnabled(false);  // a page is replaced, never edited back
}

void PageDocument::AddPictures(const PageDocument& other) {
  for (auto picture = other.pictures_.cbegin(); picture != other.pictures_.cend(); ++picture) {
    if (!pictures_.contains(picture.key())) pictures_.insert(picture.key(), picture.value());
  }
}

bool PageDocument::PicturesChangedSince(const PageDocument& other) const {
  for (auto picture = other.pictures_.cbegin(); picture != other.pictures_.cend(); ++picture) {
    const auto shown = pictures_.constFind(picture.key());
    if (shown != pictures_.cend() && shown.value() != picture.value()) return true;
  }
  return false;
}

QVariant PageDocument::loadResource(int type, const QUrl& name) {
  // An empty answer keeps Qt from reading anything itself. Pixmaps are the window thread's.
  if (type != QTextDocument::ImageResource || QThread::currentThread() != thread()) return QByteArray();
  const QString path = LocalPicturePath(name, pictureFolder_);
  const auto known = pictures_.constFind(path);
  const PictureStamp stamp = known != pictures_.cend() ? known.value() : StampOf(path);
  PictureCache& cache = SharedPictureCache();
  QPixmap picture = cache.Picture(stamp);
  if (picture.isNull()) picture = cache.Placeholder(name.toString(), defaultFont());
  addResource(type, name, picture);  // asked again at every layout and paint
  return picture;
}

BuiltPage BuildPage(const QByteArray& page, const QString& pictureFolder, const QFont& font, bool findLines) {
  QString html = zephtal::DecodeSjis(page).text;
  html.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  BuiltPage built;
  built.document = std::make_unique<PageDocument>(pictureFolder);
  PageDocument& document = *built.document;
  document.setDefaultFont(font);
  const MarkedPage marked = MarkPage(html, findLines);
  document.setHtml(marked.html);
  QVector<LineStart> starts;
  bool linesKnown = true;
  const QSet<QString> pictures = ResolveMarks(document, marked, starts, linesKnown);
  if (!linesKnown) return BuildPage(page, pictureFolder, font, false);
  for (const QString& name : pictures) {
    const QString path = LocalPicturePath(QUrl(name), pictureFolder);
    if (!path.isEmpty()) document.pictures_.insert(path, StampOf(path));
  }
  const int lines = static_cast<int>(html.count(u'\n')) + (html.endsWith(u'\n') ? 0 : 1);
  if (findLines) built.lines = LinePlaces(document, starts, lines);
  DropTrailingLineBreaks(document);  // after the places, which it leaves where they are
  return built;
}
