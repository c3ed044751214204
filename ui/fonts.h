// The two fonts of the forms. The Windows names come first so that a machine that has them uses
// them; Linux has neither, so installed Japanese fonts follow, since without them every Japanese
// character would be an empty box.
#pragma once

#include <QFont>

namespace zephtal::ui {

// Fixed pitch, for the text controls: one half-width character is 6 px, one full-width 12 px.
QFont TextFont();
// Proportional, for captions, buttons and labels.
QFont FormFont();

}  // namespace zephtal::ui
