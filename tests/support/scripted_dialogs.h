// A dialog host for tests: it answers every message box, file dialog and modal form from a
// script given in advance, records what was asked, and notes anything asked that the script did
// not expect, so that a test never waits for a person and a missing answer fails it instead.
#pragma once

#include <QDialog>
#include <QVector>
#include <functional>

#include "dialogs.h"

class ScriptedDialogs : public zephtal::ui::DialogHost {
 public:
  enum class Kind { Message, FileDialog, Modal };

  struct Asked {
    Kind kind;
    zephtal::ui::Message message;        // Kind::Message
    zephtal::ui::FileDialog fileDialog;  // Kind::FileDialog, as the form set it up
    QString formName;                    // Kind::Modal: the form's objectName
    bool wasVisible = false;             // Kind::Modal: the form was on screen while "open"
  };

  // Installs itself as the host for its lifetime.
  ScriptedDialogs();
  ~ScriptedDialogs() override;

  // The script, answered in order.
  void AnswerMessage(zephtal::ui::MessageResult answer);
  void ChooseFile(const QString& path);
  void CancelFileDialog();
  // While the form is "open", look runs with it shown; then the form ends with result.
  void CloseModal(int result = QDialog::Accepted, std::function<void(QDialog&)> look = {});

  const QVector<Asked>& asked() const { return asked_; }
  // Questions asked without a matching answer, and answers never used; empty when all went
  // as scripted.
  QStringList Mismatches() const;

  zephtal::ui::MessageResult ShowMessage(const zephtal::ui::Message& message, QWidget* parent) override;
  bool RunFileDialog(zephtal::ui::FileDialog& dialog, QWidget* parent) override;
  int ShowModal(QDialog& dialog) override;

 private:
  struct Answer {
    explicit Answer(Kind k = Kind::Message) : kind(k) {}
    Kind kind;
    zephtal::ui::MessageResult message = zephtal::ui::MessageResult::Cancel;
    bool chooses = false;
    QString path;
    int result = QDialog::Rejected;
    std::function<void(QDialog&)> look;
  };
  // The next answer if it is of this kind; otherwise notes the mismatch and returns nullptr.
  const Answer* Next(Kind kind, const QString& what);

  QVector<Answer> script_;
  int used_ = 0;
  QVector<Asked> asked_;
  QStringList unexpected_;
  Answer current_;
};
