// The image list.
#include "image_list.h"

namespace zephtal::ui {

void ImageList::Add(const QIcon& icon) { icons_.push_back(icon); }

QIcon ImageList::Icon(int index) const {
  return index >= 0 && index < icons_.size() ? icons_[index] : QIcon();
}

}  // namespace zephtal::ui
