// The page of a text built by running the passes one at a time (StripCR, ClassifyLines,
// ConvertInline, AssembleBlocks, ExpandTabs, a copy, ToCRLF), as the engine tests drive them.
// ConvertText, which hands line ends from one pass to the next and writes CR LF in the tab pass,
// must give the same page: the engine tests and the fuzz target check that it does.
#pragma once

#include <cstring>
#include <string>

#include "passes.h"

struct StepByStepPage {
  std::string page;
  bool cut;
};

// The text is cut where ConvertText cuts it: at its first NUL or after kMaxInputBytes bytes.
inline StepByStepPage ConvertStepByStep(zephtal::Passes& p, const char* text, int keepLineBreaks,
                                        int tabWidth) {
  const int length = static_cast<int>(strnlen(text, zephtal::kMaxInputBytes));
  std::string stripped(static_cast<size_t>(length) + 2, '\0');
  stripped.resize(static_cast<size_t>(zephtal::StripCR(&stripped[0], text, length)));
  p.LoadText(stripped.c_str());
  p.KeepLineBreaks = keepLineBreaks;
  p.TabWidth = tabWidth;
  p.ClassifyLines();
  p.ConvertInline();
  p.AssembleBlocks();
  p.ExpandTabs();
  std::memcpy(p.OutBuf, p.TextBuf, static_cast<size_t>(p.ResultLength()) + 1);
  const int n = zephtal::ToCRLF(p.TextBuf, p.OutBuf, p.ResultLength());
  const bool longer = strnlen(text, zephtal::kMaxInputBytes + 1) > zephtal::kMaxInputBytes;
  return {std::string(p.TextBuf, static_cast<size_t>(n)), p.TextWasCut() || longer};
}
