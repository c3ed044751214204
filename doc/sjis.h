// Shift-JIS (code page 932, the Windows-31J mapping) to and from Qt strings, over glibc's iconv.
// Qt's own Shift_JIS codec is not used: it hides unencodable characters and bad bytes. Here every
// character that has no code and every byte that starts no character is reported with its place,
// so that a caller can refuse to lose text instead of writing something else.
#pragma once

#include <QByteArray>
#include <QString>
#include <QVector>

namespace zephtal {

// One place where the conversion could not keep the text as it was.
struct SjisProblem {
  int line = 0;            // 1-based line of the text (lines end at LF)
  int column = 0;          // 1-based, counted in characters (code points) from the start of the line
  int offset = 0;          // encoding: UTF-16 index into the text; decoding: byte offset into the input
  char32_t character = 0;  // encoding: the code point without a code; decoding: the offending byte
  bool truncated = false;  // decoding: the input ends inside a double-byte character
};

struct SjisEncoded {
  QByteArray bytes;  // a character without a code is written as "?" (or a reference, see below)
  QVector<SjisProblem> problems;
  bool ok() const { return problems.isEmpty(); }
};

struct SjisDecoded {
  QString text;  // a byte that starts no character is read as U+FFFD
  QVector<SjisProblem> problems;
  bool ok() const { return problems.isEmpty(); }
};

SjisEncoded EncodeSjis(const QString& text);
// Writes each character without a code as an HTML numeric character reference ("&#128512;"),
// which a web page shows as the character; those places are still listed in problems.
SjisEncoded EncodeSjisWithReferences(const QString& text);
SjisDecoded DecodeSjis(const QByteArray& bytes);

// "3 行 5 文字目の「😀」(U+1F600)": a problem's place and character in the editor's own words.
QString DescribeProblem(const SjisProblem& problem, bool decoding);

}  // namespace zephtal
