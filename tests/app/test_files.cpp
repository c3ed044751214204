// The document file commands of the main window: New, Open, Save, Save As, closing and dropped
// files, the unsaved-changes question they share, failed reads and writes that must lose nothing,
// and the encodings a document is read and written in. Files live in a temporary folder; every
// dialog and message box is answered by a script.
#include <QtTest>

#include <sys/stat.h>
#include <QLabel>
#include <QMimeData>
#include <QStatusBar>
#include <optional>

#include "document.h"
#include "file_size_limit.h"
#include "forms.h"
#include "form_fixture.h"

namespace ui = zephtal::ui;
using formtest::DropFiles;
using formtest::Entries;
using formtest::ReadBytes;
using formtest::Sjis;
using formtest::WriteBytes;
using zephtal::DocumentFormat;
using zephtal::TextEncoding;

namespace {

// The three bytes of U+FEFF in UTF-8. The tests put them in front of a document's bytes to force
// the reading as UTF-8.
const QByteArray kByteOrderMark = QByteArrayLiteral("\xEF\xBB\xBF");

}  // namespace

// The fixture supplies form_, dialogs_, dir_, Path() and Messages(). Commands run to their end
// inside the call, dialogs included, so a test queues its answers in dialogs_ before the command,
// in the order in which the questions will come.
class TestFiles : public QObject, formtest::FormFixture<> {
  Q_OBJECT

  QString Caption() const { return form_->windowTitle(); }
  QString Encoding() const { return form_->EncodingPanel->text(); }
  // Types into the form's text and returns the text as it then stands, which later checks compare
  // with the saved bytes or the surviving document. The document counts as modified afterwards.
  QString Edit(const QString& typed = QStringLiteral("追記")) { return formtest::Edit(*form_, typed); }

  // The file choice is queued before the click that asks for it. On a modified document the
  // unsaved-changes question comes first, so such tests queue an answer for that and don't use
  // this helper.
  void Open(const QString& path) {
    dialogs_->ChooseFile(path);
    form_->FileOpenClick();
  }

 private slots:
  void init() { StartForm(); }
  void cleanup() { EndForm(); }

  // Decisions on bytes alone.

  void encodingIsDecidedFromTheBytes_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<int>("encoding");
    QTest::addColumn<bool>("byteOrderMark");
    QTest::addColumn<bool>("crlf");
    QTest::addColumn<QString>("text");
    const int sjis = int(TextEncoding::ShiftJis), utf8 = int(TextEncoding::Utf8);
    // Pure ASCII is valid in both encodings and goes to Shift-JIS. Such a document is marked CR LF
    // even though these bytes hold bare LFs, and its last line end is left out of the text.
    QTest::newRow("ASCII only is Shift-JIS") << QByteArray("a\nb\n") << sjis << false << true << "a\nb";
    QTest::newRow("Shift-JIS Japanese") << Sjis("見出し\r\n本文") << sjis << false << true << "見出し\n本文";
    QTest::newRow("UTF-8 Japanese, LF")
        << QStringLiteral("見出し\n本文\n").toUtf8() << utf8 << false << false << "見出し\n本文";
    QTest::newRow("UTF-8 that also reads as Shift-JIS")
        << QStringLiteral("こんにちは\r\n").toUtf8() << utf8 << false << true << "こんにちは";
    // The mark alone decides for UTF-8, as "abc" would otherwise count as Shift-JIS. There is no
    // line end to judge by, and the row expects LF.
    QTest::newRow("byte-order mark before ASCII") << kByteOrderMark + "abc" << utf8 << true << false << "abc";
    // C0 AF would be a two-byte form of "/", which UTF-8 forbids. In Shift-JIS both bytes are
    // single half-width katakana, U+FF80 and U+FF6F, so the document still opens.
    QTest::newRow("overlong UTF-8 form is not UTF-8")
        << QByteArray("\xC0\xAF") << sjis << false << true << "\uFF80\uFF6F";
  }
  void encodingIsDecidedFromTheBytes() {
    QFETCH(QByteArray, bytes);
    QFETCH(int, encoding);
    QFETCH(bool, byteOrderMark);
    QFETCH(bool, crlf);
    QFETCH(QString, text);
    const zephtal::DecodedDocument decoded = zephtal::DecodeDocument(bytes);
    QVERIFY(decoded.ok());
    QCOMPARE(int(decoded.format.encoding), encoding);
    QCOMPARE(decoded.format.byteOrderMark, byteOrderMark);
    QCOMPARE(decoded.format.crlf, crlf);
    QCOMPARE(decoded.text, text);
  }

  void utf8IsDecidedBeforeShiftJis() {
    const QByteArray bytes = QStringLiteral("こんにちは").toUtf8();
    // Without this check the test would prove little: it shows that the bytes really are
    // ambiguous, so the result below depends on UTF-8 being tried first.
    QVERIFY(zephtal::DecodeSjis(bytes).ok());  // the bytes are valid code page 932 too
    QCOMPARE(zephtal::DecodeDocument(bytes).format.encoding, TextEncoding::Utf8);
  }

  void bytesThatAreNeitherNameTheLineOfTheFirstBadByte_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("readAs");
    QTest::addColumn<int>("line");
    QTest::newRow("stray 0xFF in ASCII") << QByteArray("a\nb\nc\xFF\n") << "Shift-JIS" << 3;
    QTest::newRow("UTF-8 cut on line 2") << QStringLiteral("あ\n").toUtf8() + "\xE3\x81\n"
                                         << "UTF-8" << 2;
    QTest::newRow("Shift-JIS lead byte at the end") << Sjis("あ\nい\n") + "\x82"
                                                    << "Shift-JIS" << 3;
    QTest::newRow("byte-order mark, then a bad byte") << kByteOrderMark + "ok\n\xC3(\n"
                                                      << "UTF-8" << 2;
    // ED A0 80 would encode the surrogate U+D800, which is not allowed in UTF-8. The text before
    // it is plain ASCII, and the row expects the failure to be reported under Shift-JIS.
    QTest::newRow("UTF-8 surrogate") << QByteArray("ok\n\xED\xA0\x80") << "Shift-JIS" << 2;
  }
  void bytesThatAreNeitherNameTheLineOfTheFirstBadByte() {
    QFETCH(QByteArray, bytes);
    QFETCH(QString, readAs);
    QFETCH(int, line);
    const zephtal::DecodedDocument decoded = zephtal::DecodeDocument(bytes);
    QVERIFY(!decoded.ok());
    // The format is filled in even when decoding fails, because the error message names the
    // encoding under which the line was counted.
    QCOMPARE(zephtal::EncodingName(decoded.format.encoding), readAs);
    QCOMPARE(decoded.badLine, line);
  }

  void readingRefusesATextLongerThanTheControlHolds_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<bool>("opens");
    // Four full-width letters take eight bytes in Shift-JIS, yet they fit a limit of 4: the limit
    // counts characters, not bytes.
    QTest::newRow("at the limit") << Sjis("ａｂｃｄ") << true;
    // Six bytes on disk, but the closing CR LF is not part of the text, so four characters remain
    // and the file opens.
    QTest::newRow("the last line end does not count") << QByteArray("abcd\r\n") << true;
    QTest::newRow("one over") << QByteArray("abcde") << false;
    QTest::newRow("far too big to read") << QByteArray(100, 'a') << false;
  }
  void readingRefusesATextLongerThanTheControlHolds() {
    QFETCH(QByteArray, bytes);
    QFETCH(bool, opens);
    WriteBytes(Path("x.txt"), bytes);
    const zephtal::DocumentFile file = zephtal::ReadDocument(Path("x.txt"), 4);
    QCOMPARE(file.ok(), opens);
    if (!opens)
      QCOMPARE(file.error, QStringLiteral("「%1」は長すぎて開けません（4 文字まで）。").arg(Path("x.txt")));
  }

  // The shared question.

  void unsavedChangesQuestion_data() {
    QTest::addColumn<QString>("command");
    QTest::addColumn<QString>("answer");
    // Four commands times four answers give sixteen rows, since each way of leaving a document has
    // to ask the same question and respect each answer.
    for (const char* command : {"New", "Open", "Close", "Drop"}) {
      for (const char* answer : {"Cancel", "No", "Yes, saved", "Yes, save dialog cancelled"}) {
        QTest::addRow("%s: %s", command, answer) << command << answer;
      }
    }
  }
  void unsavedChangesQuestion() {
    QFETCH(QString, command);
    QFETCH(QString, answer);
    const QString other = Path("other.txt");
    WriteBytes(other, Sjis("別の文書\r\n"));
    const QString edited = Edit();

    // Cancelling the save dialog after "Yes" counts as cancelling the command: nothing was saved,
    // so going on would lose the changes.
    const bool goesOn = answer == "No" || answer == "Yes, saved";
    if (answer == "Cancel") dialogs_->AnswerMessage(ui::MessageResult::Cancel);
    if (answer == "No") dialogs_->AnswerMessage(ui::MessageResult::No);
    if (answer.startsWith("Yes")) dialogs_->AnswerMessage(ui::MessageResult::Yes);
    if (answer == "Yes, saved") dialogs_->ChooseFile(Path("saved.txt"));
    if (answer == "Yes, save dialog cancelled") dialogs_->CancelFileDialog();
    // This has to be queued last. For Open with "Yes, saved" the script is Yes, then saved.txt for
    // the save dialog, then other.txt for the open dialog. A drop brings its path along and needs
    // no choice.
    if (goesOn && command == "Open") dialogs_->ChooseFile(other);

    if (command == "New") form_->FileNewClick();
    if (command == "Open") form_->FileOpenClick();
    if (command == "Close") form_->close();
    if (command == "Drop") DropFiles(*form_, {other});

    // value(0) yields an empty message when no box was shown, so a missing question fails the
    // comparisons below and doesn't crash on an empty list.
    const ui::Message question = Messages().value(0);
    QCOMPARE(question.text, QStringLiteral("NewFile.txt の変更を保存しますか？"));
    QCOMPARE(question.title, QStringLiteral("ZEPHTAL for Win"));
    QCOMPARE(question.icon, ui::MessageIcon::Warning);
    QCOMPARE(question.buttons, ui::MessageButtons::YesNoCancel);

    if (answer == "Yes, saved") {
      // The text holds bare newlines, while a new document is written as Shift-JIS with CR LF and
      // a closing line end. The copy is needed because replace() changes the string it is called
      // on.
      QCOMPARE(ReadBytes(Path("saved.txt")), Sjis(QString(edited).replace("\n", "\r\n") + "\r\n"));
    } else {
      QVERIFY(!QFile::exists(Path("saved.txt")));
    }
    // When the command is called off, the text, the modified flag, the name and the window must
    // all be as before, for Close as much as for the others.
    if (!goesOn) {
      QCOMPARE(form_->RichEdit1->Text(), edited);
      QVERIFY(form_->RichEdit1->Modified());
      QCOMPARE(Caption(), QStringLiteral("NewFile.txt - ZEPHTAL for Win"));
      QVERIFY(form_->isVisible());
      return;
    }
    if (command == "Close") {
      QVERIFY(!form_->isVisible());
      // Answering "No" closes the window without touching the flag, so it stays set; after a save
      // it is clear.
      QCOMPARE(form_->RichEdit1->Modified(), answer == "No");
      return;
    }
    QVERIFY(!form_->RichEdit1->Modified());
    if (command == "New") {
      QCOMPARE(form_->RichEdit1->Text(), QString());
      QCOMPARE(Caption(), QStringLiteral("NewFile.txt - ZEPHTAL for Win"));
    }
    if (command == "Open" || command == "Drop") {
      QCOMPARE(form_->RichEdit1->Text(), QStringLiteral("別の文書"));
      QCOMPARE(Caption(), other + " - ZEPHTAL for Win");
    }
  }

  // No message answer is queued here, so the test stands on the final check: opening, New and
  // closing must pass without showing a box.
  void anUnmodifiedDocumentIsReplacedWithoutAQuestion() {
    WriteBytes(Path("a.txt"), "a\r\n");
    Open(Path("a.txt"));
    form_->FileNewClick();
    QVERIFY(form_->close());
    QVERIFY(Messages().isEmpty());
  }

  // Save and Save As.

  // A new document has no file yet: its first Save asks for one, so that it never lands on a file
  // that happens to hold the default name in the current folder.
  void saveOnANewDocumentAsksForItsName() {
    const QString previous = QDir::currentPath();
    // With the temporary folder as the current one, the bare default name would resolve to the
    // existing NewFile.txt. A first Save that didn't ask would overwrite that file and fail the
    // comparison.
    QVERIFY(QDir::setCurrent(dir_->path()));
    const QByteArray existing = Sjis("ほかの文書\r\n");
    WriteBytes(Path("NewFile.txt"), existing);
    const QString text = Edit();

    dialogs_->CancelFileDialog();
    form_->FileSaveClick();
    QCOMPARE(ReadBytes(Path("NewFile.txt")), existing);
    QVERIFY(form_->RichEdit1->Modified());
    QCOMPARE(Caption(), QStringLiteral("NewFile.txt - ZEPHTAL for Win"));
    QCOMPARE(dialogs_->asked().value(0).fileDialog.FileName, QStringLiteral("NewFile.txt"));

    // Declining to overwrite leads back to the file dialog and does not end the save, so a second
    // dialog answer has to follow the "No".
    dialogs_->ChooseFile(Path("NewFile.txt"));
    dialogs_->AnswerMessage(ui::MessageResult::No);  // overwrite?
    dialogs_->CancelFileDialog();
    form_->FileSaveClick();
    // The current folder belongs to the whole process, so it is put back for the tests that
    // follow; the paths used from here on come from Path().
    QDir::setCurrent(previous);
    QCOMPARE(ReadBytes(Path("NewFile.txt")), existing);
    QVERIFY(form_->RichEdit1->Modified());
    QCOMPARE(Messages().value(0).text, QStringLiteral("%1 は既に存在します。\n上書きしますか？").arg(Path("NewFile.txt")));

    // Once named, Save writes without a question.
    dialogs_->ChooseFile(Path("named.txt"));
    form_->FileSaveClick();
    QCOMPARE(ReadBytes(Path("named.txt")), Sjis(text.split('\n').join("\r\n") + "\r\n"));
    QCOMPARE(Caption(), Path("named.txt") + " - ZEPHTAL for Win");
    // The count is taken after the file has its name. The next edit and Save must leave it
    // unchanged, which shows that neither a dialog nor a message box came up.
    const int asked = dialogs_->asked().size();
    Edit();
    form_->FileSaveClick();
    QCOMPARE(dialogs_->asked().size(), asked);
    QVERIFY(!form_->RichEdit1->Modified());
  }

  void saveAfterOpenWritesBackToTheOpenedFile() {
    const QString memo = Path("memo.txt");
    WriteBytes(memo, Sjis("題名\r\n本文\r\n"));
    Open(memo);
    QCOMPARE(Caption(), memo + " - ZEPHTAL for Win");
    QVERIFY(!form_->RichEdit1->Modified());
    Edit(QStringLiteral("\n追記"));
    form_->FileSaveClick();
    QCOMPARE(ReadBytes(memo), Sjis("題名\r\n本文\r\n追記\r\n"));
    QVERIFY(!form_->RichEdit1->Modified());
    // The folder must hold the one file and nothing else, so a temporary or backup file left by
    // the save would fail here.
    QCOMPARE(Entries(dir_->path()), QStringList{"memo.txt"});
    QCOMPARE(dialogs_->asked().size(), 1);  // the open dialog only
  }

  void saveAsRenamesTheDocument() {
    const QString text = Edit();
    dialogs_->ChooseFile(Path("renamed.txt"));
    form_->FileSaveAsClick();
    QCOMPARE(ReadBytes(Path("renamed.txt")), Sjis(text.split('\n').join("\r\n") + "\r\n"));
    QCOMPARE(Caption(), Path("renamed.txt") + " - ZEPHTAL for Win");
    // The document's name is kept in the save dialog's FileName. The caption follows it, and a
    // plain Save writes to it.
    QCOMPARE(form_->SaveDialog1.FileName, Path("renamed.txt"));
    QVERIFY(!form_->RichEdit1->Modified());
    // value(0) returns a copy, and binding a reference to its member keeps the whole copy alive.
    // It holds the dialog as it was when asked, so it still shows the default name although the
    // document has been renamed since.
    const ui::FileDialog& asked = dialogs_->asked().value(0).fileDialog;
    QCOMPARE(asked.FileName, QStringLiteral("NewFile.txt"));
    QCOMPARE(asked.Filter, QStringLiteral("テキスト文書(*.txt)|*.txt|すべて(*.*)|*.*"));

    // Declining to overwrite a file and then cancelling keeps the name the document had.
    WriteBytes(Path("other.txt"), "other\r\n");
    dialogs_->ChooseFile(Path("other.txt"));
    dialogs_->AnswerMessage(ui::MessageResult::No);
    dialogs_->CancelFileDialog();
    Edit();
    form_->FileSaveAsClick();
    // The name changes only after a completed save. If choosing other.txt were enough to change
    // it, the next plain Save would overwrite the file the user had just declined to touch.
    QCOMPARE(form_->SaveDialog1.FileName, Path("renamed.txt"));
    QCOMPARE(Caption(), Path("renamed.txt") + " - ZEPHTAL for Win");
    QCOMPARE(ReadBytes(Path("other.txt")), QByteArray("other\r\n"));
    QVERIFY(form_->RichEdit1->Modified());
  }

  // A read-only file is written only once the user agrees, and stays read-only.
  void aReadOnlyFileIsWrittenOnlyWhenTheUserAgrees_data() {
    QTest::addColumn<int>("answer");
    QTest::newRow("No keeps the file") << int(ui::MessageResult::No);
    QTest::newRow("Cancel keeps the file") << int(ui::MessageResult::Cancel);
    QTest::newRow("Yes writes it") << int(ui::MessageResult::Yes);
  }
  void aReadOnlyFileIsWrittenOnlyWhenTheUserAgrees() {
    QFETCH(int, answer);
    const QString memo = Path("memo.txt");
    const QByteArray old = Sjis("題名\r\n");
    WriteBytes(memo, old);
    // Mode 0444 takes write permission from everyone, the owner included. The file still opens
    // normally, and the question comes with the save.
    QCOMPARE(chmod(QFile::encodeName(memo).constData(), 0444), 0);
    Open(memo);
    Edit(QStringLiteral("\n追記"));
    dialogs_->AnswerMessage(ui::MessageResult(answer));
    form_->FileSaveClick();

    const ui::Message question = Messages().value(0);
    QCOMPARE(question.text, QStringLiteral("%1 は読み取り専用です。\n上書きしますか？").arg(memo));
    QCOMPARE(question.title, QStringLiteral("ZEPHTAL for Win"));
    QCOMPARE(question.icon, ui::MessageIcon::Warning);
    QCOMPARE(question.buttons, ui::MessageButtons::YesNoCancel);
    const bool written = ui::MessageResult(answer) == ui::MessageResult::Yes;
    QCOMPARE(ReadBytes(memo), written ? Sjis("題名\r\n追記\r\n") : old);
    QCOMPARE(form_->RichEdit1->Modified(), !written);
    // The word struct is needed because a function has the same name as the type.
    struct stat st;
    QCOMPARE(stat(QFile::encodeName(memo).constData(), &st), 0);
    // The mask drops the file-type bits and keeps the permission bits, which must still be 0444
    // after "Yes" too: agreeing to one write does not make the file writable for good.
    QCOMPARE(st.st_mode & 07777, mode_t(0444));
    QCOMPARE(Entries(dir_->path()), QStringList{"memo.txt"});
  }

  // A failed write keeps the file that was there and the modified flag, and says why.
  void failedSavesLoseNothing_data() {
    QTest::addColumn<QString>("target");
    QTest::addColumn<bool>("saveAs");
    QTest::addColumn<bool>("diskFull");
    // A folder named folder.txt is created for every row; in this one the document's own name
    // points at it, so the plain Save fails on its target.
    QTest::newRow("Save: the target is a folder") << "folder.txt" << false << false;
    QTest::newRow("Save As: the folder is missing") << "missing/x.txt" << true << false;
    QTest::newRow("Save: the disk is full") << "memo.txt" << false << true;
    QTest::newRow("Save As: the disk is full") << "new.txt" << true << true;
  }
  void failedSavesLoseNothing() {
    QFETCH(QString, target);
    QFETCH(bool, saveAs);
    QFETCH(bool, diskFull);
    const QString path = Path(target);
    const QByteArray old = Sjis("前の内容\r\n");
    WriteBytes(Path("memo.txt"), old);
    QVERIFY(QDir(dir_->path()).mkdir("folder.txt"));
    Open(Path("memo.txt"));
    // Sets the target of a plain Save directly, as no dialog will ask for it. The caption is read
    // afterwards, so later checks compare against the state just before the save.
    if (!saveAs) form_->SaveDialog1.FileName = path;
    const QString caption = Caption();
    const QString name = form_->SaveDialog1.FileName;
    // A hundred more characters take the document well past the limit of 16 set below, so the
    // write is certain to hit it.
    Edit(QString(100, u'x'));
    const QStringList entries = Entries(dir_->path());

    if (saveAs) dialogs_->ChooseFile(path);
    dialogs_->AnswerMessage(ui::MessageResult::Ok);
    {
      // The limit exists only inside this block: the optional is destroyed before the checks and
      // lifts it again. Rows without a full disk leave the optional empty and run without a limit.
      std::optional<FileSizeLimit> full;
      if (diskFull) full.emplace(16);
      saveAs ? form_->FileSaveAsClick() : form_->FileSaveClick();
    }

    const ui::Message error = Messages().value(0);
    QVERIFY2(error.text.startsWith(QStringLiteral("「%1」を保存できません。\n").arg(path)),
             qPrintable(error.text));
    // The fixed part of the message, brackets and line break included, is 12 characters long.
    // Anything beyond the path plus 12 is the reason that has to follow it.
    QVERIFY2(error.text.size() > path.size() + 12, "the system's reason is missing");
    QCOMPARE(error.icon, ui::MessageIcon::Error);
    QCOMPARE(error.title, QStringLiteral("ZEPHTAL for Win"));
    QVERIFY(form_->RichEdit1->Modified());
    QCOMPARE(form_->SaveDialog1.FileName, name);
    QCOMPARE(Caption(), caption);
    // The old contents must survive whole even when the disk fills up halfway, so memo.txt must
    // not be emptied or partly overwritten before the new bytes are complete.
    QCOMPARE(ReadBytes(Path("memo.txt")), old);
    QCOMPARE(Entries(dir_->path()), entries);  // no temporary file left behind

    // A failed save must not count as one: the document is still modified, so closing asks again,
    // and "Cancel" keeps the window open.
    dialogs_->AnswerMessage(ui::MessageResult::Cancel);
    QVERIFY(!form_->close());  // closing still asks
  }

  // Open and drop read the file before they touch the document: a file that cannot be read
  // leaves its text, name, flag and encoding as they were.
  void unreadableFilesLeaveTheDocumentAlone_data() {
    QTest::addColumn<bool>("drop");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("bytes");  // written to name unless empty
    QTest::addColumn<QString>("says");
    for (const bool drop : {false, true}) {
      const char* how = drop ? "drop" : "open";
      QTest::addRow("%s: missing file", how)
          << drop << "missing.txt" << QByteArray() << "ファイルまたはフォルダーが見つかりません。";
      QTest::addRow("%s: a folder", how)
          << drop << "folder.txt" << QByteArray() << "フォルダーです。開けるのは通常のファイルだけです。";
      QTest::addRow("%s: neither encoding", how)
          << drop << "bad.txt" << QByteArray("a\nb\n\x80\n")
          << "は Shift-JIS でも UTF-8 でもないため開けません。\n"
             "Shift-JIS として読むと 3 行目に文字にならないバイトがあります。";
      QTest::addRow("%s: too long", how)
          << drop << "long.txt" << QByteArray(204801, 'a') << "は長すぎて開けません";
      // Opening a FIFO waits for a writer: refused before it is opened, the window never waits.
      QTest::addRow("%s: a FIFO", how)
          << drop << "fifo.txt" << QByteArray() << "名前付きパイプ（FIFO）です。開けるのは通常のファイルだけです。";
    }
    // Its bytes never end: refused before a byte is read.
    QTest::newRow("open: /dev/zero") << false << "/dev/zero" << QByteArray()
                                     << "デバイスです。開けるのは通常のファイルだけです。";
  }
  void unreadableFilesLeaveTheDocumentAlone() {
    QFETCH(bool, drop);
    QFETCH(QString, name);
    QFETCH(QByteArray, bytes);
    QFETCH(QString, says);
    // Relative names go into the temporary folder, while /dev/zero is absolute and is used as it
    // stands.
    const QString path = QDir::isAbsolutePath(name) ? name : Path(name);
    QVERIFY(QDir(dir_->path()).mkdir("folder.txt"));
    if (!bytes.isEmpty()) WriteBytes(path, bytes);
    if (name == "fifo.txt") QCOMPARE(mkfifo(QFile::encodeName(path).constData(), 0644), 0);
    // The current document is UTF-8 on purpose. New documents are Shift-JIS, so a failed open that
    // reset the encoding would show in the last check.
    WriteBytes(Path("utf8.txt"), QStringLiteral("現在の文書\n").toUtf8());
    Open(Path("utf8.txt"));
    const QString text = Edit();

    dialogs_->AnswerMessage(ui::MessageResult::No);  // drop the changes...
    if (!drop) dialogs_->ChooseFile(path);
    // The order follows the command: first the unsaved-changes question, then the file dialog for
    // Open, then the error box. A drop goes from the question straight to the error.
    dialogs_->AnswerMessage(ui::MessageResult::Ok);  // ...but the file cannot be read
    if (drop)
      DropFiles(*form_, {path});
    else
      form_->FileOpenClick();

    // Message 0 is the unsaved-changes question, so the error is message 1.
    const ui::Message error = Messages().value(1);
    QVERIFY2(error.text.startsWith(QStringLiteral("「%1」").arg(path)), qPrintable(error.text));
    QVERIFY2(error.text.contains(says), qPrintable(error.text));
    QCOMPARE(error.icon, ui::MessageIcon::Error);
    // "No" allows the changes to be dropped, but they may go only once the new file has been read.
    // After a failure the edited text has to be there still.
    QCOMPARE(form_->RichEdit1->Text(), text);
    QVERIFY(form_->RichEdit1->Modified());
    QCOMPARE(Caption(), Path("utf8.txt") + " - ZEPHTAL for Win");
    QCOMPARE(Encoding(), QStringLiteral("UTF-8"));
  }

  // Drops.

  void drops_data() {
    QTest::addColumn<QStringList>("names");
    QTest::addColumn<QString>("opened");  // empty: refused
    // The extension is compared without regard to case, so .TXT is accepted like .txt.
    QTest::newRow("upper-case .TXT") << QStringList{"MEMO.TXT"} << "MEMO.TXT";
    QTest::newRow(".htm refused") << QStringList{"page.htm"} << "";
    QTest::newRow("several files: only the first opens")
        << QStringList{"first.txt", "second.txt"} << "first.txt";
    // Only the first name counts: the .txt behind it is not opened in its place, and the whole
    // drop is refused.
    QTest::newRow("several files: a refused first hides the rest")
        << QStringList{"page.htm", "second.txt"} << "";
  }
  void drops() {
    QFETCH(QStringList, names);
    QFETCH(QString, opened);
    QStringList paths;
    for (const QString& name : names) {
      // Each file contains its own name, so the text in the window tells which of them was opened.
      WriteBytes(Path(name), Sjis(name + "\r\n"));
      paths << Path(name);
    }
    const QString text = form_->RichEdit1->Text();
    // A drop usually comes from another program's window. This one takes the activation first, so
    // the form can be active afterwards only if the drop brought it forward.
    QWidget elsewhere;
    elsewhere.show();
    elsewhere.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&elsewhere));

    if (opened.isEmpty()) dialogs_->AnswerMessage(ui::MessageResult::Ok);
    DropFiles(*form_, paths);

    // Activation is granted by the window system after the call has returned, so the check is
    // repeated until it holds or times out.
    QTRY_VERIFY(form_->isActiveWindow());
    QVERIFY(!form_->RichEdit1->Modified());
    if (opened.isEmpty()) {
      const ui::Message refusal = Messages().value(0);
      QCOMPARE(refusal.text, QStringLiteral("テキストファイル(.txt)ではありません！"));
      QCOMPARE(refusal.title, QStringLiteral("ZEPHTAL for Win"));
      QCOMPARE(refusal.icon, ui::MessageIcon::Error);
      QCOMPARE(form_->RichEdit1->Text(), text);
      QCOMPARE(Caption(), QStringLiteral("NewFile.txt - ZEPHTAL for Win"));
      return;
    }
    QVERIFY(Messages().isEmpty());
    QCOMPARE(form_->RichEdit1->Text(), opened);
    QCOMPARE(Caption(), Path(opened) + " - ZEPHTAL for Win");
  }

  void aDroppedPathOfAnyLengthIsOpenedWhole() {
    // Sixty characters of three UTF-8 bytes make 180 bytes for each folder name. Two of them pass
    // 300 together, while each stays below the 255 bytes that common file systems allow for one
    // name.
    const QString folder = QString(60, QChar(u'長')) + "/" + QString(60, QChar(u'名'));
    QVERIFY(QDir(dir_->path()).mkpath(folder));
    const QString path = Path(folder + "/文書.txt");
    QVERIFY(path.toUtf8().size() > 300);  // well past the 255 bytes a fixed buffer would keep
    WriteBytes(path, Sjis("長い場所\r\n"));
    DropFiles(*form_, {path});
    QCOMPARE(form_->RichEdit1->Text(), QStringLiteral("長い場所"));
    QCOMPARE(form_->SaveDialog1.FileName, path);
    Edit();
    form_->FileSaveClick();
    QCOMPARE(ReadBytes(path), Sjis("長い場所追記\r\n"));
  }

  // Encodings.

  void filesRoundTripByteForByte_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("encoding");
    // Includes characters that exist in code page 932 but not in plain Shift-JIS, half-width
    // katakana and a blank line, each of which a careless conversion would change.
    QTest::newRow("Shift-JIS, CR LF") << Sjis("タイトル\r\n本文～①髙－\r\n\r\n半角ｶﾅ\r\n") << "Shift-JIS";
    // Of the two closing LFs one counts as the last line end and the other as a blank line. Saving
    // has to restore both.
    QTest::newRow("UTF-8, LF") << QStringLiteral("タイトル\n本文😀\n\n").toUtf8() << "UTF-8";
    QTest::newRow("UTF-8 with byte-order mark, CR LF")
        << kByteOrderMark + QStringLiteral("タイトル\r\n本文😀\r\n").toUtf8() << "UTF-8";
    // An empty text must be written without the closing line end that other documents get, so the
    // mark stays the whole file.
    QTest::newRow("UTF-8 with byte-order mark, no text") << kByteOrderMark << "UTF-8";
  }
  void filesRoundTripByteForByte() {
    QFETCH(QByteArray, bytes);
    QFETCH(QString, encoding);
    WriteBytes(Path("source.txt"), bytes);
    Open(Path("source.txt"));
    QCOMPARE(Encoding(), encoding);
    // Saving under a new name keeps the encoding, the byte-order mark and the kind of line end the
    // document was opened with, so the copy can be compared byte for byte.
    dialogs_->ChooseFile(Path("copy.txt"));
    form_->FileSaveAsClick();
    QCOMPARE(ReadBytes(Path("copy.txt")), bytes);
    QVERIFY(Messages().isEmpty());
  }

  void theStatusBarShowsTheEncodingAndNewDocumentsAreShiftJis() {
    QCOMPARE(form_->statusBar(), form_->StatusBar1);
    QCOMPARE(form_->EncodingPanel->parentWidget(), form_->StatusBar1);
    QCOMPARE(Encoding(), QStringLiteral("Shift-JIS"));
    WriteBytes(Path("utf8.txt"), QStringLiteral("あ\n").toUtf8());
    Open(Path("utf8.txt"));
    QCOMPARE(Encoding(), QStringLiteral("UTF-8"));
    // The encoding belongs to the document, not to the window: New must not carry UTF-8 over from
    // the file opened before.
    form_->FileNewClick();
    QCOMPARE(Encoding(), QStringLiteral("Shift-JIS"));
  }

  void aCharacterShiftJisCannotStoreIsNeverWritten() {
    const QString memo = Path("memo.txt");
    WriteBytes(memo, Sjis("題名\r\n"));
    Open(memo);
    Edit(QStringLiteral("\n絵文字😀と🍣"));
    dialogs_->AnswerMessage(ui::MessageResult::Ok);
    form_->FileSaveClick();
    const ui::Message error = Messages().value(0);
    QCOMPARE(error.text,
             QStringLiteral("「%1」を保存できません。\n2 行 4 文字目の「😀」(U+1F600) は Shift-JIS "
                            "で保存できない文字です。ほかに 1 か所あります。")
                 .arg(memo));
    QCOMPARE(error.icon, ui::MessageIcon::Error);
    // The whole text has to be checked before the file is touched: neither a question mark in
    // place of the character nor the part in front of it may reach the disk.
    QCOMPARE(ReadBytes(memo), Sjis("題名\r\n"));
    QVERIFY(form_->RichEdit1->Modified());
  }
};

// Supplies main() and runs the tests. The moc output included after it is needed because the class
// with Q_OBJECT is declared in this .cpp file.
QTEST_MAIN(TestFiles)
#include "test_files.moc"
