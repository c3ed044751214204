// Reading and writing the document's file. UTF-8 is decided first: Japanese UTF-8 text often
// also reads as some code page 932 text, while Shift-JIS text with Japanese in it is almost never
// valid UTF-8.
#include "document.h"

#include <algorithm>

#include "editor_lines.h"
#include "file_io.h"

namespace zephtal {
namespace {

// Decodes a file's bytes into text and encodes text back, with DocumentFormat carrying the
// encoding, byte-order mark and line ends from one to the other. DecodeDocument weighs a UTF-8
// reading against a Shift-JIS one; ReadDocument puts size limits around it, and WriteDocument
// encodes everything before it touches the file. Line ends become LF before decoding, so bad-byte
// offsets refer to those converted bytes, not to the file. The last line's end is dropped on
// reading and added again on writing.
const QByteArray kByteOrderMark = QByteArrayLiteral("\xEF\xBB\xBF");

// Offset of the first byte that starts no well-formed UTF-8 character (overlong forms,
// surrogates and code points above U+10FFFF included), or -1 when all of them do.
qsizetype FirstBadUtf8Byte(const QByteArray& bytes, qsizetype from) {
  // Read as unsigned, because a plain char may be negative and the range tests below would then go
  // wrong.
  const auto* p = reinterpret_cast<const unsigned char*>(bytes.constData());
  const qsizetype size = bytes.size();
  for (qsizetype i = from; i < size;) {
    const unsigned char lead = p[i];
    if (lead < 0x80) {
      ++i;
      continue;
    }
    int length = 0;
    unsigned char low = 0x80, high = 0xBF;  // the second byte's range
    if (lead >= 0xC2 && lead <= 0xDF) {
      length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
      length = 3;
      // The narrowed ranges shut out what the lead byte alone cannot: E0 80 would begin an
      // overlong form, ED A0 a surrogate, F0 80 an overlong form and F4 90 a code point above
      // U+10FFFF.
      if (lead == 0xE0) low = 0xA0;
      if (lead == 0xED) high = 0x9F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
      length = 4;
      if (lead == 0xF0) low = 0x90;
      if (lead == 0xF4) high = 0x8F;
    } else {
      return i;
    }
    // The length test comes first so that no byte past the end is read. A character cut off by the
    // end of the file is bad at its lead byte: with E3 81 as the last two bytes, 2 < 3 returns the
    // offset of E3.
    if (size - i < length || p[i + 1] < low || p[i + 1] > high) return i;
    for (int k = 2; k < length; ++k) {
      if ((p[i + k] & 0xC0) != 0x80) return i;
    }
    i += length;
  }
  return -1;
}

bool HasByteAbove7F(const QByteArray& bytes) {
  return std::any_of(bytes.begin(), bytes.end(), [](char c) { return static_cast<unsigned char>(c) > 0x7F; });
}

// The first LF decides for the whole file, so mixed line ends are written back as one kind. lf > 0
// rules out both a file without LF (-1) and an LF at offset 0, which has no byte before it.
bool FirstLineEndIsCrLf(const QByteArray& bytes) {
  const qsizetype lf = bytes.indexOf('\n');
  return lf > 0 && bytes[lf - 1] == '\r';
}

// Expects LF line ends, as a lone CR would not be counted. In "a\nb" followed by a bad byte, the
// offset is 3, one LF lies before it, and the line is 2.
int LineAt(const QByteArray& bytes, qsizetype offset) {
  return static_cast<int>(bytes.left(offset).count('\n')) + 1;
}

QString TooLong(const QString& path, int maxLength) {
  return QStringLiteral("「%1」は長すぎて開けません（%2 文字まで）。").arg(path).arg(maxLength);
}

// The file with the editor's LF line ends, and how far it reads as UTF-8.
struct Utf8Reading {
  // Still begins with the byte-order mark if the file has one; Utf8Document skips it.
  QByteArray lines;
  bool byteOrderMark = false;
  qsizetype firstBadByte = -1;  // in lines
};

Utf8Reading ReadUtf8(const QByteArray& file) {
  Utf8Reading reading;
  reading.byteOrderMark = file.startsWith(kByteOrderMark);
  reading.lines = QByteArray::fromStdString(EditorLines({file.constData(), size_t(file.size())}, "\n"));
  reading.firstBadByte = FirstBadUtf8Byte(reading.lines, reading.byteOrderMark ? kByteOrderMark.size() : 0);
  return reading;
}

// A file that reads as UTF-8 to its end.
DecodedDocument Utf8Document(const QByteArray& file, const Utf8Reading& utf8) {
  DecodedDocument result;
  const qsizetype textStart = utf8.byteOrderMark ? kByteOrderMark.size() : 0;
  // The line ends are looked up in the original file, since utf8.lines holds LF only.
  result.format = {TextEncoding::Utf8, utf8.byteOrderMark, FirstLineEndIsCrLf(file)};
  result.text = QString::fromUtf8(utf8.lines.constData() + textStart, utf8.lines.size() - textStart);
  return result;
}

}  // namespace

QString EncodingName(TextEncoding encoding) {
  return encoding == TextEncoding::Utf8 ? QStringLiteral("UTF-8") : QStringLiteral("Shift-JIS");
}

DecodedDocument DecodeDocument(const QByteArray& file) {
  DecodedDocument result;
  const Utf8Reading utf8 = ReadUtf8(file);
  const QByteArray& bytes = utf8.lines;
  const bool mark = utf8.byteOrderMark;
  const qsizetype badUtf8 = utf8.firstBadByte;
  // Bytes up to 0x7F alone do not show UTF-8, so without a mark such a file goes on to the
  // Shift-JIS reading.
  if (badUtf8 < 0 && (mark || HasByteAbove7F(bytes))) return Utf8Document(file, utf8);
  // A mark rules Shift-JIS out. The empty value then has no problems to look at, so the lines
  // below test mark before they use sjis.
  const SjisDecoded sjis = mark ? SjisDecoded{} : DecodeSjis(bytes);
  if (!mark && sjis.ok()) {
    // The format keeps its defaults, Shift-JIS with CR LF, whatever line ends the file had.
    result.text = sjis.text;
    return result;
  }
  // If UTF-8 stops at offset 12 and Shift-JIS at 40, the message names Shift-JIS and the line of
  // offset 40.
  const bool sjisGotFurther = !mark && sjis.problems.first().offset >= badUtf8;
  result.format.encoding = sjisGotFurther ? TextEncoding::ShiftJis : TextEncoding::Utf8;
  result.badLine = LineAt(bytes, sjisGotFurther ? sjis.problems.first().offset : badUtf8);
  return result;
}

// Unlike DecodeDocument, this gives a file of ASCII bytes only the UTF-8 format.
DecodedDocument DecodeUtf8Document(const QByteArray& file) {
  const Utf8Reading utf8 = ReadUtf8(file);
  if (utf8.firstBadByte < 0) return Utf8Document(file, utf8);
  DecodedDocument result;
  result.format.encoding = TextEncoding::Utf8;
  result.badLine = LineAt(utf8.lines, utf8.firstBadByte);
  return result;
}

EncodedDocument EncodeDocument(const QString& text, const DocumentFormat& format) {
  EncodedDocument result;
  QString lines = text;
  // Added before the CR LF replacement so that the last line gets the same end as the others.
  // Empty text gets none, so an empty document does not grow a line.
  if (!lines.isEmpty()) lines += u'\n';
  if (format.crlf) lines.replace(u'\n', QStringLiteral("\r\n"));
  if (format.encoding == TextEncoding::Utf8) {
    result.bytes = (format.byteOrderMark ? kByteOrderMark : QByteArray()) + lines.toUtf8();
    return result;
  }
  SjisEncoded sjis = EncodeSjis(lines);
  if (sjis.ok()) {
    result.bytes = sjis.bytes;
  } else {
    result.unstorable = sjis.problems;
  }
  return result;
}

DocumentFile ReadDocument(const QString& path, int maxLength) {
  DocumentFile result;
  // No character takes more than four bytes: a bigger file cannot fit, and is not read at all.
  const FileBytes file = ReadWholeFile(path, 4 * qint64(maxLength) + 3);
  // ReadWholeFile sets tooBig without an error text, so this case needs its own message.
  if (file.tooBig) {
    result.error = TooLong(path, maxLength);
    return result;
  }
  if (!file.ok()) {
    result.error = QStringLiteral("「%1」を開けません。\n%2").arg(path, file.error);
    return result;
  }
  const DecodedDocument decoded = DecodeDocument(file.bytes);
  if (!decoded.ok()) {
    result.error = QStringLiteral(
                       "「%1」は Shift-JIS でも UTF-8 でもないため開けません。\n"
                       "%2 として読むと %3 行目に文字にならないバイトがあります。")
                       .arg(path, EncodingName(decoded.format.encoding))
                       .arg(decoded.badLine);
    return result;
  }
  // The byte limit is only a rough one: with maxLength 1000 it admits 4003 bytes, which may be
  // 4003 one-byte characters. size() counts UTF-16 units, so a character above U+FFFF counts as
  // two.
  if (decoded.text.size() > maxLength) {
    result.error = TooLong(path, maxLength);
    return result;
  }
  result.text = decoded.text;
  result.format = decoded.format;
  return result;
}

QString WriteDocument(const QString& path, const QString& text, const DocumentFormat& format,
                      const WriteOptions& options) {
  // Encoding comes first, so text that cannot be stored leaves the existing file untouched.
  const EncodedDocument encoded = EncodeDocument(text, format);
  if (!encoded.ok()) {
    QString message = QStringLiteral("「%1」を保存できません。\n%2 は Shift-JIS で保存できない文字です。")
                          .arg(path, DescribeProblem(encoded.unstorable.first(), false));
    if (encoded.unstorable.size() > 1) {
      message += QStringLiteral("ほかに %1 か所あります。").arg(encoded.unstorable.size() - 1);
    }
    return message;
  }
  const QString reason = WriteWholeFile(path, encoded.bytes, options);
  if (!reason.isEmpty()) return QStringLiteral("「%1」を保存できません。\n%2").arg(path, reason);
  return {};
}

}  // namespace zephtal
