// Menu shortcuts and the image list.
#include "menus.h"

#include <QAction>
#include <QIcon>
#include <QShortcut>
#include <QWidget>

namespace zephtal::ui {

QShortcut* BindMenuShortcut(QWidget* window, QAction* item, const QKeySequence& key,
                            std::function<void()> opening) {
  item->setShortcut(key);
  // Only an open menu (which has run its opening handler already) may fire the action itself.
  item->setShortcutContext(Qt::WidgetShortcut);
  auto* shortcut = new QShortcut(key, window);
  shortcut->setContext(Qt::WindowShortcut);
  QObject::connect(shortcut, &QShortcut::activated, item, [item, opening = std::move(opening)] {
    if (opening) opening();
    if (item->isEnabled()) item->trigger();
  });
  return shortcut;
}

void ImageList::Add(const QIcon& icon) { icons_.push_back(icon); }

QIcon ImageList::Icon(int index) const {
  return index >= 0 && index < icons_.size() ? icons_[index] : QIcon();
}

}  // namespace zephtal::ui
