// What a screen reader finds in the editor's three windows and the find dialog, read through Qt's
// accessibility interfaces as a reader reads them (no accessibility bus needed): a name for every
// control, the options' state, the result window's page as a document, and what the program
// announces. Qt 6.4 has no announcement event: the announcement is the status bar message's
// accessible name, whose change a reader speaks.
#include <QtTest>

#include <QAbstractButton>
#include <QAccessible>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QStatusBar>
#include <QTabBar>
#include <QToolBar>
#include <QToolButton>

#include "form_fixture.h"
#include "forms.h"
#include "page_preview.h"
#include "side_preview.h"

namespace ui = zephtal::ui;

namespace {

QAccessibleInterface* Accessible(QObject* object) {
  QAccessibleInterface* face = QAccessible::queryAccessibleInterface(object);
  if (!face) qFatal("no accessible interface for %s", qPrintable(object->objectName()));
  return face;
}

QString NameOf(QObject* object) { return Accessible(object)->text(QAccessible::Name); }

// What a user can reach or press: anything that takes the focus, every button, and the bars.
bool IsInteractive(const QWidget* widget) {
  return widget->focusPolicy() != Qt::NoFocus || qobject_cast<const QAbstractButton*>(widget) ||
         qobject_cast<const QToolBar*>(widget) || qobject_cast<const QMenuBar*>(widget) ||
         qobject_cast<const QTabBar*>(widget);
}

bool HasJapanese(const QString& text) {
  return std::any_of(text.begin(), text.end(), [](QChar c) { return c.unicode() >= 0x3000; });
}

}  // namespace

class TestAccessibility : public QObject {
  Q_OBJECT

  std::unique_ptr<Forms> forms_;

  TForm1& Form1() const { return *forms_->Form1; }

 private slots:
  void init() {
    forms_ = std::make_unique<Forms>(CreateForms());
    Form1().show();
  }
  void cleanup() { forms_.reset(); }

  // A control without a name is heard as "button" or "text" alone; one named in English is
  // spelt out to a Japanese user.
  void everyControlOfEveryWindowHasAName_data() {
    QTest::addColumn<QString>("window");
    for (const char* window : {"main window", "main window with the side preview", "find dialog",
                               "replace dialog", "About box", "result: source", "result: preview"})
      QTest::newRow(window) << window;
  }
  void everyControlOfEveryWindowHasAName() {
    QFETCH(QString, window);
    QWidget* shown = &Form1();
    if (window.endsWith("side preview")) Form1().ViewPreview->trigger();
    if (window == "find dialog") {
      Form1().FindDoClick();
      shown = Form1().FindDialog1;
    }
    if (window == "replace dialog") {
      Form1().FindReplaceClick();
      shown = Form1().ReplaceDialog1;
    }
    if (window == "About box") shown = forms_->Form2;
    if (window.startsWith("result")) {
      forms_->Form3->SetPage("<HTML><HEAD><TITLE>t</TITLE></HEAD><BODY>\r\nx\r\n</BODY></HTML>\r\n", true,
                             QStringLiteral("memo.txt"));
      forms_->Form3->TabControl1->setCurrentIndex(window.endsWith("preview") ? 1 : 0);
      shown = forms_->Form3;
    }
    shown->show();
    int checked = 0;
    for (QWidget* widget : shown->findChildren<QWidget*>()) {
      if (!widget->isVisible() || !IsInteractive(widget) || widget->window() != shown) continue;
      const QString name = NameOf(widget);
      QVERIFY2(HasJapanese(name) || name == QLatin1String("OK"),  // OK as a Japanese desktop says it
               qPrintable(widget->metaObject()->className() + (" " + widget->objectName()) + " " + name));
      ++checked;
    }
    QVERIFY(checked >= 2);
  }

  void theMainWindowsControlsAreNamedInJapanese() {
    for (QAbstractButton* button : Form1().ToolBar1->findChildren<QAbstractButton*>()) {
      if (button->objectName().startsWith("ToolButton")) QCOMPARE(NameOf(button), button->toolTip());
    }
    QCOMPARE(NameOf(Form1().ToolButton4), QStringLiteral("新規作成"));
    QCOMPARE(NameOf(Form1().ToolBar1), QStringLiteral("ツールバー"));
    QCOMPARE(Form1().ToolBar1->objectName(), QStringLiteral("ToolBar1"));
    QCOMPARE(NameOf(Form1().RichEdit1), QStringLiteral("本文"));
    QCOMPARE(Accessible(Form1().RichEdit1)->role(), QAccessible::EditableText);
  }

  // Qt reports option items as plain commands; their state is in the description.
  void theOptionItemsSayWhetherTheyAreOn_data() {
    QTest::addColumn<QString>("item");
    QTest::addColumn<QString>("menuName");
    QTest::newRow("右端で折り返す") << "EditWrap"
                                    << "EditMenu";
    QTest::newRow("改行ｺｰﾄﾞ(CR)を削除する") << "ToCrDelete"
                                            << "Jikkou";
    QTest::newRow("文字コードを明記") << "ToCharsetMeta"
                                      << "Jikkou";
    QTest::newRow("プレビューを並べて表示") << "ViewPreview"
                                            << "ViewMenu";
    QTest::newRow("マークアップを色分け表示") << "ViewColour"
                                              << "ViewMenu";
  }
  void theOptionItemsSayWhetherTheyAreOn() {
    QFETCH(QString, item);
    QFETCH(QString, menuName);
    QAction* option = Form1().findChild<QAction*>(item);
    QMenu* menu = Form1().findChild<QMenu*>(menuName);
    menu->popup(QPoint(10, 10));
    QAccessibleInterface* face = Accessible(option);
    QCOMPARE(face->role(), QAccessible::MenuItem);
    QCOMPARE(face->text(QAccessible::Name), QString(option->text()).remove(u'&'));
    const bool on = option->isChecked();  // colouring starts on, the others off
    QCOMPARE(face->text(QAccessible::Description), on ? QStringLiteral("オン") : QStringLiteral("オフ"));
    QVERIFY(face->state().checkable && face->state().checked == on);
    QCOMPARE(face->parent()->object(), menu);
    QCOMPARE(face->parent()->child(face->parent()->indexOfChild(face)), face);
    QVERIFY(menu->geometry().contains(face->rect().center()));

    face->actionInterface()->doAction(QAccessibleActionInterface::pressAction());  // as a reader does
    QCOMPARE(face->text(QAccessible::Description), on ? QStringLiteral("オフ") : QStringLiteral("オン"));
    QVERIFY(face->state().checked != on);
    menu->hide();
  }

  // A hit is told in the status bar, whose message a reader hears as its name changes, and the
  // focus goes to the text.
  void aFindHitIsAnnounced() {
    Form1().activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&Form1()));
    Form1().RichEdit1->SetText(QStringLiteral("題\n本文\n三行目の本文"));
    Form1().FindDialog1->SetFindText(QStringLiteral("三行目"));
    Form1().FindNext->trigger();
    QAccessibleInterface* message = Accessible(Form1().MessagePanel);
    QCOMPARE(message->text(QAccessible::Name), QStringLiteral("3 行目で見つかりました"));
    QCOMPARE(message->parent()->role(), QAccessible::StatusBar);
    QVERIFY(message->state().focusable);
    QCOMPARE(QApplication::focusWidget(), Form1().RichEdit1);
  }

  // Shown shortened where the bar is narrow, the message stays whole for a reader and in its tooltip.
  void aLongMessageIsShortenedOnScreenOnly() {
    const QString longMessage = QStringLiteral("長いお知らせ").repeated(20);
    Form1().MessagePanel->Announce(longMessage);
    QVERIFY(Form1().MessagePanel->text().endsWith(QChar(0x2026)));
    QVERIFY(Form1().MessagePanel->fontMetrics().horizontalAdvance(Form1().MessagePanel->text()) <=
            Form1().MessagePanel->contentsRect().width());
    QCOMPARE(NameOf(Form1().MessagePanel), longMessage);
    QCOMPARE(Form1().MessagePanel->toolTip(), longMessage);
    Form1().resize(2000, 400);
    QTRY_COMPARE(Form1().MessagePanel->text(), longMessage);
  }

  // The status bar's panels cannot be reached: a command reads them out.
  void ctrlIReadsTheStatusAloud() {
    Form1().activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&Form1()));
    Form1().RichEdit1->setFocus();
    QTest::keyClick(Form1().RichEdit1, Qt::Key_I, Qt::ControlModifier);
    QCOMPARE(NameOf(Form1().MessagePanel),
             QStringLiteral("1 行 1 桁、全 2 行、90 / 102,400 バイト、Shift-JIS"));
    formtest::Type(*Form1().RichEdit1, QStringLiteral("あ"));
    Form1().ViewStatus->trigger();
    QCOMPARE(NameOf(Form1().MessagePanel),
             QStringLiteral("変更あり、1 行 2 桁、全 2 行、92 / 102,400 バイト、Shift-JIS"));
  }

  // The version text takes the focus, so a reader reads it as the box opens.
  void theAboutBoxOpensOnItsText() {
    TForm2& about = *forms_->Form2;
    about.show();
    about.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&about));
    QCOMPARE(QApplication::focusWidget(), about.Memo1);
    QVERIFY(about.Memo1->isReadOnly());
    QVERIFY(Accessible(about.Memo1)->state().focusable);
    QVERIFY(NameOf(about.Memo1).contains(QStringLiteral("バージョン情報")));
    QTest::keyClick(about.Memo1, Qt::Key_Return);  // Enter still presses OK
    QVERIFY(!about.isVisible());
  }

  // From the keyboard alone: Tab leaves the page for the buttons, Esc closes the window.
  void theResultWindowIsWorkedFromTheKeyboard() {
    TForm3& result = *forms_->Form3;
    result.SetPage(formtest::Sjis("<HTML><HEAD><TITLE>t</TITLE></HEAD><BODY>\r\nx\r\n</BODY></HTML>\r\n"),
                   false, QStringLiteral("memo.txt"));
    result.show();
    result.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&result));
    QCOMPARE(QApplication::focusWidget(), result.RichEdit1);
    QTest::keyClick(result.RichEdit1, Qt::Key_Tab);
    QVERIFY(QApplication::focusWidget() != result.RichEdit1);
    QVERIFY(!result.RichEdit1->Text().contains(u'\t'));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    QVERIFY(!result.isVisible());
  }

  // The side preview is a page to read, as the result window's is.
  void theSidePreviewIsADocument() {
    Form1().activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&Form1()));
    Form1().ViewPreview->trigger();
    PagePreview* pane = Form1().SidePreview1->Preview1;
    QAccessibleInterface* page = Accessible(pane);
    QCOMPARE(page->role(), QAccessible::Document);
    QCOMPARE(page->text(QAccessible::Name), QStringLiteral("プレビュー"));
    QVERIFY(page->textInterface()
                ->text(0, page->textInterface()->characterCount())
                .contains(QStringLiteral("２行目から本文です。")));
    QVERIFY(page->state().focusable && page->state().readOnly);
  }

  // Not one more window called "ZEPHTAL for Win": its description says what it holds, and the
  // preview is a document a reader moves through, not a label.
  void theResultWindowsPageIsADocument() {
    TForm3& result = *forms_->Form3;
    result.SetPage(
        formtest::Sjis(
            "<HTML><HEAD><TITLE>t</TITLE></HEAD><BODY>\r\n<P>一行目<BR>\r\n二行目\r\n</BODY></HTML>\r\n"),
        false, QStringLiteral("memo.txt"));
    result.show();
    QCOMPARE(Accessible(&result)->text(QAccessible::Description), QStringLiteral("変換結果の HTML"));
    QCOMPARE(NameOf(result.RichEdit1), QStringLiteral("HTML ソース"));
    QVERIFY(HasJapanese(NameOf(result.TabControl1)));

    result.TabControl1->setCurrentIndex(1);
    QAccessibleInterface* page = Accessible(result.Preview);
    QCOMPARE(page->role(), QAccessible::Document);
    QCOMPARE(page->text(QAccessible::Name), QStringLiteral("プレビュー"));
    QVERIFY(page->state().focusable && page->state().readOnly);
    QAccessibleTextInterface* text = page->textInterface();
    QVERIFY(text);
    QCOMPARE(text->text(0, text->characterCount()), QStringLiteral("一行目\n二行目 "));
    int start = 0, end = 0;
    QCOMPARE(text->textAtOffset(5, QAccessible::LineBoundary, &start, &end), QStringLiteral("二行目 "));
    text->setCursorPosition(4);
    QCOMPARE(result.Preview->textCursor().position(), 4);
    QCOMPARE(text->cursorPosition(), 4);
    text->setSelection(0, 0, 3);
    QCOMPARE(result.Preview->textCursor().selectedText(), QStringLiteral("一行目"));
  }
};

QTEST_MAIN(TestAccessibility)
#include "test_accessibility.moc"
