// The document's file: reading it whole and deciding its encoding, and writing the text back in
// the same encoding. Files are UTF-8 when they say so with a byte-order mark or read as UTF-8
// with at least one byte above 0x7F; every other file, and every new document, is Shift-JIS with
// CR LF line ends. A file that reads as neither is refused rather than opened half-decoded.
#pragma once

#include <QByteArray>
#include <QString>
#include <QVector>

#include "safe_write.h"
#include "sjis.h"

namespace zephtal {

enum class TextEncoding { ShiftJis, Utf8 };

// How a document's text is stored in its file.
struct DocumentFormat {
  TextEncoding encoding = TextEncoding::ShiftJis;
  bool byteOrderMark = false;  // UTF-8 only
  bool crlf = true;            // Shift-JIS is always written with CR LF; UTF-8 keeps its file's line ends
  bool operator==(const DocumentFormat& other) const {
    return encoding == other.encoding && byteOrderMark == other.byteOrderMark && crlf == other.crlf;
  }
};

// "Shift-JIS" or "UTF-8", as the window shows it.
QString EncodingName(TextEncoding encoding);

struct DecodedDocument {
  QString text;  // LF line ends; the last line's end is not part of the text
  DocumentFormat format;
  // Bytes that are neither Shift-JIS nor UTF-8: the 1-based line of the first bad byte, read in
  // format.encoding, the encoding that got further (Shift-JIS when both stop at the same byte).
  int badLine = 0;
  bool ok() const { return badLine == 0; }
};

DecodedDocument DecodeDocument(const QByteArray& bytes);
// The bytes read as UTF-8 only (a byte-order mark allowed), whatever else they might be.
DecodedDocument DecodeUtf8Document(const QByteArray& bytes);

struct EncodedDocument {
  QByteArray bytes;                     // every line ends with the format's line end
  QVector<SjisProblem> unstorable;  // characters Shift-JIS has no code for
  bool ok() const { return unstorable.isEmpty(); }
};

EncodedDocument EncodeDocument(const QString& text, const DocumentFormat& format);

struct DocumentFile {
  QString text;
  DocumentFormat format;
  QString error;  // a message for the user naming the file; empty on success
  bool ok() const { return error.isEmpty(); }
};

// Refuses a file whose text would be longer than maxLength characters.
DocumentFile ReadDocument(const QString& path, int maxLength);
// Writes nothing when the text cannot be stored in the format; the file is written by the safe
// writer's rules (safe_write.h). Returns a message for the user naming the file, or an empty string.
QString WriteDocument(const QString& path, const QString& text, const DocumentFormat& format,
                      const WriteOptions& options = {});

}  // namespace zephtal
