// The announcer: a label that never widens its window, and one name change per announcement.
#include "announcer.h"

#include <QAccessible>

namespace zephtal::ui {

Announcer::Announcer(QWidget* parent) : QLabel(parent) {
  setFocusPolicy(Qt::TabFocus);
  setTextInteractionFlags(Qt::TextSelectableByKeyboard | Qt::TextSelectableByMouse);
  // A long message is shortened rather than widening the window.
  setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
  setMinimumWidth(1);
  setAccessibleName(QStringLiteral("メッセージ"));  // until there is one
}

// The name first: with a name of its own, the label's text change announces nothing more.
void Announcer::Announce(const QString& text) {
  message_ = text;
  setAccessibleName(text);
  setToolTip(text);
  ShowFitting();
}

void Announcer::resizeEvent(QResizeEvent* event) {
  QLabel::resizeEvent(event);
  ShowFitting();
}

void Announcer::ShowFitting() {
  setText(fontMetrics().elidedText(message_, Qt::ElideRight, contentsRect().width()));
}

}  // namespace zephtal::ui
