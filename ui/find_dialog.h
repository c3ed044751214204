// The modeless find dialog: a text, a match-case box and a direction fixed on "down". It only
// asks; the window that owns it searches when it emits Find.
#pragma once

#include <QDialog>

class QCheckBox;
class QLineEdit;
class QPushButton;

namespace zephtal::ui {

class FindDialog : public QDialog {
  Q_OBJECT

 public:
  explicit FindDialog(QWidget* parent = nullptr);

  QString FindText() const;
  void SetFindText(const QString& text);
  bool MatchCase() const;
  void SetMatchCase(bool matchCase);

  // Shows the dialog without blocking, in front, with its text selected.
  void Execute();
  // Moves the dialog off area (global coordinates) when it covers it, so that what was found
  // there stays in sight.
  void KeepClearOf(const QRect& area);

  QLineEdit* findEdit() const { return findEdit_; }
  QCheckBox* matchCaseBox() const { return matchCaseBox_; }
  QPushButton* findButton() const { return findButton_; }

 signals:
  void Find();

 private:
  QLineEdit* findEdit_;
  QCheckBox* matchCaseBox_;
  QPushButton* findButton_;
};

// Where a window whose frame is at frame goes so that it leaves area uncovered: just below the
// area, or else just above it, within screen; where it is when it covers nothing.
QPoint PlaceClearOf(const QRect& frame, const QRect& area, const QRect& screen);

// What the find and replace dialogs do alike: shown without blocking, in front, with field's text
// selected; and, when shown, moved off area (global coordinates) when they cover it.
void ShowInFront(QDialog& dialog, QLineEdit& field);
void MoveClearOf(QDialog& dialog, const QRect& area);

}  // namespace zephtal::ui
