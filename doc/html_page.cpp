// The conversion input, its refusals, the suggested page name and the page file.
#include "html_page.h"

#include "convert.h"
#include "editor_lines.h"
#include "file_io.h"
#include "page_file.h"
#include "sjis.h"

namespace zephtal {

QByteArray ConversionInput(const QString& editorText) {
  QString text = editorText;
  text.replace(u'\n', QStringLiteral("\r\n"));
  return EncodeSjisWithReferences(text).bytes;
}

QString InputRefusal(const QByteArray& input) {
  if (input.size() > kMaxInputBytes)
    return QStringLiteral("テキストファイルが制限の100KByteを越えています！");
  if (input.isEmpty()) return QStringLiteral("テキストファイルが空です！");
  // The engine reads the text up to its first NUL: the rest would be lost without a word.
  const int nulLine = LineOfFirstNul({input.constData(), size_t(input.size())});
  if (nulLine > 0)
    return QStringLiteral("テキストの %1 行目に NUL 文字（コード 0）があるため変換できません！").arg(nulLine);
  return {};
}

QString SuggestedHtmlName(const QString& documentName) {
  return QString::fromStdString(HtmlPageName(documentName.toStdString()));
}

QByteArray PageFileBytes(const QByteArray& page) {
  if (page.isEmpty() || page.endsWith('\n')) return page;
  return page + "\r\n";
}

QString WritePageFile(const QString& path, const QByteArray& bytes, const WriteOptions& options) {
  const QString reason = WriteWholeFile(path, bytes, options);
  if (reason.isEmpty()) return {};
  return QStringLiteral("「%1」を保存できません。\n%2").arg(path, reason);
}

}  // namespace zephtal
