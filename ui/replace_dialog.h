// The modeless replace dialog: what to find, what to put in its place, match case, and the
// buttons that find the next place, replace the one found and replace every one. It only asks;
// the window that owns it finds and replaces when it emits its signals.
#pragma once

#include <QDialog>

class QCheckBox;
class QLineEdit;
class QPushButton;

namespace zephtal::ui {

class TextControl;

class ReplaceDialog : public QDialog {
  Q_OBJECT

 public:
  explicit ReplaceDialog(QWidget* parent = nullptr);

  QString FindText() const;
  void SetFindText(const QString& text);
  QString ReplaceText() const;
  void SetReplaceText(const QString& text);
  bool MatchCase() const;
  void SetMatchCase(bool matchCase);

  // Shows the dialog without blocking, in front, with its search text selected.
  void Execute();
  // Moves the dialog off area (global coordinates) when it covers it.
  void KeepClearOf(const QRect& area);

  QLineEdit* findEdit() const { return findEdit_; }
  QLineEdit* replaceEdit() const { return replaceEdit_; }
  QCheckBox* matchCaseBox() const { return matchCaseBox_; }
  QPushButton* findButton() const { return findButton_; }
  QPushButton* replaceButton() const { return replaceButton_; }
  QPushButton* replaceAllButton() const { return replaceAllButton_; }

 signals:
  void Find();
  void Replace();
  void ReplaceAll();

 private:
  QLineEdit* findEdit_;
  QLineEdit* replaceEdit_;
  QCheckBox* matchCaseBox_;
  QPushButton* findButton_;
  QPushButton* replaceButton_;
  QPushButton* replaceAllButton_;
};

// Puts with in the place of every what in text (case as matchCase says), as one step that one undo
// takes back. Returns how many it replaced; -1, with text unchanged, when the text would grow
// past its maximum length.
int ReplaceEvery(TextControl& text, const QString& what, const QString& with, bool matchCase);

}  // namespace zephtal::ui
