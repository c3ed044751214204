// Menu shortcuts that behave as the forms expect: pressing an item's shortcut first runs the
// handler that its menu runs on opening (which may enable or disable the item), and then the item
// if it is enabled. A disabled QAction ignores its shortcut and Qt opens no menu for a shortcut,
// so the window owns the key instead and the action only shows it.
#pragma once

#include <QKeySequence>
#include <QVector>
#include <functional>

class QAction;
class QIcon;
class QShortcut;
class QWidget;

namespace zephtal::ui {

// item keeps showing key; window handles it. opening may be empty (a menu with no handler).
QShortcut* BindMenuShortcut(QWidget* window, QAction* item, const QKeySequence& key,
                            std::function<void()> opening);

// The toolbar pictures, addressed by index as the buttons name them.
class ImageList {
 public:
  void Add(const QIcon& icon);
  int Count() const { return icons_.size(); }
  QIcon Icon(int index) const;  // a null icon for an index out of range

 private:
  QVector<QIcon> icons_;
};

}  // namespace zephtal::ui
