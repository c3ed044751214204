// The scripted dialog host.
#include "scripted_dialogs.h"

namespace ui = zephtal::ui;

namespace {

// Answers the editor's dialogs from a script in place of a person. A test queues answers first;
// each of the three host calls then records the question in asked_ and takes its answer through
// Next(), which moves used_ along script_. A question that does not fit the answer at the head is
// noted in unexpected_ and gets a declining reply. Mismatches() joins those notes with the answers
// left over.
QString KindName(ScriptedDialogs::Kind kind) {
  switch (kind) {
    case ScriptedDialogs::Kind::Message:
      return QStringLiteral("message box");
    case ScriptedDialogs::Kind::FileDialog:
      return QStringLiteral("file dialog");
    case ScriptedDialogs::Kind::Modal:
      return QStringLiteral("modal form");
  }
  return {};
}

}  // namespace

ScriptedDialogs::ScriptedDialogs() { ui::SetDialogHost(this); }

// Sets no host at all, not an earlier one, so the lifetimes of two of these must not overlap.
ScriptedDialogs::~ScriptedDialogs() { ui::SetDialogHost(nullptr); }

void ScriptedDialogs::AnswerMessage(ui::MessageResult answer) {
  Answer a(Kind::Message);
  a.message = answer;
  script_.push_back(a);
}

void ScriptedDialogs::ChooseFile(const QString& path) {
  Answer a(Kind::FileDialog);
  a.chooses = true;
  a.path = path;
  script_.push_back(a);
}

void ScriptedDialogs::CancelFileDialog() { script_.push_back(Answer(Kind::FileDialog)); }

void ScriptedDialogs::CloseModal(int result, std::function<void(QDialog&)> look) {
  Answer a(Kind::Modal);
  a.result = result;
  a.look = std::move(look);
  script_.push_back(a);
}

QStringList ScriptedDialogs::Mismatches() const {
  QStringList all = unexpected_;
  for (int i = used_; i < script_.size(); ++i) {
    all << QStringLiteral("unused answer for a %1").arg(KindName(script_[i].kind));
  }
  return all;
}

const ScriptedDialogs::Answer* ScriptedDialogs::Next(Kind kind, const QString& what) {
  // An answer of another kind stays at the head: with a file answer queued, a message box gets
  // nullptr and the file dialog after it still gets its answer.
  if (used_ < script_.size() && script_[used_].kind == kind) {
    current_ = script_[used_++];
    return &current_;
  }
  unexpected_ << QStringLiteral("unscripted %1: %2").arg(KindName(kind), what);
  return nullptr;
}

ui::MessageResult ScriptedDialogs::ShowMessage(const ui::Message& message, QWidget*) {
  asked_.push_back(Asked{Kind::Message, message, {}, {}, false});
  const Answer* answer = Next(Kind::Message, message.text);
  if (answer) return answer->message;
  return message.buttons == ui::MessageButtons::Ok ? ui::MessageResult::Ok : ui::MessageResult::Cancel;
}

bool ScriptedDialogs::RunFileDialog(ui::FileDialog& dialog, QWidget*) {
  // Recorded before FileName is overwritten below, so a test sees the name the form proposed.
  asked_.push_back(Asked{Kind::FileDialog, {}, dialog, {}, false});
  const Answer* answer = Next(Kind::FileDialog, dialog.Filter);
  if (!answer || !answer->chooses) return false;
  dialog.FileName = answer->path;
  return true;
}

int ScriptedDialogs::ShowModal(QDialog& dialog) {
  Asked asked{Kind::Modal, {}, {}, dialog.objectName(), false};
  const Answer* next = Next(Kind::Modal, dialog.objectName());
  // A copy: a dialog that the form opens while look runs takes the next answer's place.
  const Answer answer = next ? *next : Answer(Kind::Modal);
  dialog.setResult(QDialog::Rejected);
  dialog.show();
  asked.wasVisible = dialog.isVisible();
  // Recorded before look runs, so a dialog opened from within look is listed after this one.
  asked_.push_back(asked);
  if (answer.look) answer.look(dialog);
  dialog.hide();
  return answer.result;
}
