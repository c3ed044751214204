// Numbers as the program writes them for its users: grouped by thousands ("3,532 行"), the same in
// every message, panel and announcement.
#pragma once

#include <QLocale>
#include <QString>

namespace zephtal {

inline QString NumberText(qint64 n) { return QLocale(QLocale::Japanese).toString(n); }

}  // namespace zephtal
