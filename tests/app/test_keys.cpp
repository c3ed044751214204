// The editor as a user drives it from the keyboard: real key events on the shown window, words
// typed through an input method, and what each key leaves on screen, on disk and on the clipboard.
#include <QtTest>

#include <QClipboard>
#include <QLineEdit>
#include <QMenuBar>

#include "form_fixture.h"
#include "zephtalUnit3.h"

namespace ui = zephtal::ui;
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
      QCOMPARE(form_->MessagePanel->text(), QStringLiteral("%1 行目で見つかりました").arg(line));
      Press(QKeySequence("F3"));
    }
    QCOMPARE(Messages().size(), 1);
    QCOMPARE(Messages()[0].text, QStringLiteral("検索文字が見つかりません！"));
  }

  void aPasteCutAtTheLimitSaysHowMuchWasLeftOut() {
    Text().SetText(QString(204795, u'x'));
    Text().moveCursor(QTextCursor::End);
    QGuiApplication::clipboard()->setText(QStringLiteral("貼り付ける十二文字の文章です"));
    Press(QKeySequence::Paste);
    QCOMPARE(Text().Length(), 204800);
    QVERIFY(Text().Text().endsWith(QStringLiteral("x貼り付ける")));
    QCOMPARE(form_->MessagePanel->text(),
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
