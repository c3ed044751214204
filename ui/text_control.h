// The editor's text control: plain text over QPlainTextEdit with what the forms expect of an edit
// control: its own modified flag, a maximum length that says what it cut, character-based
// selection and search, word wrap with a scroll bar setting, plain text only on the clipboard, a
// word still being composed that can be committed on demand, and file drops routed to the window
// instead of being pasted as "file:///" text.
#pragma once

#include <QPlainTextEdit>
#include <QStringList>

namespace zephtal::ui {

enum class ScrollBars { Vertical, Both };

class TextControl : public QPlainTextEdit {
  Q_OBJECT

 public:
  // Twice the conversion's 102,400-byte input: room for a full text of single-byte characters.
  static constexpr int kDefaultMaxLength = 204800;

  explicit TextControl(QWidget* parent = nullptr);

  // The text with LF line ends. Positions everywhere count UTF-16 units, a line end being one.
  QString Text() const;
  int Length() const;
  // Replaces the whole text, which leaves it unmodified with nothing to undo. A text longer than
  // MaxLength is cut there; returns false when it was.
  bool SetText(const QString& text);
  void Clear() { SetText(QString()); }

  int MaxLength() const { return maxLength_; }
  void SetMaxLength(int length) { maxLength_ = length; }

  // Set by any edit, undo included, and cleared only by SetModified or a whole-text replacement:
  // undoing back to the saved text still leaves the document modified.
  bool Modified() const { return modified_; }
  void SetModified(bool modified);

  bool CanUndo() const;
  void Undo();
  void Redo();
  void ClearSelection();  // deletes the selected text

  int SelStart() const;
  int SelLength() const;
  void SetSelection(int start, int length);

  bool WordWrap() const;
  void SetWordWrap(bool wrap);
  ScrollBars ScrollBarSetting() const { return scrollBars_; }
  void SetScrollBars(ScrollBars bars);

  // First place of what in [start, start + length) of the text, or -1. An empty what finds nothing.
  int FindText(const QString& what, int start, int length, bool matchCase) const;
  // Where the characters [start, start + length) are on the screen, in global coordinates.
  QRect ScreenRectOf(int start, int length) const;
  int LineOf(int position) const;  // counted from 1

  bool FileDropsAccepted() const { return fileDropsAccepted_; }
  void SetFileDropsAccepted(bool accepted) { fileDropsAccepted_ = accepted; }

  // The word an input method is still composing: shown, but not yet part of the text.
  QString Composition() const { return composition_; }
  // Puts a word still being composed into the text, as its input method would on Enter, so that
  // whatever reads the text next (a save, the unsaved-changes question, a menu's state) sees it.
  void CommitComposition();

 signals:
  // Local files dropped on the control, in the order the drop lists them.
  void FilesDropped(const QStringList& paths);
  void ModifiedChanged(bool modified);
  // Typing, an input method or a paste offered more than MaxLength leaves room for; leftOut
  // characters of it were not inserted.
  void InputCut(qsizetype leftOut);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void inputMethodEvent(QInputMethodEvent* event) override;
  bool canInsertFromMimeData(const QMimeData* source) const override;
  void insertFromMimeData(const QMimeData* source) override;
  QMimeData* createMimeDataFromSelection() const override;

 private:
  void ReplaceText(const QString& text);
  void InsertComposition(QInputMethodEvent* event);
  int Room() const;  // characters that may still be inserted in place of the selection
  bool HandleFileDrag(QEvent* event);

  int maxLength_ = kDefaultMaxLength;
  bool modified_ = false;
  bool fileDropsAccepted_ = false;
  ScrollBars scrollBars_ = ScrollBars::Both;
  QString composition_;
  // A composition begun over a selection removed it at once; its word joins that undo step.
  bool joinCommitToRemoval_ = false;
};

// Local file paths of a drag, empty when it carries none.
QStringList LocalFilePaths(const QMimeData* data);

}  // namespace zephtal::ui
