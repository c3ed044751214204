// The pictures are compiled into a static library, and the linker drops them unless something
// calls their registration. Q_INIT_RESOURCE declares a function, so it stands outside namespaces.
#include "pictures.h"

#include <QtGlobal>

void InitPictures() {
  static const bool done = [] {
    Q_INIT_RESOURCE(zephtal);
    return true;
  }();
  (void)done;
}
