// A file's bytes as the engine takes them: Shift-JIS with CR LF line ends. UTF-8 is told from
// Shift-JIS exactly as the editor's File > Open tells them, by the editor's own code, and becomes
// the bytes its conversion command would convert.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace zephtal {

enum class InputEncoding {
  Auto,      // UTF-8 or Shift-JIS, decided as the editor decides; neither is refused
  ShiftJis,  // the bytes as given, whatever they are
  Utf8,      // UTF-8 only, with or without a byte-order mark
};

// A file of more bytes can hold no text that fits the engine, read in this encoding: it is
// refused as too long without being read further.
size_t MaxFileBytes(InputEncoding from);

struct EngineInput {
  std::string text;       // NUL bytes included, for the caller to refuse
  int badLine = 0;        // the 1-based line of the first byte that starts no character
  std::string readAs;     // with badLine: the encoding the bytes were read in
  bool ok() const { return badLine == 0; }
};

EngineInput ToEngineInput(std::string_view file, InputEncoding from);

}  // namespace zephtal
