// The announcer: a label that never widens its window, and one name change per announcement.
#include "announcer.h"

#include <QAccessible>

namespace zephtal::ui {

Announcer::Announcer(QWidget* parent) : QLabel(parent) {
  setFocusPolicy(Qt::TabFocus);
  setTextInteractionFlags(Qt::TextSelectableByKeyboard | Qt::TextSelectableByMouse);
  // A long message is cut at the window's edge rather than widening the window; the tooltip and
  // the accessible name keep it whole.
  setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
  setMinimumWidth(1);
  setAccessibleName(QStringLiteral("メッセージ"));  // until there is one
}

void Announcer::Announce(const QString& text) {
  setText(text);
  setToolTip(text);
  setAccessibleName(text);
}

}  // namespace zephtal::ui
