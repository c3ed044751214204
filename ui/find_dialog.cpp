// The find dialog's layout: the search text and match case on the left, the direction box
// (disabled, always "down") below, the buttons on the right.
#include "find_dialog.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QVBoxLayout>

namespace zephtal::ui {

// Builds the dialog and wires its buttons, then offers placement helpers that work on any QDialog.
// A click on the find button becomes the Find signal, whose receiver reads FindText and MatchCase.
// Once a match is on screen, KeepClearOf takes its rectangle, and MoveClearOf moves the window to
// the spot PlaceClearOf computes from plain rectangles.
FindDialog::FindDialog(QWidget* parent) : QDialog(parent) {
  setWindowTitle(QStringLiteral("検索"));
  setModal(false);

  auto* label = new QLabel(QStringLiteral("検索する文字列(&N):"));
  findEdit_ = new QLineEdit;
  label->setBuddy(findEdit_);
  matchCaseBox_ = new QCheckBox(QStringLiteral("大文字と小文字を区別する(&C)"));

  // Searches always run forward; the box only shows that.
  auto* direction = new QGroupBox(QStringLiteral("方向"));
  auto* up = new QRadioButton(QStringLiteral("上へ(&U)"));
  auto* down = new QRadioButton(QStringLiteral("下へ(&D)"));
  down->setChecked(true);
  auto* directionLayout = new QHBoxLayout(direction);
  directionLayout->addWidget(up);
  directionLayout->addWidget(down);
  direction->setEnabled(false);

  findButton_ = new QPushButton(QStringLiteral("次を検索(&F)"));
  findButton_->setDefault(true);
  auto* cancel = new QPushButton(QStringLiteral("キャンセル"));

  auto* textRow = new QHBoxLayout;
  textRow->addWidget(label);
  textRow->addWidget(findEdit_);
  auto* optionsRow = new QHBoxLayout;
  optionsRow->addWidget(matchCaseBox_);
  optionsRow->addWidget(direction);
  auto* left = new QVBoxLayout;
  left->addLayout(textRow);
  left->addLayout(optionsRow);
  auto* buttons = new QVBoxLayout;
  buttons->addWidget(findButton_);
  buttons->addWidget(cancel);
  buttons->addStretch();
  // The widgets above were made without a parent; adding their layouts to this one hands them to
  // the dialog, which then deletes them.
  auto* layout = new QHBoxLayout(this);
  layout->addLayout(left);
  layout->addLayout(buttons);

  connect(findButton_, &QPushButton::clicked, this, &FindDialog::Find);
  connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
  // SetFindText also fires textChanged, so the button follows text set from code as well as
  // typing.
  connect(findEdit_, &QLineEdit::textChanged, this,
          [this](const QString& text) { findButton_->setEnabled(!text.isEmpty()); });
  // The field starts empty without a textChanged, so the first state is set by hand; while
  // disabled, the default button ignores Enter too.
  findButton_->setEnabled(false);
}

QString FindDialog::FindText() const { return findEdit_->text(); }

void FindDialog::SetFindText(const QString& text) { findEdit_->setText(text); }

bool FindDialog::MatchCase() const { return matchCaseBox_->isChecked(); }

void FindDialog::SetMatchCase(bool matchCase) { matchCaseBox_->setChecked(matchCase); }

void FindDialog::Execute() { ShowInFront(*this, *findEdit_); }

void FindDialog::KeepClearOf(const QRect& area) { MoveClearOf(*this, area); }

void ShowInFront(QDialog& dialog, QLineEdit& field) {
  dialog.show();
  dialog.raise();
  dialog.activateWindow();
  field.selectAll();
  field.setFocus();
}

void MoveClearOf(QDialog& dialog, const QRect& area) {
  if (!dialog.isVisible()) return;
  // The frame includes the title bar, and move() places the frame's corner, so the computed point
  // can be used unchanged.
  const QRect frame = dialog.frameGeometry();
  const QPoint place = PlaceClearOf(frame, area, dialog.screen()->availableGeometry());
  if (place != frame.topLeft()) dialog.move(place);
}

QPoint PlaceClearOf(const QRect& frame, const QRect& area, const QRect& screen) {
  constexpr int kGap = 8;
  if (!frame.intersects(area.adjusted(-kGap, -kGap, kGap, kGap))) return frame.topLeft();
  const int below = area.bottom() + 1 + kGap;
  const int above = area.top() - kGap - frame.height();
  // Below wins whenever it fits. On a screen 800 high with a frame 200 high, an area at rows 300
  // to 319 gives y = 328; at rows 700 to 719, below would end at 928, so y = 700 - 8 - 200 = 492.
  int y = below;
  if (below + frame.height() > screen.bottom() + 1) {
    // Neither fits whole: the side with more room, as far from the area as the screen allows.
    y = above >= screen.top() || area.top() - screen.top() > screen.bottom() - area.bottom()
            ? std::max(above, screen.top())
            : screen.bottom() + 1 - frame.height();
  }
  // x changes only to stay on the screen. The inner max keeps clamp's upper bound from falling
  // under its lower one when the frame is wider than the screen; the left edges then line up.
  const int x =
      std::clamp(frame.x(), screen.left(), std::max(screen.left(), screen.right() + 1 - frame.width()));
  return {x, y};
}

}  // namespace zephtal::ui
