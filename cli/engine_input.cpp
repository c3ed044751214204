// A file's bytes as the engine takes them, in the encoding --from names.
#include "engine_input.h"

#include <QByteArray>

#include "convert.h"
#include "document.h"
#include "editor_lines.h"
#include "html_page.h"

namespace zephtal {

namespace {

// The file's last line end is not part of the text: CR LF at most.
constexpr size_t kDroppedLineEnd = 2;
constexpr size_t kByteOrderMark = 3;
// Three UTF-8 bytes can make one Shift-JIS byte (a half-width katakana); nothing makes fewer.
constexpr size_t kUtf8BytesPerSjisByte = 3;

EngineInput AsGiven(std::string_view file) { return {EditorLines(file, "\r\n"), 0, {}}; }

EngineInput FromDecoded(const DecodedDocument& decoded) {
  if (!decoded.ok()) return {{}, decoded.badLine, EncodingName(decoded.format.encoding).toStdString()};
  return {ConversionInput(decoded.text).toStdString(), 0, {}};
}

}  // namespace

size_t MaxFileBytes(InputEncoding from) {
  const size_t limit = static_cast<size_t>(kMaxInputBytes);
  if (from == InputEncoding::ShiftJis) return limit + kDroppedLineEnd;
  return kUtf8BytesPerSjisByte * limit + kByteOrderMark + kDroppedLineEnd;
}

// A file found to be Shift-JIS is converted as it stands, as --from sjis converts it: decoding it
// and encoding it again, as the editor does, would only swap the few characters code page 932 has
// two codes for to their other code, which a browser shows the same.
EngineInput ToEngineInput(std::string_view file, InputEncoding from) {
  if (from == InputEncoding::ShiftJis) return AsGiven(file);
  const QByteArray bytes = QByteArray::fromRawData(file.data(), static_cast<qsizetype>(file.size()));
  if (from == InputEncoding::Utf8) return FromDecoded(DecodeUtf8Document(bytes));
  const DecodedDocument decoded = DecodeDocument(bytes);
  if (decoded.ok() && decoded.format.encoding == TextEncoding::ShiftJis) return AsGiven(file);
  return FromDecoded(decoded);
}

}  // namespace zephtal
