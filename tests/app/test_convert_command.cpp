// The conversion command and the result window: the byte limits and their refusals, the road from
// the menu, Ctrl+R and the toolbar to the window, the page shown as the engine built it, saving
// under the suggested name (bytes, cancel, write errors), the cut notice and the copy commands.
#include <QtTest>

#include <sys/stat.h>

#include <QClipboard>
#include <QFrame>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTextBlock>

#include "forms.h"
#include "html_page.h"
#include "form_fixture.h"

using zephtal::ConversionInput;
using zephtal::SuggestedHtmlName;
using zephtal::PageFileBytes;

namespace ui = zephtal::ui;
using formtest::Entries;
using formtest::PageOf;

namespace {

// Where a widget stands in its window.
QRect InForm(const QWidget& form, const QWidget* widget) {
  // Maps the widget's own origin, so the result is in window coordinates even when the widget sits
  // inside a panel. The widget has to be a descendant of form, as mapTo requires.
  return QRect(widget->mapTo(&form, QPoint(0, 0)), widget->size());
}

// The refusals are compared with the message word for word, so a change of wording in the command
// has to be repeated here.
const QString kTooLong = QStringLiteral("テキストファイルが制限の100KByteを越えています！");
const QString kEmpty = QStringLiteral("テキストファイルが空です！");

// head, then "a" up to exactly `bytes` bytes of conversion input.
QString TextOfBytes(const QString& head, int bytes) {
  // Measures head in conversion bytes, not characters, since each "a" adds exactly one byte.
  // "題名\n本文\n" takes 4 + 2 + 4 + 2 = 12 bytes, so a target of 102,400 appends 102,388 letters. The
  // head must not be longer than the target.
  return head + QString(bytes - ConversionInput(head).size(), u'a');
}

// A page as the result window shows it: decoded, one LF per line end.
QString Shown(const QByteArray& page) {
  // Decoding comes first so that the replacement works on characters. The page's CR LF pairs
  // become the single LF that the text control gives back, and the two can be compared directly.
  QString text = zephtal::DecodeSjis(page).text;
  text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  return text;
}

// Kept as raw bytes with CR LF line ends, the form SetPage takes, so a saved file can be compared
// with it byte for byte.
const QByteArray kSmallPage =
    "<HTML><HEAD><TITLE>\x91\xe8</TITLE></HEAD><BODY>\r\nabc<BR>\r\n</BODY></HTML>\r\n";

}  // namespace

// The class has no member variables: a test that needs windows builds its own, and no form or
// engine state passes from one test to the next. Slots ending in _data supply the rows for the
// test of the same name.
class TestConvertCommand : public QObject {
  Q_OBJECT

  // Runs the command on text with the result window closed at once; returns what the window
  // showed while it was open (empty when it never opened).
  static QString Convert(Forms& forms, const QString& text, ScriptedDialogs& dialogs) {
    // Stays empty unless the callback runs, which is how a caller tells that the window never
    // opened.
    QString shown;
    // Has to be scripted before the command runs, because ToHtmlClick returns only once the modal
    // window is closed. The text is read in the callback, while the window is still open.
    dialogs.CloseModal(QDialog::Rejected, [&](QDialog&) { shown = forms.Form3->RichEdit1->Text(); });
    forms.Form1->RichEdit1->SetText(text);
    forms.Form1->ToHtmlClick();
    return shown;
  }

 private slots:
  void inputLimits_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("refusal");
    // The limit is inclusive: this row and the next differ by a single "a" and fall on either side
    // of it.
    QTest::newRow("102,400 bytes converts")
        << TextOfBytes(QStringLiteral("題名\n本文\n"), 102400) << QString();
    QTest::newRow("102,401 bytes is refused")
        << TextOfBytes(QStringLiteral("題名\n本文\n"), 102401) << kTooLong;
    QTest::newRow("line ends count as CR LF")
        << QStringLiteral("a") + QString(51200, u'\n') << kTooLong;  // 51,201 characters, 102,401 bytes
    // 51,200 characters of two bytes each fill the 102,400 bytes exactly, and the final "a" goes
    // one over. Counting characters would let this text through.
    QTest::newRow("full-width characters count two bytes")
        << QString(51200, QChar(0x3042)) + QStringLiteral("a") << kTooLong;
    QTest::newRow("a reference counts its bytes")
        << TextOfBytes(QStringLiteral("題\n😀"), 102401) << kTooLong;  // the emoji is 9 bytes, "&#128512;"
    // Not empty as far as the command is concerned: a single line end is enough to convert, and
    // only a text of no characters at all gets the refusal in the next row.
    QTest::newRow("a lone line end converts") << QStringLiteral("\n") << QString();
    QTest::newRow("empty is refused") << QString() << kEmpty;
    // The engine would stop reading at the NUL and lose the rest without a word.
    QTest::newRow("a NUL character is refused, naming its line")
        << QStringLiteral("題名\n本文\n続き") + QChar(0) + QStringLiteral("後ろ")
        << QStringLiteral("テキストの 3 行目に NUL 文字（コード 0）があるため変換できません！");
  }
  void inputLimits() {
    QFETCH(QString, text);
    QFETCH(QString, refusal);
    Forms forms = CreateForms();
    // Puts a known text in the result window, so the refusal branch can show that a refused
    // conversion leaves the last page alone.
    forms.Form3->SetPage("earlier page", false, QString());
    ScriptedDialogs dialogs;
    if (refusal.isEmpty()) {
      QVERIFY(!Convert(forms, text, dialogs).isEmpty());
      // One entry means that the result window was all that opened: no message came before or
      // after it.
      QCOMPARE(dialogs.asked().size(), 1);
      QCOMPARE(dialogs.asked()[0].formName, QStringLiteral("Form3"));
    } else {
      // The answer is queued first, since the message box is put up inside ToHtmlClick and needs
      // its reply there.
      dialogs.AnswerMessage(ui::MessageResult::Ok);
      forms.Form1->RichEdit1->SetText(text);
      forms.Form1->ToHtmlClick();
      QCOMPARE(dialogs.asked().size(), 1);
      const ScriptedDialogs::Asked& asked = dialogs.asked()[0];
      QCOMPARE(asked.kind, ScriptedDialogs::Kind::Message);
      QCOMPARE(asked.message.text, refusal);
      QCOMPARE(asked.message.title, QStringLiteral("ZEPHTAL for Win"));
      QCOMPARE(asked.message.icon, ui::MessageIcon::Error);
      QCOMPARE(asked.message.buttons, ui::MessageButtons::Ok);
      // The refusal comes before the result window is touched, so the page set above is still in
      // it.
      QCOMPARE(forms.Form3->RichEdit1->Text(), QStringLiteral("earlier page"));
    }
    VERIFY_AS_SCRIPTED(dialogs);
  }

  // A title with or without its line end must give the same page, with an empty body.
  void titleOnlyDocument_data() {
    QTest::addColumn<QString>("text");
    QTest::newRow("without a line end") << QStringLiteral("タイトル");
    QTest::newRow("with a line end") << QStringLiteral("タイトル\n");
  }
  void titleOnlyDocument() {
    QFETCH(QString, text);
    Forms forms = CreateForms();
    ScriptedDialogs dialogs;
    // The expected text has bare LF line ends because it is read from the window, not from the
    // engine's page.
    QCOMPARE(Convert(forms, text, dialogs),
             QStringLiteral("<HTML><HEAD><TITLE>タイトル</TITLE></HEAD><BODY>\n</BODY></HTML>\n"));
    VERIFY_AS_SCRIPTED(dialogs);
  }

  void eachControlReachesTheCommand_data() {
    QTest::addColumn<QString>("control");
    QTest::newRow("Ctrl+R") << "Ctrl+R";
    QTest::newRow("menu item") << "ToHtml";
    QTest::newRow("toolbar button") << "Button1";
  }
  void eachControlReachesTheCommand() {
    QFETCH(QString, control);
    Forms forms = CreateForms();
    TForm1& form = *forms.Form1;
    form.RichEdit1->SetText(QStringLiteral("題\n本文"));
    ScriptedDialogs dialogs;
    QString shown;
    dialogs.CloseModal(QDialog::Rejected, [&](QDialog&) { shown = forms.Form3->RichEdit1->Text(); });
    // A shortcut only reaches its action in an active window, so this branch shows the form and
    // waits for it. The menu action and the button are driven directly and need no such wait.
    if (control == "Ctrl+R") {
      form.show();
      form.activateWindow();
      QVERIFY(QTest::qWaitForWindowActive(&form));
      QTest::keyClick(form.RichEdit1, Qt::Key_R, Qt::ControlModifier);
    } else if (control == "ToHtml") {
      form.ToHtml->trigger();
    } else {
      QTest::mouseClick(form.Button1, Qt::LeftButton);
    }
    // Exactly one dialog: a single key press, menu choice or click runs the command once, not
    // twice through two connections.
    QCOMPARE(dialogs.asked().size(), 1);
    QCOMPARE(dialogs.asked()[0].formName, QStringLiteral("Form3"));
    QVERIFY(dialogs.asked()[0].wasVisible);
    QVERIFY(shown.startsWith(QStringLiteral("<HTML><HEAD><TITLE>題</TITLE></HEAD><BODY>\n本文")));
    VERIFY_AS_SCRIPTED(dialogs);
  }

  void windowShowsTheEnginesPage() {
    // Mixes several kinds of markup: a line ending in <R, a bullet, numbered items, an image, a
    // link, a plain "<" and a lone hyphen. The comparison thus covers more than plain paragraphs.
    const QString text = QStringLiteral(
        "題名\n"
        "本文の行<R\n"
        "・項目\n"
        "1. 一\n"
        "2. 二\n"
        "\n"
        "<a.gif> と <案内<http://example.com/> と a < b\n"
        "-\n");
    Forms forms = CreateForms();
    ScriptedDialogs dialogs;
    // A non-null starting value that is never dereferenced. If the callback did not run, the
    // pointer would keep it and the null check below would fail instead of passing by accident.
    QCursor* cursorWhileOpen = reinterpret_cast<QCursor*>(1);
    dialogs.CloseModal(QDialog::Rejected,
                       [&](QDialog&) { cursorWhileOpen = QGuiApplication::overrideCursor(); });
    forms.Form1->RichEdit1->SetText(text);
    forms.Form1->ToHtmlClick();

    // A second engine gets the same conversion input without the form in between, so a difference
    // can only come from what the form does to the text or to its engine's settings.
    auto reference = std::make_unique<zephtal::Engine>();
    reference->ConvertText(ConversionInput(text).constData());
    QCOMPARE(PageOf(*forms.engine), PageOf(*reference));
    QCOMPARE(forms.Form3->RichEdit1->Text(), Shown(PageOf(*reference)));
    // Two equal pages could both be wrong, so this also checks that <a.gif> really became an image
    // tag.
    QVERIFY(forms.Form3->RichEdit1->Text().contains(QStringLiteral("<IMG SRC=\"a.gif\">")));
    // isVisibleTo leaves aside that the window itself is closed by now. Plain isVisible would be
    // false here whether the notice had been switched on or not.
    QVERIFY(!forms.Form3->CutNotice->isVisibleTo(forms.Form3));
    QCOMPARE(cursorWhileOpen, nullptr);  // the hourglass is gone before the window opens
    QVERIFY(!forms.Form3->isVisible());  // closed, and its text is kept until the next conversion
    VERIFY_AS_SCRIPTED(dialogs);
  }

  void charactersOutsideShiftJisBecomeReferences() {
    Forms forms = CreateForms();
    ScriptedDialogs dialogs;
    // Both characters lie beyond U+FFFF and take two UTF-16 units in a QString, yet each must give
    // one reference: U+1F600 is 128512 and U+20BB7 is 134071.
    const QString shown = Convert(forms, QStringLiteral("題😀\n笑顔😀と𠮷野家"), dialogs);
    QVERIFY2(shown.contains(QStringLiteral("<TITLE>題&#128512;</TITLE>")), qPrintable(shown));
    QVERIFY2(shown.contains(QStringLiteral("笑顔&#128512;と&#134071;野家")), qPrintable(shown));
    // The input has no question mark, so one in the page would be a substitute for a character
    // that could not be encoded.
    QVERIFY(!shown.contains(u'?'));
    VERIFY_AS_SCRIPTED(dialogs);
  }

  void cutNoticeFollowsTheEnginesFlag() {
    Forms forms = CreateForms();
    ScriptedDialogs dialogs;
    bool noticeShown = false;
    dialogs.CloseModal(QDialog::Rejected,
                       [&](QDialog&) { noticeShown = forms.Form3->CutNotice->isVisible(); });
    // Each "x" line is 3 bytes, so 10,300 of them with the title come to 30,904 bytes, far below
    // the byte limit. The command accepts the text, and it is the engine that runs into a limit of
    // its own.
    forms.Form1->RichEdit1->SetText(QStringLiteral("題\n") + QStringLiteral("x\n").repeated(10300));
    forms.Form1->ToHtmlClick();
    QVERIFY(forms.engine->TextWasCut());
    QVERIFY(noticeShown);
    QCOMPARE(forms.Form3->CutNotice->text(),
             QStringLiteral("変換の制限を超えたため、テキストの一部を変換できませんでした。"));
    QCOMPARE(forms.Form3->RichEdit1->Text(), Shown(PageOf(*forms.engine)));

    // A short text follows in the same window, because the notice has to go away again once a page
    // is complete.
    Convert(forms, QStringLiteral("題\n本文"), dialogs);
    QVERIFY(!forms.engine->TextWasCut());
    QVERIFY(!forms.Form3->CutNotice->isVisibleTo(forms.Form3));
    VERIFY_AS_SCRIPTED(dialogs);
  }

  void pageLongerThanAnEditControlIsShownWhole() {
    // 3 + 95 + 2 makes 100 bytes a line. CR LF is shown as one character, which leaves 99, and
    // 2,600 lines give the 257,400 characters expected below.
    const QByteArray line = "<P>" + QByteArray(95, 'x') + "\r\n";
    const QByteArray page = line.repeated(2600);  // 260,000 bytes, 257,400 characters shown
    TForm3 form;
    form.SetPage(page, false, QString());
    QCOMPARE(form.RichEdit1->Text().size(), 257400);
    QCOMPARE(form.RichEdit1->Text(), Shown(page));
  }

  // Whatever the reader did with the last page, the next one opens at its start, wrapped, whole,
  // and copies whole; without line breaks the page is one long line.
  void eachPageOpensAtItsStart_data() {
    QTest::addColumn<int>("keepLineBreaks");
    QTest::newRow("line breaks kept") << 1;
    QTest::newRow("line breaks removed") << 0;
  }
  void eachPageOpensAtItsStart() {
    QFETCH(int, keepLineBreaks);
    Forms forms = CreateForms();
    // Set on the engine the forms share, before the first conversion, so it applies to both pages.
    forms.engine->KeepLineBreaks = keepLineBreaks;
    ui::TextControl& source = *forms.Form3->RichEdit1;
    // What one opening of the window looked like. The starting values are ones that the checks
    // below reject, so a field left unfilled cannot pass.
    struct Seen {
      int caret = -1, selected = -1, topLeft = -1, firstLineLines = 0;
      QString copied;
    };
    QVector<Seen> seen;
    ScriptedDialogs dialogs;
    const auto look = [&](QDialog&) {
      Seen now;
      // Caret, selection and scroll position are read before the copy command is triggered,
      // because that command selects the whole text.
      now.caret = source.SelStart();
      now.selected = source.SelLength();
      // The document position of the character in the top left corner of the view: 0 means that
      // the page is scrolled to its start.
      now.topLeft = source.cursorForPosition(QPoint(0, 0)).position();
      // Counts the screen lines the first paragraph is broken into. With line breaks removed the
      // whole page is that one paragraph.
      now.firstLineLines = source.document()->firstBlock().layout()->lineCount();
      forms.Form3->AllCopyF3->trigger();
      now.copied = QGuiApplication::clipboard()->text();
      seen << now;
      // Leaves caret, selection and scroll position near the end, so the second page opens at its
      // start only if loading it resets all three.
      source.SetSelection(source.Length() - 5, 3);  // the reader goes to the end and selects
      source.ensureCursorVisible();
    };
    // One script entry for each of the two conversions below.
    dialogs.CloseModal(QDialog::Rejected, look);
    dialogs.CloseModal(QDialog::Rejected, look);
    const QString sentence = QStringLiteral("ご注文の品は、お支払いの確認後三日以内に発送いたします。\n");
    QStringList pages;
    // The titles differ so that the two pages do: a second opening that still showed or copied the
    // first page would fail the comparison.
    for (const QString& title : {QStringLiteral("一回目\n"), QStringLiteral("二回目\n")}) {
      forms.Form1->RichEdit1->SetText(title + sentence.repeated(300));
      forms.Form1->ToHtmlClick();
      pages << Shown(PageOf(*forms.engine));
    }

    QCOMPARE(seen.size(), 2);
    for (int i = 0; i < 2; ++i) {
      QCOMPARE(seen[i].caret, 0);
      QCOMPARE(seen[i].selected, 0);
      QCOMPARE(seen[i].topLeft, 0);
      if (!keepLineBreaks) QVERIFY(seen[i].firstLineLines > 10);  // wrapped at the window's width
      QCOMPARE(seen[i].copied, pages[i]);
    }
    // The line with the head tags and the line with the closing tags add 2 to the 300 sentences.
    // Without line breaks there is none at all, not even at the end.
    QCOMPARE(pages[1].count(u'\n'), keepLineBreaks ? 300 + 2 : 0);
    VERIFY_AS_SCRIPTED(dialogs);
  }

  void suggestedNames_data() {
    QTest::addColumn<QString>("document");
    QTest::addColumn<QString>("suggested");
    QTest::newRow("memo.txt in a folder") << "/home/u/memo.txt"
                                          << "/home/u/memo.htm";
    QTest::newRow("never saved") << "NewFile.txt"
                                 << "NewFile.htm";
    QTest::newRow("no extension") << "/home/u/memo"
                                  << "/home/u/memo.htm";
    // Only a dot after the last slash starts an extension. Cutting at the last dot of the whole
    // path would turn this into /home/u/v1.htm.
    QTest::newRow("folder name with a dot") << "/home/u/v1.2/memo"
                                            << "/home/u/v1.2/memo.htm";
    QTest::newRow("dots in folder and file") << "/home/u/v1.2/memo.txt"
                                             << "/home/u/v1.2/memo.htm";
    QTest::newRow("only the last extension goes") << "/home/u/memo.old.txt"
                                                  << "/home/u/memo.old.htm";
    QTest::newRow("Japanese name") << "/home/u/日本語のメモ.txt"
                                   << "/home/u/日本語のメモ.htm";
    // 150 folders of two characters, a slash and 200 letters make 501 characters before the
    // extension, and the name must come back uncut.
    const QString deep = QStringLiteral("/d").repeated(150) + QStringLiteral("/") + QString(200, u'n');
    QTest::newRow("no length limit") << deep + ".txt" << deep + ".htm";
  }
  void suggestedNames() {
    QFETCH(QString, document);
    QFETCH(QString, suggested);
    QCOMPARE(SuggestedHtmlName(document), suggested);
  }

  void pageFileBytes_data() {
    QTest::addColumn<QByteArray>("page");
    QTest::addColumn<QByteArray>("file");
    // A page that already ends its last line is written as it is, with no second CR LF.
    QTest::newRow("ends with CR LF") << QByteArray("<P>a\r\nb\r\n") << QByteArray("<P>a\r\nb\r\n");
    QTest::newRow("line breaks removed: one CR LF at the end")
        << QByteArray("<P>a<BR>b") << QByteArray("<P>a<BR>b\r\n");
    // Nothing is added to an empty page, so the rule of a closing CR LF holds only where there is
    // something to close.
    QTest::newRow("empty") << QByteArray() << QByteArray();
  }
  void pageFileBytes() {
    QFETCH(QByteArray, page);
    QFETCH(QByteArray, file);
    QCOMPARE(PageFileBytes(page), file);
  }

  void saveAndCloseWritesTheEnginesBytes() {
    QTemporaryDir dir;
    Forms forms = CreateForms();
    // The suggestion is derived from the main form's document name. The text file need not exist,
    // and the folder listing at the end relies on its absence.
    forms.Form1->SaveDialog1.FileName = dir.filePath(QStringLiteral("メモ.txt"));
    const QString suggested = dir.filePath(QStringLiteral("メモ.htm"));
    ScriptedDialogs dialogs;
    int result = -1;
    bool openAfterSaving = true;
    // The save button is clicked from inside the modal window. Visibility and result are read in
    // the same callback, before the script closes the window itself, so they show what the button
    // did.
    dialogs.CloseModal(QDialog::Accepted, [&](QDialog& form3) {
      QTest::mouseClick(forms.Form3->Button1, Qt::LeftButton);
      openAfterSaving = form3.isVisible();
      result = form3.result();
    });
    // Scripted second because the file dialog opens while the result window is already up, which
    // also makes it entry 1 in the list below.
    dialogs.ChooseFile(suggested);
    forms.Form1->RichEdit1->SetText(QStringLiteral("題名\n本文です\n"));
    forms.Form1->ToHtmlClick();

    QCOMPARE(dialogs.asked().size(), 2);
    const ui::FileDialog& asked = dialogs.asked()[1].fileDialog;
    QCOMPARE(asked.FileName, suggested);
    QCOMPARE(asked.DefaultExt, QStringLiteral("htm"));
    QVERIFY(!openAfterSaving);
    QCOMPARE(result, int(QDialog::Accepted));
    const QByteArray page = PageOf(*forms.engine);
    // With this ending PageFileBytes has nothing to add, which is why the file can be expected to
    // equal the engine's page exactly.
    QVERIFY(page.endsWith("\r\n"));
    QVERIFY(page.contains(zephtal::EncodeSjis(QStringLiteral("<TITLE>題名</TITLE>")).bytes));
    QCOMPARE(formtest::ReadBytes(suggested), page);
    // The page is the only entry, so saving left no temporary file beside it.
    QCOMPARE(Entries(dir.path()), QStringList{QStringLiteral("メモ.htm")});
    VERIFY_AS_SCRIPTED(dialogs);
  }

  // An older page is replaced whole; a read-only one only once the user agrees, and it stays
  // read-only.
  void savingOverAnOlderPage_data() {
    QTest::addColumn<bool>("readOnly");
    QTest::addColumn<int>("answer");  // to the read-only question
    // The -1 is never used: a writable file brings no read-only question.
    QTest::newRow("writable: replaced whole") << false << -1;
    QTest::newRow("read-only, No: the file and the window stay") << true << int(ui::MessageResult::No);
    QTest::newRow("read-only, Yes: written") << true << int(ui::MessageResult::Yes);
  }
  void savingOverAnOlderPage() {
    QFETCH(bool, readOnly);
    QFETCH(int, answer);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("page.htm"));
    // Longer than the new page, so writing over it without cutting it to length would leave a tail
    // of "o" that the byte comparison catches.
    const QByteArray old(5000, 'o');
    formtest::WriteBytes(path, old);
    const mode_t mode = readOnly ? 0444 : 0644;
    QCOMPARE(chmod(QFile::encodeName(path).constData(), mode), 0);
    TForm3 form;
    form.SetPage(kSmallPage, false, dir.filePath(QStringLiteral("page.txt")));
    form.show();
    ScriptedDialogs dialogs;
    // The replies are queued in the order the questions come: the file name, the overwrite
    // question, then the read-only question if there is one.
    dialogs.ChooseFile(path);
    dialogs.AnswerMessage(ui::MessageResult::Yes);  // overwrite?
    if (readOnly) dialogs.AnswerMessage(ui::MessageResult(answer));
    QTest::mouseClick(form.Button1, Qt::LeftButton);

    if (readOnly) {
      QCOMPARE(dialogs.asked().constLast().message.text,
               QStringLiteral("%1 は読み取り専用です。\n上書きしますか？").arg(path));
    }
    // A writable file is always replaced, a read-only one only after Yes. The window closes in
    // just those cases, so a refused save can be tried again under another name.
    const bool written = !readOnly || ui::MessageResult(answer) == ui::MessageResult::Yes;
    QCOMPARE(formtest::ReadBytes(path), written ? kSmallPage : old);
    QCOMPARE(form.isVisible(), !written);
    struct stat st;
    QCOMPARE(stat(QFile::encodeName(path).constData(), &st), 0);
    // The mask drops the file type from st_mode and keeps the permission bits. A save that
    // replaced the file with a new one has to carry the old mode over.
    QCOMPARE(st.st_mode & 07777, mode);
    QCOMPARE(Entries(dir.path()), QStringList{QStringLiteral("page.htm")});
    VERIFY_AS_SCRIPTED(dialogs);
  }

  void cancelKeepsTheWindowOpen() {
    QTemporaryDir dir;
    TForm3 form;
    form.SetPage(kSmallPage, false, dir.filePath(QStringLiteral("memo.txt")));
    form.show();
    ScriptedDialogs dialogs;
    dialogs.CancelFileDialog();
    QTest::mouseClick(form.Button1, Qt::LeftButton);
    QVERIFY(form.isVisible());
    QCOMPARE(form.RichEdit1->Text(), Shown(kSmallPage));
    // The folder was empty before, so a cancelled dialog must not have created even an empty file.
    QVERIFY(Entries(dir.path()).isEmpty());
    VERIFY_AS_SCRIPTED(dialogs);
  }

  void writeErrorKeepsTheWindowOpen_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("isFolder");
    // Nothing exists at this path, so no overwrite question comes and the error is the first
    // message. An existing folder of that name does bring the question.
    QTest::newRow("folder does not exist") << "missing/page.htm" << false;
    QTest::newRow("name is a folder") << "page.htm" << true;
  }
  void writeErrorKeepsTheWindowOpen() {
    QFETCH(QString, name);
    QFETCH(bool, isFolder);
    QTemporaryDir dir;
    const QString path = dir.filePath(name);
    if (isFolder) QVERIFY(QDir(dir.path()).mkdir(name));
    // Taken after the folder is made, so the later comparison shows only what the failed save
    // changed.
    const QStringList before = Entries(dir.path());
    TForm3 form;
    form.SetPage(kSmallPage, false, dir.filePath(QStringLiteral("memo.txt")));
    form.show();
    ScriptedDialogs dialogs;
    dialogs.ChooseFile(path);
    if (isFolder) dialogs.AnswerMessage(ui::MessageResult::Yes);  // overwrite?
    dialogs.AnswerMessage(ui::MessageResult::Ok);
    QTest::mouseClick(form.Button1, Qt::LeftButton);

    const ui::Message& error = dialogs.asked().constLast().message;
    QCOMPARE(error.title, QStringLiteral("ZEPHTAL for Win"));
    QCOMPARE(error.icon, ui::MessageIcon::Error);
    // The message has to begin by naming the file and then go on. The rest is only checked for
    // being there, since the reason depends on the failure.
    const QString naming = QStringLiteral("「%1」を保存できません。\n").arg(path);
    QVERIFY2(error.text.startsWith(naming) && error.text.size() > naming.size(), qPrintable(error.text));
    QVERIFY(form.isVisible());
    QCOMPARE(form.RichEdit1->Text(), Shown(kSmallPage));
    QCOMPARE(Entries(dir.path()), before);  // no temporary file left behind
    QCOMPARE(QFileInfo(path).isDir(), isFolder);
    VERIFY_AS_SCRIPTED(dialogs);
  }

  void closeButtonClosesWithoutSaving() {
    TForm3 form;
    form.SetPage(kSmallPage, false, QStringLiteral("memo.txt"));
    form.show();
    ScriptedDialogs dialogs;
    QTest::mouseClick(form.Button2, Qt::LeftButton);
    QVERIFY(!form.isVisible());
    QCOMPARE(form.result(), int(QDialog::Rejected));
    QCOMPARE(form.RichEdit1->Text(), Shown(kSmallPage));
    // Nothing was scripted and nothing was asked: closing an unsaved page brings no question.
    QVERIFY(dialogs.asked().isEmpty());
  }

  void copyCommands() {
    TForm3 form;
    form.SetPage(kSmallPage, false, QString());
    QClipboard* clipboard = QGuiApplication::clipboard();
    // Positions 6 to 11 of the page, right after the six characters of <HTML>, hold <HEAD>.
    form.RichEdit1->SetSelection(6, 6);
    form.MigiCopyF3->trigger();
    QCOMPARE(clipboard->text(), QStringLiteral("<HEAD>"));
    // Selects nothing and puts the caret inside the text, so the second copy cannot depend on an
    // earlier selection or on where the caret is.
    form.RichEdit1->SetSelection(2, 0);
    form.AllCopyF3->trigger();
    QCOMPARE(clipboard->text(), Shown(kSmallPage));
    QCOMPARE(form.RichEdit1->SelLength(), form.RichEdit1->Length());
  }

  void popupEnablesCopyWithASelection_data() {
    QTest::addColumn<int>("selected");
    QTest::addColumn<bool>("copyEnabled");
    QTest::newRow("nothing selected") << 0 << false;
    QTest::newRow("one character selected") << 1 << true;
  }
  void popupEnablesCopyWithASelection() {
    QFETCH(int, selected);
    QFETCH(bool, copyEnabled);
    TForm3 form;
    form.SetPage(kSmallPage, false, QString());
    form.show();
    form.RichEdit1->SetSelection(3, selected);
    form.MigiCopyF3->setEnabled(!copyEnabled);  // the opening handler, not the old state, decides
    form.AllCopyF3->setEnabled(false);
    // Sent to the viewport, where a right click in a text control lands. sendEvent returns after
    // the handlers have run, so the menu can be checked at once.
    QContextMenuEvent click(QContextMenuEvent::Mouse, QPoint(10, 10),
                            form.RichEdit1->viewport()->mapToGlobal(QPoint(10, 10)));
    QCoreApplication::sendEvent(form.RichEdit1->viewport(), &click);
    QVERIFY(form.PopupMenu1->isVisible());
    form.PopupMenu1->hide();
    QCOMPARE(form.MigiCopyF3->isEnabled(), copyEnabled);
    QVERIFY(form.AllCopyF3->isEnabled());
  }

  void resultWindowLayout() {
    TForm3 form;
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    QCOMPARE(form.objectName(), QStringLiteral("Form3"));
    QCOMPARE(form.windowTitle(), QStringLiteral("ZEPHTAL for Win"));
    // The size the window opens with, checked before the loop below starts to resize it.
    QCOMPARE(form.size(), QSize(480, 400));
    QCOMPARE(form.font().families().first(), QStringLiteral("ＭＳ Ｐゴシック"));

    QCOMPARE(form.Button1->text(), QStringLiteral("保存して閉じる"));
    QVERIFY(form.Button1->isDefault());
    QCOMPARE(form.Button2->text(), QStringLiteral("閉じる"));
    QVERIFY(!form.Button2->isDefault());
    // The two buttons side by side in the top left corner, the page's text filling the rest of the
    // window under them, also once the user has resized it.
    for (const QSize size : {QSize(480, 400), QSize(700, 250)}) {
      form.resize(size);
      // The layout follows a resize only when events are processed, so the positions are read
      // after the text has reached the new width.
      QTRY_COMPARE(form.RichEdit1->width(), size.width());
      const QRect first = InForm(form, form.Button1);
      const QRect second = InForm(form, form.Button2);
      const QRect text = InForm(form, form.RichEdit1);
      QCOMPARE(first.topLeft(), QPoint(0, 0));
      // QRect::right() is the last column inside the rectangle, so the next button starts one
      // further on. The same rule gives the - 1 in the text's bottom right corner.
      QCOMPARE(second.topLeft(), QPoint(first.right() + 1, 0));
      QVERIFY(second.right() < size.width());
      QCOMPARE(text.top(), form.Panel2->height());
      QVERIFY(text.top() >= first.bottom());
      QCOMPARE(text.bottomRight(), QPoint(size.width() - 1, size.height() - 1));
      QCOMPARE(text.left(), 0);
    }

    ui::TextControl* text = form.RichEdit1;
    QVERIFY(text->isReadOnly());
    QVERIFY(text->WordWrap());
    QCOMPARE(text->ScrollBarSetting(), ui::ScrollBars::Vertical);
    QCOMPARE(text->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
    QCOMPARE(text->font().families().first(), QStringLiteral("ＭＳ ゴシック"));
    // With this policy the control reports a right click instead of opening its own menu, which
    // lets the form show PopupMenu1.
    QCOMPARE(text->contextMenuPolicy(), Qt::CustomContextMenu);

    const ui::FileDialog& save = form.SaveDialog1;
    QCOMPARE(save.kind, ui::FileDialog::Kind::Save);
    QCOMPARE(save.DefaultExt, QStringLiteral("htm"));
    QCOMPARE(save.Filter, QStringLiteral("HTMLファイル (*.htm *.html)|*.htm; *.html|"
                                         "テキスト HTMLファイル (*.txt *.htm *.html)|*.txt; *.htm; *.html|"
                                         "すべて (*.*)|*.*"));
    QVERIFY(save.OverwritePrompt);

    QStringList items;
    // Name and caption are joined so that one comparison checks both, along with the order and
    // number of the entries.
    for (const QAction* item : form.PopupMenu1->actions()) items << item->objectName() + "|" + item->text();
    QCOMPARE(items, QStringList({"MigiCopyF3|コピー(&C)", "AllCopyF3|すべてコピー(&A)"}));
  }
};

// Supplies main() with an application object and runs the private slots as tests. The moc output
// is included after it because a Q_OBJECT class declared in a .cpp file needs its generated code
// in the same unit.
QTEST_MAIN(TestConvertCommand)
#include "test_convert_command.moc"
