// The conversion input, its refusals, the suggested page name and the page file.
#include "html_page.h"

#include "convert.h"
#include "file_io.h"
#include "sjis.h"

namespace zephtal {

QByteArray ConversionInput(const QString& editorText) {
  QString text = editorText;
  text.replace(u'\n', QStringLiteral("\r\n"));
  return EncodeSjisWithReferences(text).bytes;
}

QString InputRefusal(qsizetype byteCount) {
  if (byteCount > kMaxInputBytes)
    return QStringLiteral("テキストファイルが制限の100KByteを越えています！");
  if (byteCount == 0) return QStringLiteral("テキストファイルが空です！");
  return {};
}

QString SuggestedHtmlName(const QString& documentName) {
  const qsizetype fileNameStart = documentName.lastIndexOf(u'/') + 1;
  const qsizetype dot = documentName.lastIndexOf(u'.');
  const QString stem = dot >= fileNameStart ? documentName.left(dot) : documentName;
  return stem + QStringLiteral(".htm");
}

QByteArray PageFileBytes(const QByteArray& page) {
  if (page.isEmpty() || page.endsWith('\n')) return page;
  return page + "\r\n";
}

QString WritePageFile(const QString& path, const QByteArray& bytes) {
  const QString reason = WriteWholeFile(path, bytes);
  if (reason.isEmpty()) return {};
  return QStringLiteral("「%1」を保存できません。\n%2").arg(path, reason);
}

}  // namespace zephtal
