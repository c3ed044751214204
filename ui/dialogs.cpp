// The dialog seam and the Qt host behind it. Message box buttons carry the labels a Japanese
// desktop shows; the overwrite question of a save dialog is asked here, through the host, so that
// it too is in Japanese and scriptable.
#include "dialogs.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDialog>
#include <QFileDialog>
#include <QFileInfo>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QThread>
#include <QWindow>

namespace zephtal::ui {
namespace {

DialogHost* installedHost = nullptr;

// Wider lines would make Qt wrap the box's text itself, and Qt breaks Japanese between any two
// characters, inside words too.
constexpr int kMessageLineWidth = 360;

bool ClosesAPhrase(QChar c) { return QStringLiteral("、。，．！？」』）】 ").contains(c); }
bool IsClosingBracket(QChar c) { return QStringLiteral("」』）】").contains(c); }
bool IsHiragana(QChar c) { return c.unicode() >= 0x3041 && c.unicode() <= 0x309F; }
bool OpensAPhrase(QChar c) { return QStringLiteral("「『（【").contains(c); }
// Marks a Japanese line never starts with, and small kana that belong to the sound before them.
bool NeverStartsALine(QChar c) {
  return QStringLiteral("、。，．！？」』）】ーぁぃぅぇぉっゃゅょァィゥェォッャュョ").contains(c) ||
         c.isLowSurrogate();
}

// Qt's file dialog leaves two of its labels unlinked: a screen reader would not say what the
// folder list and the file type list are. A native dialog has neither widget, and needs nothing.
void LinkLabels(QFileDialog& dialog) {
  const char* pairs[][2] = {{"lookInLabel", "lookInCombo"}, {"fileTypeLabel", "fileTypeCombo"}};
  for (const auto& pair : pairs) {
    auto* label = dialog.findChild<QLabel*>(QLatin1String(pair[0]));
    auto* list = dialog.findChild<QComboBox*>(QLatin1String(pair[1]));
    if (label && list && !label->buddy()) label->setBuddy(list);
  }
}

// A window shown a moment ago is placed by the window manager once it maps it; a box centred
// over it before then would stand where the window was before it was placed, in the screen's
// corner (the recovery question at start-up did).
void WaitUntilPlaced(QWidget* parent) {
  if (!parent || !parent->window()->isVisible()) return;
  QWindow* window = parent->window()->windowHandle();
  const QDeadlineTimer deadline(1000);
  while (window && !window->isExposed() && !deadline.hasExpired()) {
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    QThread::msleep(10);
  }
}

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

// Yes: write over the file; No: choose another name; Cancel: give up saving.
MessageResult AskToOverwrite(const FileDialog& dialog, QWidget* parent) {
  if (dialog.kind != FileDialog::Kind::Save || !dialog.OverwritePrompt) return MessageResult::Yes;
  if (!QFileInfo::exists(dialog.FileName)) return MessageResult::Yes;
  const Message question{dialog.Title.isEmpty() ? QStringLiteral("名前を付けて保存") : dialog.Title,
                         QStringLiteral("%1 は既に存在します。\n上書きしますか？").arg(dialog.FileName),
                         MessageIcon::Warning, MessageButtons::YesNoCancel};
  return Dialogs().ShowMessage(question, parent);
}

// How good a place is for a new line to start, best first.
enum BreakPlace { kBetweenPhrases, kBeforeAParticle, kAfterASlashInAName, kInAName, kNoBreak };

BreakPlace BreakBefore(QChar before, QChar c, bool inName) {
  if (NeverStartsALine(c) || OpensAPhrase(before)) return kNoBreak;
  if (IsClosingBracket(before) && IsHiragana(c)) return kBeforeAParticle;  // 「キャンセル」|を
  if (ClosesAPhrase(before) || OpensAPhrase(c)) return kBetweenPhrases;
  if (inName) return before == u'/' ? kAfterASlashInAName : kInAName;
  return kNoBreak;
}

QString BreakLine(const QString& line, const QFontMetrics& metrics, int width) {
  QStringList lines;
  int start = 0;
  int last[kNoBreak] = {-1, -1, -1, -1};  // the last place of each kind in the line
  int depth = 0;                          // of 「」
  for (int i = 0; i < line.size(); ++i) {
    if (i > start) {
      const BreakPlace place = BreakBefore(line[i - 1], line[i], depth > 0);
      if (place != kNoBreak) last[place] = i;
    }
    if (line[i] == u'「') ++depth;
    if (line[i] == u'」' && depth > 0) --depth;
    if (i == start || metrics.horizontalAdvance(line.mid(start, i - start + 1)) <= width) continue;
    int at = i;  // a phrase longer than a line breaks where it must
    for (const int place : last) {
      if (place > start) {
        at = place;
        break;
      }
    }
    lines << line.mid(start, at - start);
    start = at;
  }
  lines << line.mid(start);
  return lines.join(u'\n');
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
    const MessageResult overwrite = AskToOverwrite(*this, parent);
    if (overwrite != MessageResult::No) return overwrite == MessageResult::Yes;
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

QString BreakMessageLines(const QString& text, const QFontMetrics& metrics, int width) {
  QStringList lines;
  for (const QString& line : text.split(u'\n')) lines << BreakLine(line, metrics, width);
  return lines.join(u'\n');
}

MessageResult QtDialogHost::ShowMessage(const Message& message, QWidget* parent) {
  WaitUntilPlaced(parent);
  QMessageBox box(QtIcon(message.icon), message.title, QString(), QMessageBox::NoButton, parent);
  box.setTextFormat(Qt::PlainText);
  box.setText(BreakMessageLines(message.text, QFontMetrics(box.font()), kMessageLineWidth));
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
  LinkLabels(qtDialog);
  if (qtDialog.exec() != QDialog::Accepted || qtDialog.selectedFiles().isEmpty()) return false;
  dialog.FileName = qtDialog.selectedFiles().constFirst();
  return true;
}

int QtDialogHost::ShowModal(QDialog& dialog) { return dialog.exec(); }

}  // namespace zephtal::ui
