// What Qt 6.4 does not tell a screen reader about two kinds of control, told by accessible
// interfaces of the form layer's own: a menu item that is an option, which Qt reports as a plain
// command (its state goes into its description, "オン" or "オフ", which a reader speaks), and a
// read-only rich text that is a page to read, which Qt reports as a label (it becomes a document,
// with its text, caret and selection).
#pragma once

class QAction;
class QTextEdit;

namespace zephtal::ui {

// Both apply from the first time a screen reader asks about the control: call them as it is made.
void ExposeAsOption(QAction* item);
void ExposeAsDocument(QTextEdit* page);

}  // namespace zephtal::ui
