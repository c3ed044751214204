// Modal dialogs and message boxes. The forms describe a dialog as data and ask the one DialogHost
// to run it; the default host shows real Qt dialogs, and tests install a host that answers from a
// script, so nothing ever waits for a person.
#pragma once

#include <QString>
#include <QStringList>

class QDialog;
class QFontMetrics;
class QWidget;

namespace zephtal::ui {

enum class MessageIcon { Error, Warning, Information, Question };
enum class MessageButtons { Ok, YesNoCancel };
enum class MessageResult { Ok, Yes, No, Cancel };

struct Message {
  QString title;
  QString text;
  MessageIcon icon = MessageIcon::Information;
  MessageButtons buttons = MessageButtons::Ok;
};

// An open or save dialog as the forms set it up; FileName carries the chosen file back.
struct FileDialog {
  enum class Kind { Open, Save };

  Kind kind = Kind::Open;
  QString Title;
  // Pairs of a description and a pattern: "Text (*.txt)|*.txt|All (*.*)|*.*"; a pattern may
  // list several globs separated by ";".
  QString Filter;
  QString DefaultExt;  // without the dot; added to a chosen name that has no extension
  QString FileName;
  bool OverwritePrompt = false;

  // Runs the dialog through the current host; true when the user chose a file. A save dialog
  // with OverwritePrompt asks before an existing file is chosen: No runs the dialog again,
  // Cancel gives up as the dialog's own Cancel does.
  bool Execute(QWidget* parent = nullptr);
};

// "desc|pattern|..." as Qt name filters: "desc (globs)" when desc does not show them already.
QStringList QtNameFilters(const QString& filter);
// name with ".ext" added when its file part has no extension and ext is not empty.
QString WithDefaultExtension(const QString& name, const QString& ext);

// A message's lines broken to fit width, where a Japanese reader expects a break: between phrases
// (after 、。！？」） and spaces, before 「（), or inside a quoted name such as a path, after a "/"
// if it can. Only a phrase longer than a whole line is broken inside.
QString BreakMessageLines(const QString& text, const QFontMetrics& metrics, int width);

class DialogHost {
 public:
  virtual ~DialogHost() = default;
  virtual MessageResult ShowMessage(const Message& message, QWidget* parent) = 0;
  // Returns true when the user chose a file; it is then in dialog.FileName.
  virtual bool RunFileDialog(FileDialog& dialog, QWidget* parent) = 0;
  // Shows a form modally and returns its result (QDialog::Accepted or Rejected, or done()'s value).
  virtual int ShowModal(QDialog& dialog) = 0;
};

// The host every form asks. Installing nullptr brings back the Qt host.
DialogHost& Dialogs();
void SetDialogHost(DialogHost* host);

// Shorthands over Dialogs().
MessageResult MessageBox(QWidget* parent, const QString& text, const QString& title, MessageIcon icon,
                         MessageButtons buttons = MessageButtons::Ok);
int ShowModal(QDialog& dialog);

// The Qt host, usable on its own.
class QtDialogHost : public DialogHost {
 public:
  MessageResult ShowMessage(const Message& message, QWidget* parent) override;
  bool RunFileDialog(FileDialog& dialog, QWidget* parent) override;
  int ShowModal(QDialog& dialog) override;
};

}  // namespace zephtal::ui
