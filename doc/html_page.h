// The byte side of the conversion command and the result window: the editor text as the engine
// takes it, the refusal of a text it cannot take, the suggested .htm name, and the page's file.
#pragma once

#include <QByteArray>
#include <QString>

namespace zephtal {

// The editor text as Shift-JIS bytes with CR LF line ends. A character Shift-JIS cannot hold
// becomes a numeric character reference ("&#128512;"), which the engine passes through and the
// page shows as that character.
QByteArray ConversionInput(const QString& editorText);

// The message that refuses a conversion input of this many bytes; empty when it may be converted.
QString InputRefusal(qsizetype byteCount);

// The document's name with the extension of its file-name part (what follows the last "/")
// replaced by ".htm"; a file-name part without "." just gains it.
QString SuggestedHtmlName(const QString& documentName);

// The page as its file holds it: every line, the last one too, ends with CR LF.
QByteArray PageFileBytes(const QByteArray& page);

// Replaces the file at path with bytes, whole or not at all: a failed write leaves any older file
// as it was. Returns a message naming the file and the system's reason, or empty on success.
QString WritePageFile(const QString& path, const QByteArray& bytes);

}  // namespace zephtal
