// The editor's status bar panels beside the encoding: whether the text has unsaved changes (the
// caption, which names the document, does not say), where the caret is, how many lines the text
// has, and how many bytes the conversion would take from it against the conversion's limit, so
// that a text too long to convert is seen while it is typed and not only when it is refused.
#pragma once

#include <QObject>
#include <QString>

class QLabel;
class QStatusBar;
class QTimer;

namespace zephtal::ui {
class TextControl;
}

// "1,024 行 5 桁": the caret's line and column, both counted from 1.
QString CaretPanelText(int line, int column);
// "全 12 行".
QString LinesPanelText(int lines);
// "1,234 / 102,400 バイト", with a short note once the count is past the limit.
QString SizePanelText(qsizetype bytes);
bool IsOverConversionLimit(qsizetype bytes);
// "変更あり" while the text has changes no file holds yet, else nothing.
QString ModifiedPanelText(bool modified);

class StatusPanels : public QObject {
  Q_OBJECT

 public:
  // Counting the bytes means encoding the whole text; it waits for a pause in typing instead of
  // running on every key.
  static constexpr int kRecountDelayMs = 150;

  // Adds the panels to bar, left of any panel added later.
  StatusPanels(zephtal::ui::TextControl* text, QStatusBar* bar);

  QLabel* ModifiedPanel;
  QLabel* CaretPanel;
  QLabel* LinesPanel;
  QLabel* SizePanel;
  QTimer* RecountTimer;  // runs from an edit until the next count

  qsizetype ByteCount() const { return bytes_; }
  // What the panels show, in one sentence with the count brought up to date, for a screen reader's
  // user who asks for it.
  QString Sentence();

 public slots:
  void ShowModified(bool modified);
  void ShowCaret();
  void ShowLines();
  void Recount();

 private:
  zephtal::ui::TextControl* text_;
  qsizetype bytes_ = 0;
};
