// The text control. QPlainTextEdit knows no maximum length and clears its modified flag when an
// undo returns to the saved text, so both are kept here.
#include "text_control.h"

#include <QApplication>
#include <QDropEvent>
#include <QInputMethod>
#include <QMimeData>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextDocument>
#include <QUrl>

namespace zephtal::ui {
namespace {

// Never splits a surrogate pair: a character that does not fit goes whole.
QString CutToLength(const QString& text, int length) {
  if (length >= text.size()) return text;
  if (length > 0 && text[length - 1].isHighSurrogate()) --length;
  return text.left(std::max(length, 0));
}

// Qt keeps line ends as paragraph separators; a plain text has only line feeds.
QString WithLineFeeds(QString text) {
  for (QChar& c : text) {
    if (c == QChar::ParagraphSeparator || c == QChar::LineSeparator) c = u'\n';
  }
  return text;
}

bool IsTyping(const QString& text) {
  if (text.isEmpty()) return false;
  const QChar first = text[0];
  return first.isPrint() || first == u'\t' || first == u'\r' || first == u'\n';
}

}  // namespace

QStringList LocalFilePaths(const QMimeData* data) {
  QStringList paths;
  if (!data || !data->hasUrls()) return paths;
  for (const QUrl& url : data->urls()) {
    if (url.isLocalFile()) paths << url.toLocalFile();
  }
  return paths;
}

TextControl::TextControl(QWidget* parent) : QPlainTextEdit(parent) {
  setLineWrapMode(QPlainTextEdit::NoWrap);
  SetScrollBars(ScrollBars::Both);
  viewport()->installEventFilter(this);
  connect(document(), &QTextDocument::modificationChanged, this, [this](bool changed) {
    if (changed) SetModified(true);
  });
}

QString TextControl::Text() const { return WithLineFeeds(document()->toRawText()); }

int TextControl::Length() const { return document()->characterCount() - 1; }

bool TextControl::SetText(const QString& text) {
  const QString kept = CutToLength(text, maxLength_);
  ReplaceText(kept);
  SetModified(false);
  return kept.size() == text.size();
}

// Not QPlainTextEdit::setPlainText: that moves its caret over the new text and back, which lays
// out the first and the last paragraph at once, only to throw the layout away when the edit ends;
// showing the text then lays them out again. A page whose line breaks were removed is one paragraph
// of 100 KB, and that double layout took longer than all the rest of a conversion. Here the caret
// stays at the start, so that only what is shown is laid out, once.
void TextControl::ReplaceText(const QString& text) {
  QTextDocument* doc = document();
  const bool undoEnabled = doc->isUndoRedoEnabled();
  doc->setUndoRedoEnabled(false);
  doc->clear();  // which leaves the caret at 0 and nothing to undo
  // Text inserted at the caret would push it along, so a line end holds the caret's place, and
  // the text goes in after it.
  QTextCursor(doc).insertText(QStringLiteral("\n"));
  setTextCursor(QTextCursor(doc));
  QTextCursor edit(doc);
  edit.beginEditBlock();
  edit.setPosition(1);
  edit.insertText(text);
  edit.setPosition(0);
  edit.setPosition(1, QTextCursor::KeepAnchor);
  edit.removeSelectedText();
  edit.endEditBlock();
  doc->setUndoRedoEnabled(undoEnabled);
}

void TextControl::SetModified(bool modified) {
  if (!modified) document()->setModified(false);
  if (modified == modified_) return;
  modified_ = modified;
  emit ModifiedChanged(modified);
}

bool TextControl::CanUndo() const { return document()->isUndoAvailable(); }

void TextControl::Undo() {
  if (CanUndo()) undo();
}

void TextControl::Redo() {
  if (document()->isRedoAvailable()) redo();
}

void TextControl::ClearSelection() {
  if (isReadOnly()) return;
  QTextCursor cursor = textCursor();
  cursor.removeSelectedText();
  setTextCursor(cursor);
}

int TextControl::SelStart() const { return textCursor().selectionStart(); }

int TextControl::SelLength() const {
  const QTextCursor cursor = textCursor();
  return cursor.selectionEnd() - cursor.selectionStart();
}

void TextControl::SetSelection(int start, int length) {
  const int end = Length();
  start = std::clamp(start, 0, end);
  QTextCursor cursor(document());
  cursor.setPosition(start);
  cursor.setPosition(std::clamp(start + length, start, end), QTextCursor::KeepAnchor);
  setTextCursor(cursor);
}

bool TextControl::WordWrap() const { return lineWrapMode() != QPlainTextEdit::NoWrap; }

void TextControl::SetWordWrap(bool wrap) {
  setLineWrapMode(wrap ? QPlainTextEdit::WidgetWidth : QPlainTextEdit::NoWrap);
}

void TextControl::SetScrollBars(ScrollBars bars) {
  scrollBars_ = bars;
  setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  setHorizontalScrollBarPolicy(bars == ScrollBars::Both ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
}

int TextControl::FindText(const QString& what, int start, int length, bool matchCase) const {
  if (what.isEmpty() || start < 0 || length <= 0) return -1;
  const QString text = Text();
  const int end = std::min<qsizetype>(static_cast<qsizetype>(start) + length, text.size());
  return static_cast<int>(
      text.left(end).indexOf(what, start, matchCase ? Qt::CaseSensitive : Qt::CaseInsensitive));
}

QRect TextControl::ScreenRectOf(int start, int length) const {
  QTextCursor cursor(document());
  cursor.setPosition(std::clamp(start, 0, Length()));
  QRect area = cursorRect(cursor);
  cursor.setPosition(std::clamp(start + length, 0, Length()));
  area = area.united(cursorRect(cursor));
  return QRect(viewport()->mapToGlobal(area.topLeft()), area.size());
}

int TextControl::LineOf(int position) const { return document()->findBlock(position).blockNumber() + 1; }

int TextControl::Room() const { return std::max(0, maxLength_ - (Length() - SelLength())); }

bool TextControl::eventFilter(QObject* watched, QEvent* event) {
  if (watched == viewport()) {
    switch (event->type()) {
      case QEvent::DragEnter:
      case QEvent::DragMove:
      case QEvent::Drop:
        if (HandleFileDrag(event)) return true;
        break;
      default:
        break;
    }
  }
  return QPlainTextEdit::eventFilter(watched, event);
}

// File drags never reach QPlainTextEdit, which would paste their URLs as text.
bool TextControl::HandleFileDrag(QEvent* event) {
  auto* drop = static_cast<QDropEvent*>(event);
  const QStringList paths = LocalFilePaths(drop->mimeData());
  if (paths.isEmpty()) return false;
  if (!fileDropsAccepted_) {
    drop->ignore();
    return true;
  }
  drop->acceptProposedAction();
  if (event->type() == QEvent::Drop) emit FilesDropped(paths);
  return true;
}

void TextControl::keyPressEvent(QKeyEvent* event) {
  if (isReadOnly()) return QPlainTextEdit::keyPressEvent(event);
  const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
  if (enter && (event->modifiers() & Qt::ShiftModifier)) {
    // Shift+Enter would insert U+2028; a plain text has only one kind of line end.
    QKeyEvent plain(event->type(), event->key(), event->modifiers() & ~Qt::ShiftModifier, event->text(),
                    event->isAutoRepeat(), event->count());
    QPlainTextEdit::keyPressEvent(&plain);
    event->setAccepted(plain.isAccepted());
    return;
  }
  if (IsTyping(event->text()) && event->text().size() > Room()) {
    event->accept();
    QApplication::beep();
    emit InputCut(event->text().size());
    return;
  }
  QPlainTextEdit::keyPressEvent(event);
}

void TextControl::inputMethodEvent(QInputMethodEvent* event) {
  if (isReadOnly()) return QPlainTextEdit::inputMethodEvent(event);
  // Qt removes the selection when a composition begins, as an undo step of its own, and inserts
  // the word in another when it is committed; a typed letter replaces a selection in one step.
  const bool startsOverSelection = composition_.isEmpty() && !event->preeditString().isEmpty() &&
                                   event->commitString().isEmpty() && textCursor().hasSelection();
  const bool joins = joinCommitToRemoval_ && !event->commitString().isEmpty();
  QTextCursor step(document());
  if (joins) step.joinPreviousEditBlock();
  InsertComposition(event);
  if (joins) step.endEditBlock();
  composition_ = event->preeditString();
  if (startsOverSelection) joinCommitToRemoval_ = true;
  if (composition_.isEmpty() || joins) joinCommitToRemoval_ = false;
}

void TextControl::InsertComposition(QInputMethodEvent* event) {
  const int room = Room();
  if (event->commitString().size() <= room) return QPlainTextEdit::inputMethodEvent(event);
  QInputMethodEvent cut(event->preeditString(), event->attributes());
  cut.setCommitString(CutToLength(event->commitString(), room), event->replacementStart(),
                      event->replacementLength());
  QPlainTextEdit::inputMethodEvent(&cut);
  event->setAccepted(cut.isAccepted());
  emit InputCut(event->commitString().size() - cut.commitString().size());
}

// The input method is asked first, as it knows the word best (it may be showing other
// candidates); without one, or when it keeps the word to itself, the word shown goes in.
void TextControl::CommitComposition() {
  if (composition_.isEmpty()) return;
  if (hasFocus()) QGuiApplication::inputMethod()->commit();
  if (composition_.isEmpty()) return;
  QInputMethodEvent commit;
  commit.setCommitString(composition_);
  QCoreApplication::sendEvent(this, &commit);
  if (hasFocus()) QGuiApplication::inputMethod()->reset();
}

bool TextControl::canInsertFromMimeData(const QMimeData* source) const {
  return LocalFilePaths(source).isEmpty() && QPlainTextEdit::canInsertFromMimeData(source);
}

void TextControl::insertFromMimeData(const QMimeData* source) {
  if (!source->hasText() || source->text().size() <= Room())
    return QPlainTextEdit::insertFromMimeData(source);
  QMimeData cut;
  cut.setText(CutToLength(source->text(), Room()));
  const qsizetype leftOut = source->text().size() - cut.text().size();
  QPlainTextEdit::insertFromMimeData(&cut);
  emit InputCut(leftOut);
}

// QPlainTextEdit offers HTML, Markdown and ODT besides the text: pasted elsewhere, the control's
// font and colours would come along.
QMimeData* TextControl::createMimeDataFromSelection() const {
  auto* plain = new QMimeData;
  plain->setText(WithLineFeeds(textCursor().selectedText()));
  return plain;
}

}  // namespace zephtal::ui
