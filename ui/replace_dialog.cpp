// The replace dialog's layout, the search text and its replacement on the left, the buttons on
// the right; and replacing every place at once.
#include "replace_dialog.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTextCursor>
#include <QVBoxLayout>

#include "find_dialog.h"
#include "text_control.h"

namespace zephtal::ui {

ReplaceDialog::ReplaceDialog(QWidget* parent) : QDialog(parent) {
  setWindowTitle(QStringLiteral("置換"));
  setModal(false);

  auto* findLabel = new QLabel(QStringLiteral("検索する文字列(&N):"));
  findEdit_ = new QLineEdit;
  // The & in a label marks its mnemonic key, and the buddy is the field that key moves the focus
  // to.
  findLabel->setBuddy(findEdit_);
  auto* replaceLabel = new QLabel(QStringLiteral("置換後の文字列(&P):"));
  replaceEdit_ = new QLineEdit;
  replaceLabel->setBuddy(replaceEdit_);
  matchCaseBox_ = new QCheckBox(QStringLiteral("大文字と小文字を区別する(&C)"));

  findButton_ = new QPushButton(QStringLiteral("次を検索(&F)"));
  findButton_->setDefault(true);
  replaceButton_ = new QPushButton(QStringLiteral("置換して次に(&R)"));
  replaceAllButton_ = new QPushButton(QStringLiteral("すべて置換(&A)"));
  auto* cancel = new QPushButton(QStringLiteral("キャンセル"));

  auto* fields = new QGridLayout;
  fields->addWidget(findLabel, 0, 0);
  fields->addWidget(findEdit_, 0, 1);
  fields->addWidget(replaceLabel, 1, 0);
  fields->addWidget(replaceEdit_, 1, 1);
  fields->addWidget(matchCaseBox_, 2, 0, 1, 2);
  // The empty row below the check box takes the spare height, so the three rows above stay
  // together at the top.
  fields->setRowStretch(3, 1);
  auto* buttons = new QVBoxLayout;
  for (QPushButton* button : {findButton_, replaceButton_, replaceAllButton_, cancel})
    buttons->addWidget(button);
  buttons->addStretch();
  // The widgets were created without a parent; adding the two layouts to this one, which is
  // installed on the dialog, makes the dialog their owner.
  auto* layout = new QHBoxLayout(this);
  layout->addLayout(fields);
  layout->addLayout(buttons);

  connect(findButton_, &QPushButton::clicked, this, &ReplaceDialog::Find);
  connect(replaceButton_, &QPushButton::clicked, this, &ReplaceDialog::Replace);
  connect(replaceAllButton_, &QPushButton::clicked, this, &ReplaceDialog::ReplaceAll);
  // Rejecting only hides the dialog, so its fields keep their contents for the next Execute.
  connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
  // Nothing to look for, nothing to do.
  connect(findEdit_, &QLineEdit::textChanged, this, [this](const QString& text) {
    for (QPushButton* button : {findButton_, replaceButton_, replaceAllButton_})
      button->setEnabled(!text.isEmpty());
  });
  // A new field is already empty and emits no textChanged, so the starting state is set by hand.
  // Cancel stays enabled.
  for (QPushButton* button : {findButton_, replaceButton_, replaceAllButton_}) button->setEnabled(false);
}

QString ReplaceDialog::FindText() const { return findEdit_->text(); }

// A changed text emits textChanged here too, so the buttons follow text set by code as well as
// typing.
void ReplaceDialog::SetFindText(const QString& text) { findEdit_->setText(text); }

QString ReplaceDialog::ReplaceText() const { return replaceEdit_->text(); }

void ReplaceDialog::SetReplaceText(const QString& text) { replaceEdit_->setText(text); }

bool ReplaceDialog::MatchCase() const { return matchCaseBox_->isChecked(); }

void ReplaceDialog::SetMatchCase(bool matchCase) { matchCaseBox_->setChecked(matchCase); }

void ReplaceDialog::Execute() { ShowInFront(*this, *findEdit_); }

void ReplaceDialog::KeepClearOf(const QRect& area) { MoveClearOf(*this, area); }

// From the last place to the first, so that each replacement leaves the places before it where
// they were.
int ReplaceEvery(TextControl& text, const QString& what, const QString& with, bool matchCase) {
  // An empty search text would match at the same position forever in the loop below.
  if (what.isEmpty()) return 0;
  const Qt::CaseSensitivity sensitivity = matchCase ? Qt::CaseSensitive : Qt::CaseInsensitive;
  const QString all = text.Text();
  QVector<int> places;
  // The search resumes after each match, so matches never overlap: "aa" in "aaaa" is found at 0
  // and 2, in "aaa" only at 0.
  for (qsizetype at = all.indexOf(what, 0, sensitivity); at >= 0;
       at = all.indexOf(what, at + what.size(), sensitivity))
    places << static_cast<int>(at);
  if (places.isEmpty()) return 0;
  // Checked before the first edit, because insertions through a QTextCursor bypass the control's
  // own length limit. With 10 characters and 3 places growing from 2 to 5, the result is 10 + 3 *
  // 3 = 19.
  if (text.Length() + qint64(places.size()) * (with.size() - what.size()) > text.MaxLength()) return -1;
  QTextCursor cursor(text.document());
  cursor.beginEditBlock();
  // Replacing "a" by "bb" in "a-a" edits place 2, then place 0; the other way round, the second
  // "a" would have moved to 3.
  for (auto place = places.crbegin(); place != places.crend(); ++place) {
    cursor.setPosition(*place);
    cursor.setPosition(*place + static_cast<int>(what.size()), QTextCursor::KeepAnchor);
    // Inserting replaces the selected match; an empty replacement just deletes it.
    cursor.insertText(with);
  }
  cursor.endEditBlock();
  return static_cast<int>(places.size());
}

}  // namespace zephtal::ui
