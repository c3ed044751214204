// The application title: the task bar, every message box, the result window's caption and the end
// of the main window's caption.
#pragma once

#include <QString>

inline const QString kAppTitle = QStringLiteral("ZEPHTAL for Win");
