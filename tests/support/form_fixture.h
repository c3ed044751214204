// What the tests of the editor's windows share: a main window made fresh for every test function
// over one engine, a dialog host that answers from the test's script and fails the test on anything
// unscripted, a temporary folder, and the small file and typing helpers the tests use.
#pragma once

#include <QtTest>

#include <QDir>
#include <QFile>
#include <QMimeData>
#include <QTemporaryDir>
#include <QUrl>
#include <memory>

#include "convert.h"
#include "scripted_dialogs.h"
#include "sjis.h"
#include "text_control.h"
#include "zephtalUnit1.h"

#define VERIFY_AS_SCRIPTED(dialogs) \
  QVERIFY2((dialogs).Mismatches().isEmpty(), qPrintable((dialogs).Mismatches().join(u'\n')))

namespace formtest {

inline QByteArray Sjis(const QString& text) {
  const zephtal::SjisEncoded encoded = zephtal::EncodeSjis(text);
  if (!encoded.ok()) qFatal("test text has no Shift-JIS form");
  return encoded.bytes;
}

inline void WriteBytes(const QString& path, const QByteArray& bytes) {
  QFile file(path);
  if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
    qFatal("cannot write %s", qPrintable(path));
}

inline QByteArray ReadBytes(const QString& path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<unreadable>");
}

// Everything in a folder, hidden files too, by name.
inline QStringList Entries(const QString& folder) {
  return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
}

// Text typed as an input method commits it (QTest::keyClicks cannot type Japanese).
inline void Type(zephtal::ui::TextControl& text, const QString& what) {
  QInputMethodEvent commit;
  commit.setCommitString(what);
  QCoreApplication::sendEvent(&text, &commit);
}

// Types at the end of the document, which marks it modified; returns the whole text.
inline QString Edit(TForm1& form, const QString& typed = QStringLiteral("追記")) {
  form.RichEdit1->moveCursor(QTextCursor::End);
  form.RichEdit1->insertPlainText(typed);
  if (!form.RichEdit1->Modified()) qFatal("an edit left the document unmodified");
  return form.RichEdit1->Text();
}

// A drop as the desktop sends it: an accepted drag entering the text, then the drop. True when the
// drop was taken.
inline bool DropFiles(TForm1& form, const QStringList& paths) {
  QList<QUrl> urls;
  for (const QString& path : paths) urls << QUrl::fromLocalFile(path);
  QMimeData data;
  data.setUrls(urls);
  QWidget* target = form.RichEdit1->viewport();
  QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
  QCoreApplication::sendEvent(target, &enter);
  if (!enter.isAccepted()) return false;
  QDropEvent drop(QPoint(5, 5), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
  QCoreApplication::sendEvent(target, &drop);
  return drop.isAccepted();
}

inline QByteArray PageOf(const zephtal::Engine& engine) {
  return QByteArray(engine.Result(), engine.ResultLength());
}

// The members a test class of the main window inherits beside QObject. Its init() calls StartForm
// and its cleanup() EndForm; the engine is made once, at the first StartForm.
template <class Form = TForm1>
class FormFixture {
 protected:
  void StartForm(bool shown = true) {
    if (!engine_) engine_ = std::make_unique<zephtal::Engine>();
    dir_ = std::make_unique<QTemporaryDir>();
    QVERIFY(dir_->isValid());
    dialogs_ = std::make_unique<ScriptedDialogs>();
    form_ = std::make_unique<Form>(*engine_);
    if (shown) form_->show();
  }

  // Everything goes before the check, so that a failed check never leaves a dialog host behind.
  void EndForm() {
    const QStringList mismatches = dialogs_ ? dialogs_->Mismatches() : QStringList();
    form_.reset();
    dialogs_.reset();
    dir_.reset();
    QVERIFY2(mismatches.isEmpty(), qPrintable(mismatches.join(u'\n')));
  }

  zephtal::ui::TextControl& Text() const { return *form_->RichEdit1; }
  QString Path(const QString& name) const { return dir_->filePath(name); }

  // The message boxes asked so far, in order.
  QVector<zephtal::ui::Message> Messages() const {
    QVector<zephtal::ui::Message> messages;
    for (const auto& asked : dialogs_->asked()) {
      if (asked.kind == ScriptedDialogs::Kind::Message) messages << asked.message;
    }
    return messages;
  }

  std::unique_ptr<zephtal::Engine> engine_;
  std::unique_ptr<QTemporaryDir> dir_;
  std::unique_ptr<ScriptedDialogs> dialogs_;
  std::unique_ptr<Form> form_;
};

}  // namespace formtest
