// The byte side of the conversion command and the result window: the editor text as the engine
// takes it, the refusal of a text it cannot take, the suggested .htm name, and the page's file.
#pragma once

#include <QByteArray>
#include <QString>

#include "safe_write.h"

namespace zephtal {

// The editor text as Shift-JIS bytes with CR LF line ends. A character Shift-JIS cannot hold
// becomes a numeric character reference ("&#128512;"), which the engine passes through and the
// page shows as that character.
QByteArray ConversionInput(const QString& editorText);

// The message that refuses a conversion input (too long, empty, or holding a NUL character);
// empty when it may be converted.
QString InputRefusal(const QByteArray& input);

// HtmlPageName (page_file.h), the name zephtal-convert gives a page too.
QString SuggestedHtmlName(const QString& documentName);

// The page as its file holds it: every line, the last one too, ends with CR LF.
QByteArray PageFileBytes(const QByteArray& page);

// Writes bytes to the file at path by the safe writer's rules (safe_write.h): a failed write
// leaves any older file as it was. Returns a message naming the file and the reason, or empty.
QString WritePageFile(const QString& path, const QByteArray& bytes, const WriteOptions& options = {});

}  // namespace zephtal
