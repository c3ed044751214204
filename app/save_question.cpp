// The read-only question, through the dialog seam so that it is in Japanese and scriptable.
#include "save_question.h"

#include "app_title.h"
#include "dialogs.h"
#include "file_io.h"

namespace ui = zephtal::ui;

std::optional<zephtal::WriteOptions> AskBeforeWriting(QWidget* parent, const QString& path) {
  zephtal::WriteOptions options;
  if (!zephtal::IsReadOnlyFile(path)) return options;
  const ui::MessageResult answer =
      ui::MessageBox(parent, QStringLiteral("%1 は読み取り専用です。\n上書きしますか？").arg(path), kAppTitle,
                     ui::MessageIcon::Warning, ui::MessageButtons::YesNoCancel);
  if (answer != ui::MessageResult::Yes) return std::nullopt;
  options.writeReadOnly = true;
  return options;
}
