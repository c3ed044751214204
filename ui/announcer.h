// What the program says of its own accord while no dialog is open (where a search found its
// text, how much of a paste did not fit, the state of the text on request): shown in the status
// bar and told to a screen reader. Qt 6.4 has no accessible announcement event; what is said
// becomes the accessible name of this label instead, whose change a screen reader speaks, and the
// label can take the focus to be read again. Where the bar is too narrow the label shows the start
// of the message with "…"; its tooltip and accessible name keep it whole.
#pragma once

#include <QLabel>

namespace zephtal::ui {

class Announcer : public QLabel {
  Q_OBJECT

 public:
  explicit Announcer(QWidget* parent = nullptr);

  // Said again even when it is what was said last: a second hit on the same line is news too.
  void Announce(const QString& text);
  QString Message() const { return message_; }

 protected:
  void resizeEvent(QResizeEvent* event) override;

 private:
  void ShowFitting();

  QString message_;
};

}  // namespace zephtal::ui
