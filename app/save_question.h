// The question a save asks before it writes over a read-only file, as the save dialogs ask before
// they write over any file: the document's Save, Save As and the result window's page save.
#pragma once

#include <QString>
#include <optional>

#include "safe_write.h"

class QWidget;

// How a save may write path: a read-only file only once the user has agreed. Empty when the user
// declined, and nothing is to be written.
std::optional<zephtal::WriteOptions> AskBeforeWriting(QWidget* parent, const QString& path);
