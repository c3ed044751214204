// The editor as a user drives it from the keyboard: real key events on the shown window, words
// typed through an input method, and what each key leaves on screen, on disk and on the clipboard.
#include <QtTest>

#include <QClipboard>
#include <QLineEdit>
#include <QMenuBar>

#include "form_fixture.h"
#include "zephtalUnit3.h"

namespace ui = zephtal::ui;
using formtest::DropFiles;
using formtest::ReadBytes;
using formtest::Sjis;
using formtest::Type;
using formtest::WriteBytes;

namespace {

const QString kFirstLines = QStringLiteral(
    "１行目はタイトルです（この行にタイトルとなる文字を書き込んで下さい）\n"
    "２行目から本文です。");

}  // namespace

class TestKeys : public QObject, formtest::FormFixture<> {
  Q_OBJECT

  TForm3* result_ = nullptr;  // owned by the form

  QWindow* Window() const { return form_->windowHandle(); }

  void Press(const QKeySequence& key) { QTest::keySequence(Window(), key); }

  void TypeAtTheEnd(const QString& what) {
    Text().moveCursor(QTextCursor::End);
    Type(Text(), what);
  }

  // A word an input method shows but has not committed yet.
  void Compose(const QString& word) {
    QInputMethodEvent composing(word, {});
    QCoreApplication::sendEvent(&Text(), &composing);
  }

  // Opens a menu by its access key or by a click on its title, and closes it again with Esc.
  void OpenAndEscape(QMenu* menu, const QString& way) {
    if (way == "Alt") {
      const QString title = menu->title();
      const QChar letter = title.at(title.indexOf(u'&') + 1);
      QTest::keyClick(Window(), Qt::Key(letter.unicode()), Qt::AltModifier);
    } else {
      const QRect titleArea = form_->MainMenu1->actionGeometry(menu->menuAction());
      QTest::mouseClick(form_->MainMenu1, Qt::LeftButton, {}, titleArea.center());
    }
    QCOMPARE(QApplication::activePopupWidget(), menu);
    QTest::keyClick(Window(), Qt::Key_Escape);
    QVERIFY(!QApplication::activePopupWidget());
    // The offscreen platform leaves its focus on the closed menu's window; a desktop gives it back
    // to the main window, as done here.
    if (QGuiApplication::focusWindow() != Window()) {
      form_->activateWindow();
      QVERIFY(QTest::qWaitForWindowActive(form_.get()));
    }
  }

 private slots:
  void init() {
    StartForm();
    result_ = new TForm3(form_.get());
    form_->AttachForms(nullptr, result_);
    form_->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(form_.get()));
    Text().setFocus();
  }
  void cleanup() { EndForm(); }

  // A menu opened and closed with Esc leaves the menu bar holding the keyboard: every key still
  // does its command, once.
  void afterAMenuClosesEachKeyDoesItsCommand_data() {
    QTest::addColumn<QString>("menu");
    QTest::addColumn<QString>("way");
    QTest::addColumn<QKeySequence>("key");
    const QStringList menus{"FileMenu", "EditMenu", "FindMenu", "Jikkou", "HelpMenu"};
    const QStringList ways{"Alt", "click"};
    for (const QString& menu : menus) {
      for (const QString& way : ways) {
        QTest::addRow("%s by %s, Ctrl+S", qPrintable(menu), qPrintable(way))
            << menu << way << QKeySequence("Ctrl+S");
      }
    }
    const QStringList keys{"Ctrl+N", "Ctrl+O", "Ctrl+Shift+S", "Ctrl+Q", "Ctrl+Z", "Ctrl+Y",
                           "Ctrl+A", "Ctrl+F", "F3",           "Ctrl+R", "F1"};
    for (int i = 0; i < keys.size(); ++i) {
      const QString& menu = menus[i % menus.size()];
      const QString& way = ways[i % ways.size()];
      QTest::addRow("%s by %s, %s", qPrintable(menu), qPrintable(way), qPrintable(keys[i]))
          << menu << way << QKeySequence(keys[i]);
    }
  }
  void afterAMenuClosesEachKeyDoesItsCommand() {
    QFETCH(QString, menu);
    QFETCH(QString, way);
    QFETCH(QKeySequence, key);
    const QString name = key.toString();
    const QString memo = Path("memo.txt");
    WriteBytes(memo, Sjis("題名\r\n本文\r\n"));
    QVERIFY(form_->OpenDocument(memo));

    if (name == "Ctrl+S" || name == "Ctrl+Z") TypeAtTheEnd(QStringLiteral("追記"));
    if (name == "Ctrl+Y") {
      TypeAtTheEnd(QStringLiteral("追記"));
      Text().Undo();
    }
    if (name == "Ctrl+O") {
      WriteBytes(Path("other.txt"), Sjis("開いた文書\r\n"));
      dialogs_->ChooseFile(Path("other.txt"));
    }
    if (name == "Ctrl+Shift+S") dialogs_->ChooseFile(Path("copy.txt"));
    if (name == "F3") form_->FindDialog1->SetFindText(QStringLiteral("本文"));
    if (name == "Ctrl+R") dialogs_->CloseModal();
    if (name == "F1") dialogs_->AnswerMessage(ui::MessageResult::Ok);  // no help file in the tests

    OpenAndEscape(form_->findChild<QMenu*>(menu), way);
    if (name == "Ctrl+S" && way == "Alt") QCOMPARE(QApplication::focusWidget(), form_->MainMenu1);
    Press(key);

    if (name == "Ctrl+S") QCOMPARE(ReadBytes(memo), Sjis("題名\r\n本文追記\r\n"));
    if (name == "Ctrl+N") QCOMPARE(Text().Text(), QString());
    if (name == "Ctrl+O") QCOMPARE(Text().Text(), QStringLiteral("開いた文書"));
    if (name == "Ctrl+Shift+S") QCOMPARE(ReadBytes(Path("copy.txt")), Sjis("題名\r\n本文\r\n"));
    if (name == "Ctrl+Q") QVERIFY(!form_->isVisible());
    if (name == "Ctrl+Z") QCOMPARE(Text().Text(), QStringLiteral("題名\n本文"));
    if (name == "Ctrl+Y") QCOMPARE(Text().Text(), QStringLiteral("題名\n本文追記"));
    if (name == "Ctrl+A") QCOMPARE(Text().SelLength(), Text().Length());
    if (name == "Ctrl+F") QVERIFY(form_->FindDialog1->isVisible());
    if (name == "F3") QCOMPARE(Text().SelStart(), 3);
    if (name == "Ctrl+R") QCOMPARE(dialogs_->asked().constLast().formName, QStringLiteral("Form3"));
    if (name == "F1") QVERIFY(Messages().value(0).text.startsWith(QStringLiteral("ヘルプファイル")));
  }

  // Each hit is scrolled into sight, the dialog moves off it, the focus goes to the text, and the
  // status bar tells the line.
  void aFindHitIsInSightWithTheDialogOffIt() {
    QStringList lines;
    for (int i = 1; i <= 300; ++i) lines << QStringLiteral("%1 行目の本文").arg(i);
    lines[9] += QStringLiteral(" mark");
    lines[199] += QStringLiteral(" mark");
    Text().SetText(lines.join(u'\n'));
    ui::FindDialog* dialog = form_->FindDialog1;
    dialogs_->AnswerMessage(ui::MessageResult::Ok);  // after the last hit

    Press(QKeySequence("Ctrl+F"));
    QVERIFY(dialog->isVisible());
    QVERIFY(QTest::qWaitForWindowActive(dialog));
    QTest::keyClicks(dialog->findEdit(), QStringLiteral("mark"));
    // Put the dialog where the first hit will be, as a window manager may.
    const int first = Text().Text().indexOf(QStringLiteral("mark"));
    dialog->move(dialog->x(), Text().ScreenRectOf(first, 4).top() - dialog->height() / 2);
    QTest::keyClick(dialog->windowHandle(), Qt::Key_Return);

    for (const int line : {10, 200}) {
      const int hit = Text().SelStart();
      QCOMPARE(Text().LineOf(hit), line);
      QCOMPARE(Text().textCursor().selectedText(), QStringLiteral("mark"));
      const QRect shown(Text().viewport()->mapToGlobal(QPoint(0, 0)), Text().viewport()->size());
      const QRect found = Text().ScreenRectOf(hit, 4);
      QVERIFY2(shown.contains(found), qPrintable(QStringLiteral("line %1").arg(line)));
      QVERIFY(!dialog->frameGeometry().intersects(found));
      QVERIFY(dialog->isVisible());
      QTRY_COMPARE(QGuiApplication::focusWindow(), Window());
      QCOMPARE(QApplication::focusWidget(), &Text());
      QCOMPARE(form_->MessagePanel->Message(), QStringLiteral("%1 行目で見つかりました").arg(line));
      Press(QKeySequence("F3"));
    }
    QCOMPARE(Messages().size(), 1);
    QCOMPARE(Messages()[0].text, QStringLiteral("検索文字が見つかりません！"));
  }

  // The result window opens on the page's text, not on its first button: Ctrl+A and Ctrl+C copy
  // the page at once.
  void theResultWindowOpensOnThePage() {
    Text().SetText(QStringLiteral("題名\n本文"));
    QWidget* focused = nullptr;
    dialogs_->CloseModal(QDialog::Rejected, [&](QDialog& window) { focused = window.focusWidget(); });
    Press(QKeySequence("Ctrl+R"));
    QCOMPARE(focused, result_->RichEdit1);

    // Shown again on its own, as the key that opened it is no longer being handled.
    result_->show();
    result_->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(result_));
    QCOMPARE(QApplication::focusWidget(), result_->RichEdit1);
    QTest::keySequence(result_->windowHandle(), QKeySequence::SelectAll);
    QTest::keySequence(result_->windowHandle(), QKeySequence::Copy);
    QCOMPARE(QGuiApplication::clipboard()->text(), result_->RichEdit1->Text());
    QVERIFY(
        QGuiApplication::clipboard()->text().startsWith(QStringLiteral("<HTML><HEAD><TITLE>題名</TITLE>")));
    QCOMPARE(QGuiApplication::clipboard()->mimeData()->formats(), QStringList{"text/plain"});
  }

  // A word still being composed belongs to the text: every command that asks about unsaved
  // changes, converts the text or shows the state of the items sees it.
  void aWordBeingComposedIsCommittedFirst_data() {
    QTest::addColumn<QString>("command");
    for (const char* command : {"close", "Ctrl+N", "Ctrl+O", "drop", "Ctrl+R", "File menu"})
      QTest::newRow(command) << command;
  }
  void aWordBeingComposedIsCommittedFirst() {
    QFETCH(QString, command);
    const QString memo = Path("memo.txt");
    WriteBytes(memo, Sjis("題名\r\n"));
    QVERIFY(form_->OpenDocument(memo));
    TypeAtTheEnd(QStringLiteral("\n"));
    Text().SetModified(false);  // as saved, with the caret on a new line
    Compose(QStringLiteral("にほんご"));
    QVERIFY(!Text().Modified());

    const bool asks = command != "Ctrl+R" && command != "File menu";
    if (asks) dialogs_->AnswerMessage(ui::MessageResult::Cancel);
    if (command == "Ctrl+R") dialogs_->CloseModal();
    if (command == "close") QVERIFY(!form_->close());
    if (command.startsWith("Ctrl+")) Press(QKeySequence(command));
    if (command == "drop") QVERIFY(DropFiles(*form_, {Path("other.txt")}));
    if (command == "File menu") {
      QTest::keyClick(Window(), Qt::Key_F, Qt::AltModifier);
      QCOMPARE(QApplication::activePopupWidget(), form_->FileMenu);
      QVERIFY(form_->FileSave->isEnabled());
      QTest::keyClick(Window(), Qt::Key_Escape);
    }

    QCOMPARE(Text().Text(), QStringLiteral("題名\nにほんご"));
    QCOMPARE(Text().Composition(), QString());
    QVERIFY(Text().Modified());
    if (asks) QCOMPARE(Messages().value(0).text, memo + QStringLiteral(" の変更を保存しますか？"));
    if (command == "Ctrl+R") QVERIFY(result_->RichEdit1->Text().contains(QStringLiteral("にほんご")));
    QVERIFY(form_->isVisible());
  }

  void aPasteCutAtTheLimitSaysHowMuchWasLeftOut() {
    Text().SetText(QString(204795, u'x'));
    Text().moveCursor(QTextCursor::End);
    QGuiApplication::clipboard()->setText(QStringLiteral("貼り付ける十二文字の文章です"));
    Press(QKeySequence::Paste);
    QCOMPARE(Text().Length(), 204800);
    QVERIFY(Text().Text().endsWith(QStringLiteral("x貼り付ける")));
    QCOMPARE(form_->MessagePanel->Message(),
             QStringLiteral("文字数の上限（204,800 文字）を超えるため、9 文字を入れられませんでした。"));
  }

  // Pasted into a mail or a word processor, the copy brings no font or colour of the editor along.
  void copyAndCutPutPlainTextOnly() {
    Text().SetSelection(0, 5);
    Press(QKeySequence::Copy);
    QCOMPARE(QGuiApplication::clipboard()->mimeData()->formats(), QStringList{"text/plain"});
    QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("１行目はタ"));
    Press(QKeySequence::Cut);
    QCOMPARE(QGuiApplication::clipboard()->mimeData()->formats(), QStringList{"text/plain"});
    QVERIFY(Text().Text().startsWith(QStringLiteral("イトル")));
  }
};

QTEST_MAIN(TestKeys)
#include "test_keys.moc"
