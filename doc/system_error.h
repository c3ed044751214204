// Why the system refused a file, in the user's words: Japanese for the reasons people meet when
// they open and save files (no permission, a full disk, a read-only disk, a missing folder, a name
// too long, a folder where a file was meant), the system's own text for anything rarer.
#pragma once

#include <QString>

namespace zephtal {

// error: an errno value.
QString SystemErrorText(int error);

}  // namespace zephtal
