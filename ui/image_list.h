// The toolbar pictures, addressed by index as the buttons name them.
#pragma once

#include <QIcon>
#include <QVector>

namespace zephtal::ui {

class ImageList {
 public:
  void Add(const QIcon& icon);
  int Count() const { return icons_.size(); }
  QIcon Icon(int index) const;  // a null icon for an index out of range

 private:
  QVector<QIcon> icons_;
};

}  // namespace zephtal::ui
