// What the editor does for today's desktop: the status bar (caret, lines, the conversion's byte
// count and its limit), opening a file named on the command line, crash recovery, and the
// standard shortcuts. Offscreen; every dialog is answered by a script.
#include <QtTest>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <QLabel>
#include <QLockFile>
#include <QStatusBar>

#include "convert.h"
#include "form_fixture.h"
#include "forms.h"
#include "html_page.h"
#include "recovery.h"
#include "startup.h"
#include "status_panels.h"

using zephtal::ConversionInput;
using zephtal::InputRefusal;
using zephtal::kRecoveryDelayMs;
using zephtal::LeftDocument;
using zephtal::ParseRecoveryFile;
using zephtal::RecoveredDocument;
using zephtal::Recovery;
using zephtal::RecoveryFileBytes;

// The _data functions pass DocumentFormat through a QTest column, and QFETCH can take it back out
// only if the type is known to Qt's meta-type system.
Q_DECLARE_METATYPE(zephtal::DocumentFormat)

namespace ui = zephtal::ui;
using formtest::Edit;
using formtest::Entries;
using formtest::Sjis;
using formtest::Type;
using formtest::WriteBytes;
using zephtal::DocumentFormat;
using zephtal::TextEncoding;

namespace {

// 1,024 lines of 49 "あ": 102,398 bytes as the conversion takes it (CR LF between lines).
QString JapaneseLines() {
  // Each "あ" is 2 bytes in Shift-JIS, so a line is 98 bytes and 1,024 lines are 100,352. The 1,023
  // breaks between them add 2,046, which makes 102,398, two bytes under the limit of 102,400. The
  // rows below rely on that gap of two.
  QStringList lines;
  for (int i = 0; i < 1024; ++i) lines << QString(49, QChar(u'あ'));
  return lines.join(u'\n');
}

// The text an editor shows when it starts without a document, or when it refuses the one it was
// given. It has one line break, hence the "全 2 行" expected at the start.
const QString kFirstLines = QStringLiteral(
    "１行目はタイトルです（この行にタイトルとなる文字を書き込んで下さい）\n"
    "２行目から本文です。");

// A lock file as a run leaves it when it dies: its process is gone, the file stays.
void LeaveLockOfADeadProcess(const QString& path) {
  // The lock must name a process that really existed and has ended, so a child takes it.
  // QLockFile's destructor would remove the file, which is why the child must not return from here
  // normally.
  const pid_t child = fork();
  if (child == 0) {
    QLockFile lock(path);
    lock.tryLock(0);
    _exit(0);  // no destructor runs, so the lock file stays as a crash leaves it
  }
  // Reaping the child matters: until then it stays as a zombie whose process id still exists, and
  // the lock would not yet look like a dead process's.
  waitpid(child, nullptr, 0);
}

// Use it as QVERIFY(a == b). QCOMPARE compares inside a QtTest template, which would not find an
// operator declared in this file's unnamed namespace.
bool operator==(const RecoveredDocument& a, const RecoveredDocument& b) {
  return a.name == b.name && a.format == b.format && a.text == b.text;
}

}  // namespace

// QtTest runs the private slots as tests, with init() and cleanup() around each data row, so no
// row sees the form or the files of another. The fixture supplies form_, dialogs_, engine_, dir_,
// Text() and Messages(). Answers for dialogs are queued on dialogs_ before the step that asks, and
// timers are mostly bypassed by calling their handlers directly.
class TestDesktop : public QObject, formtest::FormFixture<> {
  Q_OBJECT

  StatusPanels& Panels() const { return *form_->StatusPanels1; }
  QString States() const { return dir_->filePath("state"); }  // the recovery files' folder
  QString Caption() const { return form_->windowTitle(); }

  // A run that edits a document and dies before it saves: its window never closes.
  void CrashAfterEditing(qint64 id, const QString& document, const QString& typed) {
    // The form is given a pointer to the Recovery, so the Recovery is declared first and is
    // destroyed last.
    Recovery recovery(States(), id);
    TForm1 form(*engine_);
    StartEditor(form, document, &recovery);
    Edit(form, typed);
    // Calls the timer's handler directly instead of waiting kRecoveryDelayMs. The form is then
    // destroyed without close(), so the steps that drop the recovery file on closing do not run
    // and the file stays in States().
    form.RecoveryTimerTimer();
  }

 private slots:
  void init() { StartForm(); }
  void cleanup() { EndForm(); }

  // The status bar.

  void thePanelsStandLeftOfTheEncoding() {
    const QList<QWidget*> panels{Panels().ModifiedPanel, Panels().CaretPanel, Panels().LinesPanel,
                                 Panels().SizePanel, form_->EncodingPanel};
    // Compares neighbours, so it stops one short of the end. x() is relative to the parent widget,
    // so the positions can be compared only once the parents are known to be the same.
    for (int i = 0; i + 1 < panels.size(); ++i) {
      QCOMPARE(panels[i]->parentWidget(), panels[i + 1]->parentWidget());
      QVERIFY2(panels[i]->x() < panels[i + 1]->x(), qPrintable(panels[i]->objectName()));
    }
    QCOMPARE(Panels().CaretPanel->text(), QStringLiteral("1 行 1 桁"));
    QCOMPARE(Panels().LinesPanel->text(), QStringLiteral("全 2 行"));
  }

  // The count is the conversion's own: a text that shows no warning is one it takes.
  void theByteCountIsWhatTheConversionTakes_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("bytes");
    const QString lines = JapaneseLines();
    // 102,398 + 2 = 102,400, exactly the limit, which is still accepted.
    QTest::newRow("Japanese at the limit") << lines + "い" << 102400;
    QTest::newRow("Japanese one byte over") << lines + "いa" << 102401;
    // Two half-width kana at one byte each fill the last two bytes. Counted as two bytes each they
    // would give 102,402 and the row would fail.
    QTest::newRow("half-width kana are one byte") << lines + "ｱｲ" << 102400;
    // Dropping four "あ" takes 8 bytes off, leaving 102,390. The emoji counts as 9, the length of a
    // reference such as &#128512;, and the "a" as 1, which makes 102,400.
    QTest::newRow("a character outside Shift-JIS counts as its reference, at the limit")
        << lines.chopped(4) + "😀a" << 102400;
    QTest::newRow("a character outside Shift-JIS counts as its reference, over")
        << lines.chopped(4) + "😀ab" << 102401;
    QTest::newRow("empty") << "" << 0;
  }
  void theByteCountIsWhatTheConversionTakes() {
    QFETCH(QString, text);
    QFETCH(int, bytes);
    Text().SetText(text);
    // Counts now instead of waiting for RecountTimer. The same expected number is then checked
    // against the panel and against ConversionInput, so the two cannot drift apart unnoticed.
    Panels().Recount();
    QCOMPARE(Panels().ByteCount(), bytes);
    QCOMPARE(ConversionInput(text).size(), bytes);
    // Strictly greater: 102,400 bytes pass and 102,401 do not. This one flag decides the
    // conversion's refusal, the wording of the panel and its colour, so the three have to agree.
    const bool over = bytes > zephtal::kMaxInputBytes;
    QCOMPARE(InputRefusal(ConversionInput(text)) ==
                 QStringLiteral("テキストファイルが制限の100KByteを越えています！"),
             over);

    // The Japanese locale groups the digits, so 102401 is expected as "102,401".
    const QString count = QLocale(QLocale::Japanese).toString(bytes);
    QCOMPARE(Panels().SizePanel->text(),
             over ? count + QStringLiteral(" / 102,400 バイト（上限超過）") : count + " / 102,400 バイト");
    QCOMPARE(Panels().SizePanel->palette().color(QPalette::WindowText) == QColor(0xc0, 0, 0), over);
    // Red or not, the count keeps the font of its neighbours.
    QCOMPARE(QFontInfo(Panels().SizePanel->font()).family(), QFontInfo(Panels().LinesPanel->font()).family());
    QCOMPARE(Panels().SizePanel->font(), Panels().LinesPanel->font());
  }

  // Typing shows the caret at once; the count follows once typing pauses.
  void typingRecountsAfterAPause() {
    // Starts exactly at the limit, so that the first typed letter takes the text over it.
    Text().SetText(JapaneseLines() + "い");
    Panels().Recount();
    Text().moveCursor(QTextCursor::End);
    Type(Text(), QStringLiteral("a"));
    // The last line holds 49 "あ", the "い" and the "a", 51 characters, so the caret after them is
    // at column 52.
    QCOMPARE(Panels().CaretPanel->text(), QStringLiteral("1,024 行 52 桁"));  // one style for every number
    // The text is already 102,401 bytes, but the count still shows the value from before the key,
    // because the pause has not passed.
    QCOMPARE(Panels().ByteCount(), 102400);
    QVERIFY(Panels().RecountTimer->isActive());
    QVERIFY(Panels().RecountTimer->isSingleShot());
    QCOMPARE(Panels().RecountTimer->interval(), StatusPanels::kRecountDelayMs);

    Type(Text(), QStringLiteral("b"));  // each edit starts the wait again
    // Asks for just over half of the delay, which leaves room for the time the key event itself
    // takes.
    QVERIFY(Panels().RecountTimer->remainingTime() > StatusPanels::kRecountDelayMs / 2);
    // QTRY_VERIFY keeps the event loop running while it waits. Without that the timer could not
    // fire.
    QTRY_VERIFY(!Panels().RecountTimer->isActive());
    QCOMPARE(Panels().ByteCount(), 102402);
    QVERIFY(Panels().SizePanel->text().endsWith(QStringLiteral("（上限超過）")));

    // With the caret at the start, each Delete removes one "あ" of 2 bytes: 102,402 - 4 = 102,398.
    // The count is under the limit again, so the warning colour has to go.
    Text().SetSelection(0, 0);
    QTest::keyClick(&Text(), Qt::Key_Delete);
    QTest::keyClick(&Text(), Qt::Key_Delete);
    Panels().Recount();
    QCOMPARE(Panels().ByteCount(), 102398);
    QCOMPARE(Panels().SizePanel->palette().color(QPalette::WindowText),
             Panels().LinesPanel->palette().color(QPalette::WindowText));
  }

  // The caption names the document; the status bar says whether it has unsaved changes.
  void theStatusBarSignsUnsavedChanges() {
    QCOMPARE(Panels().ModifiedPanel->text(), QString());
    Type(Text(), QStringLiteral("あ"));
    QCOMPARE(Panels().ModifiedPanel->text(), QStringLiteral("変更あり"));
    QCOMPARE(Caption(), QStringLiteral("NewFile.txt - ZEPHTAL for Win"));
    Text().Undo();  // back to the saved text, but changed since it was saved
    QCOMPARE(Panels().ModifiedPanel->text(), QStringLiteral("変更あり"));
    // The document has no file yet, so Save asks for a name. The answer has to be in place before
    // the click.
    dialogs_->ChooseFile(Path("memo.txt"));
    form_->FileSaveClick();
    QCOMPARE(Panels().ModifiedPanel->text(), QString());
    // The panel is empty again here, and it must still keep its place left of the caret panel.
    QVERIFY(Panels().ModifiedPanel->x() < Panels().CaretPanel->x());
  }

  // Positions are UTF-16 units in "一行目\n二行目😀x\n". The first break is at 3, the second line begins
  // at 4, the emoji takes 7 and 8, "x" is at 9, the last break at 10 and the end of the text at
  // 11.
  void caretAndLines_data() {
    QTest::addColumn<int>("position");
    QTest::addColumn<QString>("caret");
    QTest::newRow("start") << 0 << "1 行 1 桁";
    QTest::newRow("end of the first line") << 3 << "1 行 4 桁";
    QTest::newRow("start of the second line") << 4 << "2 行 1 桁";
    // Four characters stand before position 9 on this line, so the column is 5. Counting UTF-16
    // units would give 6, because the emoji takes two of them.
    QTest::newRow("after a character outside the BMP") << 9 << "2 行 5 桁";
    // A break at the end of the text opens another line, which is why this text has 3 lines and
    // the caret can stand on the third.
    QTest::newRow("the empty last line") << 11 << "3 行 1 桁";
  }
  void caretAndLines() {
    QFETCH(int, position);
    QFETCH(QString, caret);
    Text().SetText(QStringLiteral("一行目\n二行目😀x\n"));
    Text().SetSelection(position, 0);
    QCOMPARE(Panels().CaretPanel->text(), caret);
    QCOMPARE(Panels().LinesPanel->text(), QStringLiteral("全 3 行"));
  }

  void aNewDocumentRecountsItsLines() {
    Text().SetText(QStringLiteral("a\nb\nc\nd"));
    QCOMPARE(Panels().LinesPanel->text(), QStringLiteral("全 4 行"));
    form_->FileNewClick();
    // An empty document still has one line. The line and caret panels follow without Recount(),
    // whereas the byte count is read only after it.
    QCOMPARE(Panels().LinesPanel->text(), QStringLiteral("全 1 行"));
    QCOMPARE(Panels().CaretPanel->text(), QStringLiteral("1 行 1 桁"));
    Panels().Recount();
    QCOMPARE(Panels().SizePanel->text(), QStringLiteral("0 / 102,400 バイト"));
  }

  // Standard shortcuts on real text: the text control's own handling of Ctrl+Z and Ctrl+A must not
  // run beside the menu's, or one key would undo two edits.

  void ctrlZUndoesOneEditAndCtrlASelectsAll() {
    // Qt delivers shortcuts to the active window only, so the key sequences below would do nothing
    // before the window is active and the text has the focus.
    form_->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(form_.get()));
    Text().setFocus();
    Text().SetText(QStringLiteral("本文"));
    Text().SetSelection(2, 0);
    Type(Text(), QStringLiteral("一"));
    Text().SetSelection(0, 0);  // a second edit elsewhere is a second undo step
    Type(Text(), QStringLiteral("二"));
    QCOMPARE(Text().Text(), QStringLiteral("二本文一"));

    QTest::keySequence(&Text(), QKeySequence("Ctrl+Z"));
    // One undo step takes back "二" alone. If the text control handled the key as well as the menu,
    // "一" would be gone too and "本文" would remain.
    QCOMPARE(Text().Text(), QStringLiteral("本文一"));
    QTest::keySequence(&Text(), QKeySequence("Ctrl+A"));
    QCOMPARE(Text().SelStart(), 0);
    QCOMPARE(Text().SelLength(), Text().Length());
  }

  // Opening the file named on the command line.

  void theCommandLineNamesOneFile_data() {
    // The first argument is the program's own name, as in argv, so the document is looked for
    // after it.
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("document");
    QTest::newRow("none") << QStringList{"zephtal"} << "";
    QTest::newRow("a file") << QStringList{"zephtal", "/tmp/a.txt"} << "/tmp/a.txt";
    QTest::newRow("several: the first") << QStringList{"zephtal", "a.txt", "b.txt"} << "a.txt";
    // After "--" nothing is read as an option, so a file whose name begins with a dash can still
    // be opened.
    QTest::newRow("a name that looks like an option") << QStringList{"zephtal", "--", "-a.txt"} << "-a.txt";
  }
  void theCommandLineNamesOneFile() {
    QFETCH(QStringList, arguments);
    QFETCH(QString, document);
    QCOMPARE(DocumentArgument(arguments), document);
  }

  // Rows with a text expect it without the file's last line break and with LF between lines. Rows
  // with an empty text expect an error message and an editor that looks as if no file had been
  // named.
  void aFileOnTheCommandLineOpensAsFileOpenWould_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("text");  // empty: the file is refused
    QTest::addColumn<QString>("encoding");
    QTest::newRow("Shift-JIS") << "memo.txt" << Sjis("題名\r\n本文～\r\n") << "題名\n本文～"
                               << "Shift-JIS";
    QTest::newRow("UTF-8") << "memo.txt" << QStringLiteral("題名\n本文😀\n").toUtf8() << "題名\n本文😀"
                           << "UTF-8";
    // Plain ASCII is valid in both encodings, and the expected answer for it is Shift-JIS.
    QTest::newRow("any extension") << "memo.md" << QByteArray("# a\r\n") << "# a"
                                   << "Shift-JIS";
    // The link itself exists, so this is an error and not a new document, unlike a name under
    // which nothing exists at all.
    QTest::newRow("a link to nothing") << "link.txt" << QByteArray() << ""
                                       << "Shift-JIS";
    // 0x80 cannot begin a character in UTF-8, and the row expects it to be refused as Shift-JIS
    // too.
    QTest::newRow("neither encoding") << "bad.txt" << QByteArray("a\n\x80\n") << ""
                                      << "Shift-JIS";
    QTest::newRow("a FIFO, which would wait for a writer") << "fifo.txt" << QByteArray() << ""
                                                           << "Shift-JIS";
    // The name is absolute, so it is used as it stands and not placed in the test's folder. Its
    // empty bytes also mean that nothing is written to it.
    QTest::newRow("a device whose bytes never end") << "/dev/zero" << QByteArray() << ""
                                                    << "Shift-JIS";
  }
  void aFileOnTheCommandLineOpensAsFileOpenWould() {
    QFETCH(QString, name);
    QFETCH(QByteArray, bytes);
    QFETCH(QString, text);
    QFETCH(QString, encoding);
    const QString path = QDir::isAbsolutePath(name) ? name : Path(name);
    // Rows without bytes get no ordinary file here. The FIFO and the link are made by the next
    // lines instead.
    if (!bytes.isEmpty()) WriteBytes(path, bytes);
    if (name == "fifo.txt") QCOMPARE(mkfifo(QFile::encodeName(path).constData(), 0644), 0);
    if (name == "link.txt") QVERIFY(QFile::link(Path("nowhere.txt"), path));
    // A refused file brings up a message box inside StartEditor, so its answer must be queued
    // before that call. Rows that open a file queue none and later check that no message came.
    if (text.isEmpty()) dialogs_->AnswerMessage(ui::MessageResult::Ok);

    StartEditor(*form_, DocumentArgument({"zephtal", path}), nullptr);

    QVERIFY(form_->isVisible());
    QVERIFY(!Text().Modified());
    QCOMPARE(form_->EncodingPanel->text(), encoding);
    if (text.isEmpty()) {
      const ui::Message error = Messages().value(0);
      QVERIFY2(error.text.startsWith(QStringLiteral("「%1」").arg(path)), qPrintable(error.text));
      QCOMPARE(error.icon, ui::MessageIcon::Error);
      QCOMPARE(error.title, QStringLiteral("ZEPHTAL for Win"));
      QCOMPARE(Text().Text(), kFirstLines);
      QCOMPARE(Caption(), QStringLiteral("NewFile.txt - ZEPHTAL for Win"));
      return;
    }
    QVERIFY(Messages().isEmpty());
    QCOMPARE(Text().Text(), text);
    QCOMPARE(Caption(), path + " - ZEPHTAL for Win");
    // Save goes on using this name, so it must be the path that was opened.
    QCOMPARE(form_->SaveDialog1.FileName, path);
  }

  // As desktop editors do: "zephtal new.txt" starts new.txt, and nothing is written until Save.
  void aNameThatNamesNothingYetStartsThatDocument() {
    // The name is relative, so it depends on the current folder, which belongs to the whole
    // process. It is put back before the next check, since a failing QVERIFY returns at once and
    // would leave later tests in the wrong folder.
    const QString previous = QDir::currentPath();
    QVERIFY(QDir::setCurrent(dir_->path()));
    StartEditor(*form_, DocumentArgument({"zephtal", "新しい文書.txt"}), nullptr);
    QDir::setCurrent(previous);
    const QString path = QFileInfo(Path("新しい文書.txt")).absoluteFilePath();
    QVERIFY(Messages().isEmpty());
    QCOMPARE(Text().Text(), QString());
    QVERIFY(!Text().Modified());
    QCOMPARE(Caption(), path + " - ZEPHTAL for Win");
    QCOMPARE(form_->EncodingPanel->text(), QStringLiteral("Shift-JIS"));
    QVERIFY(Entries(dir_->path()).isEmpty());

    Edit(*form_, QStringLiteral("題名"));
    form_->FileSaveClick();  // no dialog: the document has its name
    // 題名 in Shift-JIS followed by CR LF: a new document is saved in these defaults, and Save ends
    // the last line although the text has no break there.
    QCOMPARE(formtest::ReadBytes(path), Sjis("題名\r\n"));
    QVERIFY(!Text().Modified());
  }

  void aRelativeNameIsKeptAsAFullPath() {
    WriteBytes(Path("memo.txt"), "a\r\n");
    const QString previous = QDir::currentPath();
    QVERIFY(QDir::setCurrent(dir_->path()));
    StartEditor(*form_, DocumentArgument({"zephtal", "memo.txt"}), nullptr);
    // Save runs after the folder has changed back, so it reaches memo.txt only if the name was
    // made absolute when the file was opened.
    QDir::setCurrent(previous);
    QCOMPARE(form_->SaveDialog1.FileName, QFileInfo(Path("memo.txt")).absoluteFilePath());
    Edit(*form_, "b");
    form_->FileSaveClick();
    // Two letters and CR LF make 4 bytes. Had the save gone elsewhere, the file would still have
    // its first 3.
    QCOMPARE(QFile(Path("memo.txt")).size(), 4);
  }

  void withoutAFileTheEditorStartsAsBefore() {
    // The state folder holds no files of earlier runs, so even with a Recovery the start must ask
    // nothing.
    Recovery recovery(States(), 1);
    StartEditor(*form_, DocumentArgument({"zephtal"}), &recovery);
    QVERIFY(form_->isVisible());
    QCOMPARE(Text().Text(), kFirstLines);
    QVERIFY(!Text().Modified());
    QCOMPARE(Caption(), QStringLiteral("NewFile.txt - ZEPHTAL for Win"));
    QVERIFY(dialogs_->asked().isEmpty());
  }

  // Crash recovery.

  void theStateFolder_data() {
    QTest::addColumn<QByteArray>("stateHome");
    QTest::addColumn<QString>("folder");
    QTest::newRow("XDG_STATE_HOME") << QByteArray("/xdg/state") << "/xdg/state/zephtal";
    QTest::newRow("unset") << QByteArray() << QDir::homePath() + "/.local/state/zephtal";
    QTest::newRow("relative, so ignored")
        << QByteArray("state") << QDir::homePath() + "/.local/state/zephtal";
  }
  void theStateFolder() {
    QFETCH(QByteArray, stateHome);
    QFETCH(QString, folder);
    const QByteArray old = qgetenv("XDG_STATE_HOME");
    const bool wasSet = qEnvironmentVariableIsSet("XDG_STATE_HOME");
    // A null array stands for an unset variable, which differs from one set to an empty value.
    stateHome.isNull() ? qunsetenv("XDG_STATE_HOME") : qputenv("XDG_STATE_HOME", stateHome);
    const QString found = Recovery::DefaultFolder();
    // The environment belongs to the whole process, so it is restored before the comparison, which
    // could return early.
    wasSet ? qputenv("XDG_STATE_HOME", old) : qunsetenv("XDG_STATE_HOME");
    QCOMPARE(found, folder);
  }

  void theFileKeepsNameEncodingAndText_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<DocumentFormat>("format");
    QTest::addColumn<QString>("text");
    // A default DocumentFormat is Shift-JIS with CR LF. The three values given in other rows are
    // the encoding, the mark and whether lines end in CR LF.
    QTest::newRow("new Shift-JIS document") << "NewFile.txt" << DocumentFormat{} << "題名\n本文";
    QTest::newRow("UTF-8 with mark, LF")
        << "/home/u/メモ.txt" << DocumentFormat{TextEncoding::Utf8, true, false} << "😀\n\n";
    // The header is made of lines, so a break in the name must be escaped. The name also contains
    // "%0A" as plain characters, and reading must not turn that into a second break.
    QTest::newRow("a name with a line break and %") << "/a\nb%0A.txt" << DocumentFormat{} << "x";
    // A blank line ends the header, and this text has blank lines and a "name=" line of its own.
    // It survives only if the header ends at the first blank line and the rest is taken as it is.
    QTest::newRow("a text that looks like a header")
        << "a.txt" << DocumentFormat{TextEncoding::Utf8, false, true} << "\n\nname=x\n\n";
    QTest::newRow("no text") << "a.txt" << DocumentFormat{} << "";
  }
  void theFileKeepsNameEncodingAndText() {
    QFETCH(QString, name);
    QFETCH(DocumentFormat, format);
    QFETCH(QString, text);
    const RecoveredDocument document{name, format, text};
    const std::optional<RecoveredDocument> read = ParseRecoveryFile(RecoveryFileBytes(document));
    QVERIFY(read);
    QVERIFY(*read == document);
  }

  void whatIsNotARecoveryFileIsNotRead_data() {
    QTest::addColumn<QByteArray>("bytes");
    // Most rows spoil one thing in a valid file, so a row that is refused is refused for that one
    // reason. The replacements depend on the exact header text, and if that changes they must
    // change too, or the file stays valid and the row fails.
    const QByteArray good = RecoveryFileBytes({"a.txt", DocumentFormat{}, "text"});
    QTest::newRow("empty") << QByteArray();
    QTest::newRow("some other file") << QByteArray("hello\n\nworld");
    // Cuts just before the blank line, leaving a complete header with neither its end nor a text.
    QTest::newRow("no end of the header") << good.left(good.indexOf("\n\n"));
    QTest::newRow("unknown encoding") << QByteArray(good).replace("Shift-JIS", "EUC-JP");
    QTest::newRow("bad flag") << QByteArray(good).replace("crlf=1", "crlf=yes");
    QTest::newRow("no name") << QByteArray(good).replace("name=a.txt\n", "");
  }
  void whatIsNotARecoveryFileIsNotRead() {
    QFETCH(QByteArray, bytes);
    QVERIFY(!ParseRecoveryFile(bytes));
  }

  // The file appears a pause after an edit and goes once the changes are saved or dropped.
  void theFileLivesWhileChangesAreUnsaved_data() {
    QTest::addColumn<QString>("end");
    // These names are also the script: the test compares them with == and endsWith to choose its
    // steps. A name changed here must be changed there too.
    for (const char* end : {"Save", "Save As", "New, dropping the changes", "Open, dropping the changes",
                            "close, dropping the changes", "close, saving"}) {
      QTest::newRow(end) << end;
    }
  }
  void theFileLivesWhileChangesAreUnsaved() {
    QFETCH(QString, end);
    const QString memo = Path("memo.txt");
    WriteBytes(memo, QStringLiteral("題名\n").toUtf8());
    Recovery recovery(States(), 1);
    StartEditor(*form_, memo, &recovery);
    QVERIFY(!QFile::exists(recovery.FilePath()));
    form_->RecoveryTimerTimer();  // an unmodified document leaves nothing behind
    QVERIFY(!QFile::exists(recovery.FilePath()));

    // Edit returns the whole text after the change, which is what the recovery file must hold.
    const QString text = Edit(*form_);
    QVERIFY(form_->RecoveryTimer->isActive());
    QVERIFY(form_->RecoveryTimer->isSingleShot());
    QCOMPARE(form_->RecoveryTimer->interval(), kRecoveryDelayMs);
    QVERIFY(!QFile::exists(recovery.FilePath()));
    form_->RecoveryTimerTimer();
    QFile file(recovery.FilePath());
    QVERIFY(file.open(QIODevice::ReadOnly));
    const std::optional<RecoveredDocument> kept = ParseRecoveryFile(file.readAll());
    QVERIFY(kept);
    // memo.txt was written as UTF-8 without a mark and with LF, and the recovery file must
    // remember that, not the defaults of a new document.
    QVERIFY(*kept == (RecoveredDocument{memo, DocumentFormat{TextEncoding::Utf8, false, false}, text}));
    QCOMPARE(Entries(dir_->path()), QStringList({"memo.txt", "state"}));  // nothing beside the document

    if (end == "Save") form_->FileSaveClick();
    if (end == "Save As") {
      dialogs_->ChooseFile(Path("other.txt"));
      form_->FileSaveAsClick();
    }
    // New, Open and close each ask first whether to save the changes, so one "No" serves these
    // three rows.
    if (end.endsWith("dropping the changes")) dialogs_->AnswerMessage(ui::MessageResult::No);
    if (end == "New, dropping the changes") form_->FileNewClick();
    if (end == "Open, dropping the changes") {
      dialogs_->ChooseFile(memo);
      form_->FileOpenClick();
    }
    if (end == "close, dropping the changes") QVERIFY(form_->close());
    if (end == "close, saving") {
      dialogs_->AnswerMessage(ui::MessageResult::Yes);
      // Saving on close asks for a file name even though the document has one. A name not yet
      // taken avoids the further question about overwriting.
      dialogs_->ChooseFile(Path("other.txt"));
      QVERIFY(form_->close());
    }
    // New and Open replace the text and the saves store it, so it ends unmodified. A close that
    // drops the changes leaves the text as it was, still marked as modified.
    QCOMPARE(Text().Modified(), end == "close, dropping the changes");
    QVERIFY(!QFile::exists(recovery.FilePath()));
    QVERIFY(!form_->RecoveryTimer->isActive());
  }

  void aCrashedRunsTextIsOffered_data() {
    QTest::addColumn<int>("answer");
    QTest::newRow("Yes restores") << int(ui::MessageResult::Yes);
    QTest::newRow("No discards") << int(ui::MessageResult::No);
    QTest::newRow("Cancel keeps it for later") << int(ui::MessageResult::Cancel);
  }
  void aCrashedRunsTextIsOffered() {
    QFETCH(int, answer);
    const QString memo = Path("memo.txt");
    WriteBytes(memo, QStringLiteral("題名\n").toUtf8());
    // Run 1 crashes with the change unsaved. The run under test has id 2, so the two have
    // different files in the same folder.
    CrashAfterEditing(1, memo, QStringLiteral("\n失われるはずの変更"));
    const QString left = States() + "/1.recovery";
    QVERIFY(QFile::exists(left));

    Recovery recovery(States(), 2);
    dialogs_->AnswerMessage(ui::MessageResult(answer));
    // No document is named on this start, so the question and the restored name come from the
    // recovery file alone.
    StartEditor(*form_, QString(), &recovery);

    const ui::Message question = Messages().value(0);
    QVERIFY2(question.text.startsWith(
                 QStringLiteral("前回正常に終了しなかったときの「%1」の変更が残っています（").arg(memo)),
             qPrintable(question.text));
    // Each answer says what it does.
    QVERIFY(question.text.endsWith(
        QStringLiteral("復元しますか？\n"
                       "「いいえ」を選ぶと破棄します。\n"
                       "「キャンセル」を選ぶと今は復元せず、次に起動したときにもう一度たずねます。")));
    QCOMPARE(question.icon, ui::MessageIcon::Question);
    QCOMPARE(question.buttons, ui::MessageButtons::YesNoCancel);
    QCOMPARE(question.title, QStringLiteral("ZEPHTAL for Win"));

    if (ui::MessageResult(answer) == ui::MessageResult::Yes) {
      QCOMPARE(Text().Text(), QStringLiteral("題名\n失われるはずの変更"));
      QVERIFY(Text().Modified());
      QCOMPARE(Caption(), memo + " - ZEPHTAL for Win");
      QCOMPARE(form_->EncodingPanel->text(), QStringLiteral("UTF-8"));
      QVERIFY(!QFile::exists(left));
      QVERIFY(QFile::exists(recovery.FilePath()));  // this run keeps the text from now on
      dialogs_->AnswerMessage(ui::MessageResult::Yes);
      dialogs_->ChooseFile(memo);
      // memo.txt still exists from the start of the test, so saving under its name asks a second
      // question.
      dialogs_->AnswerMessage(ui::MessageResult::Yes);  // overwrite
      QVERIFY(form_->close());
      QCOMPARE(QFile(memo).size(), QByteArray("題名\n失われるはずの変更\n").size());
      QVERIFY(!QFile::exists(recovery.FilePath()));
      return;
    }
    QCOMPARE(Text().Text(), kFirstLines);
    QVERIFY(!Text().Modified());
    QCOMPARE(QFile::exists(left), ui::MessageResult(answer) == ui::MessageResult::Cancel);
    QVERIFY(!QFile::exists(recovery.FilePath()));
    // Run 2 is still alive here. That run 3 can claim the file after Cancel shows that Cancel
    // gives up run 2's claim as well as keeping the file.
    Recovery later(States(), 3);
    QCOMPARE(later.ClaimLeftDocuments().size(),
             ui::MessageResult(answer) == ui::MessageResult::Cancel ? 1 : 0);
  }

  // Only the files of runs that are gone are offered, and each by one starting run only.
  void whichFilesAreOffered_data() {
    QTest::addColumn<QString>("owner");
    QTest::addColumn<bool>("offered");
    QTest::newRow("no lock: a run that ended without its window closing") << "none" << true;
    QTest::newRow("the lock of a dead process") << "dead" << true;
    QTest::newRow("a running copy's") << "running" << false;
    QTest::newRow("a running copy's, locked an hour ago") << "running, old" << false;
    QTest::newRow("claimed by another starting copy") << "claimed" << false;
  }
  void whichFilesAreOffered() {
    QFETCH(QString, owner);
    QFETCH(bool, offered);
    // These live until the end of the test, so a running or claiming copy still holds its lock
    // while the starting one looks. They stay empty in the rows that do not need them.
    std::optional<Recovery> running;
    std::optional<Recovery> otherStart;
    const RecoveredDocument document{"a.txt", DocumentFormat{}, "text"};
    QString path;
    if (owner.startsWith("running")) {
      running.emplace(States(), 1);
      QCOMPARE(running->Save(document), QString());
      path = running->FilePath();
    } else {
      path = States() + "/1.recovery";
      QVERIFY(QDir().mkpath(States()));
      WriteBytes(path, RecoveryFileBytes(document));
    }
    // The lock stands beside the text under the same id: "1.recovery" gives "1.lock".
    const QString lock = path.chopped(QStringLiteral(".recovery").size()) + ".lock";
    if (owner == "dead") LeaveLockOfADeadProcess(lock);
    if (owner == "dead") QVERIFY(QFile::exists(lock));
    if (owner == "running, old") {
      // QLockFile by default treats a lock older than 30 seconds as stale. An editor may run for
      // hours, so age alone must not make its file look abandoned. ReadWrite does not truncate, so
      // the lock keeps its contents.
      QFile file(lock);
      QVERIFY(file.open(QIODevice::ReadWrite));
      QVERIFY(
          file.setFileTime(QDateTime::currentDateTime().addSecs(-3600), QFileDevice::FileModificationTime));
    }
    if (owner == "claimed") {
      otherStart.emplace(States(), 3);
      QCOMPARE(otherStart->ClaimLeftDocuments().size(), 1);
    }

    Recovery starting(States(), 2);
    const QVector<LeftDocument> left = starting.ClaimLeftDocuments();
    QCOMPARE(left.size(), offered ? 1 : 0);
    if (offered) {
      QCOMPARE(left[0].path, path);
      QVERIFY(left[0].document == document);
    }
    QVERIFY(QFile::exists(path));  // offering deletes nothing
  }

  void filesThatAreNotRecoveryFilesAreLeftAlone() {
    QVERIFY(QDir().mkpath(States()));
    WriteBytes(States() + "/9.recovery", "not a recovery file");
    WriteBytes(States() + "/notes.txt", "mine");
    Recovery recovery(States(), 1);
    StartEditor(*form_, QString(), &recovery);
    QVERIFY(dialogs_->asked().isEmpty());
    // 1.lock belongs to this run. The unreadable 9.recovery is neither offered nor deleted, no
    // 9.lock is left beside it, and nothing was edited, so there is no 1.recovery.
    QCOMPARE(Entries(States()), QStringList({"1.lock", "9.recovery", "notes.txt"}));
  }

  void theLocksOfDeadRunsDoNotPileUp() {
    QVERIFY(QDir().mkpath(States()));
    LeaveLockOfADeadProcess(States() + "/5.lock");
    // 5.lock has no recovery file beside it, and no documents are claimed here, so creating a
    // Recovery is enough to clear it. The lock of run 6, which is alive, has to survive the start
    // of run 7.
    Recovery running(States(), 6);
    Recovery starting(States(), 7);
    QCOMPARE(Entries(States()), QStringList({"6.lock", "7.lock"}));
  }

  void aFileThatCannotBeWrittenIsReportedInTheStatusBar() {
    // A plain file occupies the folder's path, so the folder cannot be created.
    WriteBytes(States(), "a file where the folder should be");
    // Must come before the Recovery is made. QtTest also fails the test if the announced warning
    // never arrives.
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("^zephtal: 復元用のフォルダー .* は使いません"));
    Recovery recovery(States(), 1);
    StartEditor(*form_, QString(), &recovery);
    Edit(*form_);
    form_->RecoveryTimerTimer();
    QVERIFY2(form_->StatusBar1->currentMessage().startsWith(QStringLiteral("復元用の控えを保存できません: ")),
             qPrintable(form_->StatusBar1->currentMessage()));
    QVERIFY(dialogs_->asked().isEmpty());
  }

  // The texts are the user's own: files 0600 in a folder 0700, whatever the umask.
  void theFolderAndTheFileAreTheUsersAlone() {
    // With a umask of 0 nothing is masked off, so the modes found are those the code asked for. A
    // usual umask could hide a mode that is too wide. It applies to the whole process and is put
    // back before the checks.
    const mode_t umaskBefore = umask(0);
    Recovery recovery(States(), 1);
    const QString saved = recovery.Save({"a.txt", DocumentFormat{}, "text"});
    umask(umaskBefore);
    QCOMPARE(saved, QString());
    struct stat folder, file;
    QCOMPARE(stat(QFile::encodeName(States()).constData(), &folder), 0);
    QCOMPARE(stat(QFile::encodeName(recovery.FilePath()).constData(), &file), 0);
    // 07777 keeps the permission bits and drops the file type that st_mode also carries.
    QCOMPARE(folder.st_mode & 07777, mode_t(0700));
    QCOMPARE(folder.st_uid, geteuid());
    QCOMPARE(file.st_mode & 07777, mode_t(0600));
  }

  // Whoever else may write the folder could plant a text for the next start to offer, or read what
  // it keeps: such a folder is neither read nor written, and standard error says so.
  void aFolderOthersMayWriteIsNotUsed_data() {
    QTest::addColumn<int>("mode");
    QTest::addColumn<bool>("ownedByAnother");
    QTest::newRow("writable by the group") << 0770 << false;
    QTest::newRow("writable by others") << 0703 << false;
    QTest::newRow("owned by another user") << 0700 << true;
  }
  void aFolderOthersMayWriteIsNotUsed() {
    QFETCH(int, mode);
    QFETCH(bool, ownedByAnother);
    const QByteArray folder = QFile::encodeName(States());
    QVERIFY(QDir().mkpath(States()));
    // A valid recovery file without a lock would normally be offered, so silence at the start can
    // only come from distrust of the folder. It is written before the mode or owner changes.
    WriteBytes(States() + "/9.recovery", RecoveryFileBytes({"planted.txt", DocumentFormat{}, "planted"}));
    QCOMPARE(chmod(folder.constData(), mode_t(mode)), 0);
    if (ownedByAnother && chown(folder.constData(), 65534, 65534) != 0)
      QSKIP("only root can give the folder to another user");

    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("^zephtal: 復元用のフォルダー .* は使いません"));
    Recovery recovery(States(), 1);
    StartEditor(*form_, QString(), &recovery);
    Edit(*form_);
    form_->RecoveryTimerTimer();

    QVERIFY(dialogs_->asked().isEmpty());  // the planted text is not offered
    QVERIFY2(form_->StatusBar1->currentMessage().startsWith(QStringLiteral("復元用の控えを保存できません: ")),
             qPrintable(form_->StatusBar1->currentMessage()));
    // Neither 1.lock nor 1.recovery appears, so the run did not write to the folder even after an
    // edit.
    QCOMPARE(Entries(States()), QStringList{"9.recovery"});
    struct stat st;
    QCOMPARE(stat(folder.constData(), &st), 0);
    QCOMPARE(st.st_mode & 07777, mode_t(mode));  // left as it was found
  }

  void twoRunningCopiesNeverShareAFile() {
    Recovery firstRecovery(States(), 1);
    // Held in an optional so that this run can be ended in the middle of the test while the first
    // goes on.
    std::optional<Recovery> secondRecovery(std::in_place, States(), 2);
    auto second = std::make_unique<TForm1>(*engine_);
    StartEditor(*form_, QString(), &firstRecovery);
    StartEditor(*second, QString(), &*secondRecovery);
    Edit(*form_, "一つ目");
    Edit(*second, "二つ目");
    form_->RecoveryTimerTimer();
    second->RecoveryTimerTimer();
    QVERIFY(firstRecovery.FilePath() != secondRecovery->FilePath());
    QCOMPARE(Entries(States()), QStringList({"1.lock", "1.recovery", "2.lock", "2.recovery"}));

    Recovery third(States(), 3);
    QVERIFY(third.ClaimLeftDocuments().isEmpty());  // both runs are alive

    // The form goes before the Recovery it points to, and without close(), so its file stays.
    // Claiming again with the same third run then finds it, while the first copy's file is still
    // held back.
    second.reset();  // the second copy dies with its changes unsaved
    secondRecovery.reset();
    const QVector<LeftDocument> left = third.ClaimLeftDocuments();
    QCOMPARE(left.size(), 1);
    QCOMPARE(left[0].path, States() + "/2.recovery");
    QVERIFY(left[0].document.text.endsWith("二つ目"));
  }

  void aFileLeftUnderThisRunsOwnNameIsKept() {
    QVERIFY(QDir().mkpath(States()));
    const RecoveredDocument earlier{"a.txt", DocumentFormat{}, "an earlier run's text"};
    WriteBytes(States() + "/1.recovery", RecoveryFileBytes(earlier));
    // Process ids are used again, so a new run can meet 1.recovery from an earlier one. Its own
    // Save must not overwrite that text, which has not been offered yet.
    Recovery recovery(States(), 1);  // the same process id as the run that left the file
    QCOMPARE(recovery.Save({"b.txt", DocumentFormat{}, "this run's text"}), QString());
    // This Recovery is a temporary that ends with the statement. The documents it returned are
    // compared after it is gone.
    const QVector<LeftDocument> left = Recovery(States(), 2).ClaimLeftDocuments();
    QCOMPARE(left.size(), 1);  // the running one's own is not offered
    QVERIFY(left[0].document == earlier);
  }
};

// Provides main() with an application object and runs the slots. The class is defined in this
// .cpp, so moc's output has to be included after it.
QTEST_MAIN(TestDesktop)
#include "test_desktop.moc"
