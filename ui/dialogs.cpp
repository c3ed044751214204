// The dialog seam and the Qt host behind it. Message box buttons carry the labels a Japanese
// desktop shows; the overwrite question of a save dialog is asked here, through the host, so that
// it too is in Japanese and scriptable.
#include "dialogs.h"

#include <QDialog>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>
#include <QPushButton>

namespace zephtal::ui {
namespace {

DialogHost* installedHost = nullptr;

QStringList Globs(const QString& patterns) {
  QStringList globs;
  for (QString glob : patterns.split(u';', Qt::SkipEmptyParts)) {
    glob = glob.trimmed();
    if (glob.isEmpty()) continue;
    globs << (glob == QStringLiteral("*.*") ? QStringLiteral("*") : glob);  // "*.*" means every file
  }
  return globs;
}

QMessageBox::Icon QtIcon(MessageIcon icon) {
  switch (icon) {
    case MessageIcon::Error:
      return QMessageBox::Critical;
    case MessageIcon::Warning:
      return QMessageBox::Warning;
    case MessageIcon::Question:
      return QMessageBox::Question;
    case MessageIcon::Information:
      break;
  }
  return QMessageBox::Information;
}

bool AllowOverwrite(const FileDialog& dialog, QWidget* parent) {
  if (dialog.kind != FileDialog::Kind::Save || !dialog.OverwritePrompt) return true;
  if (!QFileInfo::exists(dialog.FileName)) return true;
  const Message question{dialog.Title.isEmpty() ? QStringLiteral("名前を付けて保存") : dialog.Title,
                         QStringLiteral("%1 は既に存在します。\n上書きしますか?").arg(dialog.FileName),
                         MessageIcon::Warning, MessageButtons::YesNoCancel};
  return Dialogs().ShowMessage(question, parent) == MessageResult::Yes;
}

}  // namespace

QStringList QtNameFilters(const QString& filter) {
  const QStringList parts = filter.split(u'|');
  QStringList filters;
  for (int i = 0; i + 1 < parts.size(); i += 2) {
    filters << QStringLiteral("%1 (%2)").arg(parts[i], Globs(parts[i + 1]).join(u' '));
  }
  return filters;
}

QString WithDefaultExtension(const QString& name, const QString& ext) {
  if (ext.isEmpty() || name.isEmpty() || !QFileInfo(name).suffix().isEmpty()) return name;
  return name + u'.' + ext;
}

bool FileDialog::Execute(QWidget* parent) {
  for (;;) {
    if (!Dialogs().RunFileDialog(*this, parent)) return false;
    FileName = WithDefaultExtension(FileName, DefaultExt);
    if (AllowOverwrite(*this, parent)) return true;
  }
}

DialogHost& Dialogs() {
  static QtDialogHost qtHost;
  return installedHost ? *installedHost : qtHost;
}

void SetDialogHost(DialogHost* host) { installedHost = host; }

MessageResult MessageBox(QWidget* parent, const QString& text, const QString& title, MessageIcon icon,
                         MessageButtons buttons) {
  return Dialogs().ShowMessage(Message{title, text, icon, buttons}, parent);
}

int ShowModal(QDialog& dialog) { return Dialogs().ShowModal(dialog); }

MessageResult QtDialogHost::ShowMessage(const Message& message, QWidget* parent) {
  QMessageBox box(QtIcon(message.icon), message.title, message.text, QMessageBox::NoButton, parent);
  if (message.buttons == MessageButtons::Ok) {
    QPushButton* ok = box.addButton(QStringLiteral("OK"), QMessageBox::AcceptRole);
    box.setDefaultButton(ok);
    box.setEscapeButton(ok);
    box.exec();
    return MessageResult::Ok;
  }
  QPushButton* yes = box.addButton(QStringLiteral("はい"), QMessageBox::YesRole);
  QPushButton* no = box.addButton(QStringLiteral("いいえ"), QMessageBox::NoRole);
  QPushButton* cancel = box.addButton(QStringLiteral("キャンセル"), QMessageBox::RejectRole);
  box.setDefaultButton(yes);
  box.setEscapeButton(cancel);
  box.exec();
  if (box.clickedButton() == yes) return MessageResult::Yes;
  if (box.clickedButton() == no) return MessageResult::No;
  return MessageResult::Cancel;
}

bool QtDialogHost::RunFileDialog(FileDialog& dialog, QWidget* parent) {
  const bool save = dialog.kind == FileDialog::Kind::Save;
  QFileDialog qtDialog(parent);
  qtDialog.setWindowTitle(!dialog.Title.isEmpty() ? dialog.Title
                          : save                  ? QStringLiteral("名前を付けて保存")
                                                  : QStringLiteral("開く"));
  qtDialog.setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
  qtDialog.setFileMode(save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
  // The descriptions are shown as written; the globs Qt needs ride along hidden.
  qtDialog.setOption(QFileDialog::HideNameFilterDetails);
  qtDialog.setOption(QFileDialog::DontConfirmOverwrite);
  qtDialog.setNameFilters(QtNameFilters(dialog.Filter));
  qtDialog.setDefaultSuffix(dialog.DefaultExt);
  if (!dialog.FileName.isEmpty()) {
    const QFileInfo current(dialog.FileName);
    if (current.isAbsolute()) qtDialog.setDirectory(current.absolutePath());
    qtDialog.selectFile(current.fileName());
  }
  if (qtDialog.exec() != QDialog::Accepted || qtDialog.selectedFiles().isEmpty()) return false;
  dialog.FileName = qtDialog.selectedFiles().constFirst();
  return true;
}

int QtDialogHost::ShowModal(QDialog& dialog) { return dialog.exec(); }

}  // namespace zephtal::ui
