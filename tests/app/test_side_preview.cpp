// The side preview: shown and hidden from the 表示 menu and Ctrl+E with the window widened once,
// brought up to date after a pause in typing and when shown again, the caret's line kept in view
// (line breaks kept or removed), the view's place kept across updates, a page of thousands of
// pictures, a refused text said in the pane, and the view's settings kept for the next start but
// not the editor's options.
#include <QtTest>

#include <QAbstractTextDocumentLayout>
#include <QScreen>
#include <QScrollBar>
#include <QSplitter>
#include <QTextBlock>

#include "announcer.h"
#include "form_fixture.h"
#include "page_preview.h"
#include "side_preview.h"
#include "view_settings.h"

using formtest::Type;

namespace {

constexpr int kWaitMs = 10000;  // an update takes milliseconds; only a hang takes this long

QString Numbered(int lines) {
  QString text = QStringLiteral("題\n");
  for (int k = 1; k < lines; ++k) text += QStringLiteral("本文の%1行目\n").arg(k);
  return text;
}

QTextBlock BlockWith(const QTextDocument& document, const QString& text) {
  for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
    if (block.text().contains(text)) return block;
  }
  return {};
}

// Whether the line of the pane's page that holds text is inside the pane's view.
bool InView(PagePreview& preview, const QString& text) {
  const QTextDocument& page = *preview.document();
  const QTextBlock block = BlockWith(page, text);
  if (!block.isValid()) return false;
  const QTextLine line = block.layout()->lineForTextPosition(block.text().indexOf(text));
  const qreal top = page.documentLayout()->blockBoundingRect(block).top() + line.y();
  const int from = preview.verticalScrollBar()->value();
  return top >= from && top + line.height() <= from + preview.viewport()->height();
}

void PutCaretOnLine(zephtal::ui::TextControl& text, int line) {
  text.setTextCursor(QTextCursor(text.document()->findBlockByNumber(line)));
}

}  // namespace

class TestSidePreview : public QObject, formtest::FormFixture<> {
  Q_OBJECT

 private slots:
  void init() {
    StartForm();
    engine_->KeepLineBreaks = 1;  // the engine outlives each window, and so would the option
  }
  void cleanup() { EndForm(); }

 private:
  SidePreview& Pane() const { return *form_->SidePreview1; }
  PagePreview& Preview() const { return *form_->SidePreview1->Preview1; }

  bool WaitForUpdate() {
    QSignalSpy updated(&Pane(), &SidePreview::Updated);
    return updated.wait(kWaitMs);
  }

 private slots:
  void ctrlETogglesThePaneAndWidensTheWindowOnce() {
    const int width = form_->width();
    const int frame = form_->frameGeometry().width() - width;
    // Twice as wide, or as wide as the screen lets it be: the offscreen screen is 800 pixels.
    const int wider = std::min(2 * width, form_->screen()->availableGeometry().width() - frame);
    QVERIFY(!Pane().IsShown());
    form_->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(form_.get()));
    QTest::keySequence(form_.get(), QKeySequence(Qt::CTRL | Qt::Key_E));
    QVERIFY(form_->ViewPreview->isChecked());
    QVERIFY(Pane().IsShown());
    QCOMPARE(form_->centralWidget(), Pane().Splitter1);
    QCOMPARE(Pane().Splitter1->widget(0), form_->RichEdit1);
    QCOMPARE(Pane().Splitter1->widget(1), &Preview());
    QCOMPARE(form_->width(), wider);
    QVERIFY(Preview().toPlainText().contains(QStringLiteral("２行目から本文です。")));  // at once
    QVERIFY(wider > width);

    form_->ViewPreview->trigger();
    QVERIFY(!form_->ViewPreview->isChecked());
    QVERIFY(!Pane().IsShown());
    QVERIFY(form_->RichEdit1->isVisible());
    form_->ViewPreview->trigger();
    QVERIFY(Pane().IsShown());
    QCOMPARE(form_->width(), wider);
  }

  void typingThenPausingShowsTheNewText() {
    form_->ViewPreview->trigger();
    form_->RichEdit1->moveCursor(QTextCursor::End);
    Type(Text(), QStringLiteral("\n追加した行"));
    QVERIFY(!Preview().toPlainText().contains(QStringLiteral("追加した行")));  // no key waits for it
    QVERIFY(WaitForUpdate());
    QVERIFY(Preview().toPlainText().contains(QStringLiteral("追加した行")));
  }

  // Typed while a page is being made, the text is made again once that page is shown.
  void typingDuringAnUpdateIsShownAfterIt() {
    form_->ViewPreview->trigger();
    form_->RichEdit1->moveCursor(QTextCursor::End);
    Type(Text(), QStringLiteral("一"));
    Pane().Refresh();
    Type(Text(), QStringLiteral("二"));
    Pane().Refresh();
    QTRY_VERIFY_WITH_TIMEOUT(Preview().toPlainText().contains(QStringLiteral("本文です。一二")), kWaitMs);
  }

  // What changed while the pane was hidden shows as soon as it is back, and a page still being
  // made when it was hidden never replaces it.
  void thePaneComesBackWithTheTextAsItIsNow() {
    form_->ViewPreview->trigger();
    form_->RichEdit1->moveCursor(QTextCursor::End);
    Type(Text(), QStringLiteral("一"));
    Pane().Refresh();
    form_->ViewPreview->trigger();
    Type(Text(), QStringLiteral("二"));
    form_->ViewPreview->trigger();
    QVERIFY(Preview().toPlainText().contains(QStringLiteral("本文です。一二")));
    QTest::qWait(3 * SidePreview::kPauseMs);
    QVERIFY(Preview().toPlainText().contains(QStringLiteral("本文です。一二")));
  }

  void theCaretsLineIsKeptInView_data() {
    QTest::addColumn<bool>("lineBreaksRemoved");
    QTest::newRow("line breaks kept") << false;
    QTest::newRow("line breaks removed") << true;
  }
  void theCaretsLineIsKeptInView() {
    QFETCH(bool, lineBreaksRemoved);
    Text().SetText(Numbered(400));
    if (lineBreaksRemoved) form_->ToCrDelete->trigger();
    form_->ViewPreview->trigger();
    QVERIFY(InView(Preview(), QStringLiteral("本文の1行目")));

    PutCaretOnLine(Text(), 300);
    QVERIFY(InView(Preview(), QStringLiteral("本文の300行目")));
    PutCaretOnLine(Text(), 20);
    QVERIFY(InView(Preview(), QStringLiteral("本文の20行目")));

    // A line typed above moves the caret's line down the page; the update follows it.
    PutCaretOnLine(Text(), 350);
    Type(Text(), QStringLiteral("ここ"));
    PutCaretOnLine(Text(), 1);
    Type(Text(), QStringLiteral("一行\n二行\n三行\n"));
    PutCaretOnLine(Text(), 353);
    QVERIFY(WaitForUpdate());
    QVERIFY(InView(Preview(), QStringLiteral("ここ本文の350行目")));

    PutCaretOnLine(Text(), 0);  // the title: the top of the page
    QCOMPARE(Preview().verticalScrollBar()->value(), 0);
  }

  void anUpdateKeepsTheViewsPlace() {
    Text().SetText(Numbered(400));
    form_->ViewPreview->trigger();
    PutCaretOnLine(Text(), 200);
    QScrollBar* bar = Preview().verticalScrollBar();
    bar->setValue(bar->value() + 20);  // the user moves the view a little; the line stays in it
    QVERIFY(InView(Preview(), QStringLiteral("本文の200行目")));
    const int place = bar->value();
    for (const QString& typed : {QStringLiteral("あ"), QStringLiteral("い"), QStringLiteral("う")}) {
      Type(Text(), typed);
      QVERIFY(WaitForUpdate());
      QCOMPARE(bar->value(), place);
    }
    QVERIFY(Preview().toPlainText().contains(QStringLiteral("あいう本文の200行目")));
  }

  void thousandsOfPicturesUpdateWithoutAFreeze() {
    QString text = QStringLiteral("題\n");
    for (int i = 1; i <= 12000; ++i) {
      text += QStringLiteral("<a.gif>");
      if (i % 600 == 0) text += u'\n';
    }
    Text().SetText(text);
    form_->ViewPreview->trigger();
    form_->RichEdit1->moveCursor(QTextCursor::End);
    Type(Text(), QStringLiteral("後"));
    QElapsedTimer timer;
    timer.start();
    QVERIFY(WaitForUpdate());
    QVERIFY2(timer.elapsed() < kWaitMs, qPrintable(QString::number(timer.elapsed())));
    QCOMPARE(Preview().toPlainText().count(QChar::ObjectReplacementCharacter), 12000);
    QVERIFY(Preview().toPlainText().contains(u'後'));
  }

  // Tab types a tab in the text: F6 is the keyboard's way into the pane and back.
  void f6MovesBetweenTheTextAndThePane() {
    form_->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(form_.get()));
    form_->RichEdit1->setFocus();
    QTest::keyClick(form_.get(), Qt::Key_F6);
    QVERIFY(form_->RichEdit1->hasFocus());
    QVERIFY(form_->MessagePanel->Message().startsWith(QStringLiteral("プレビューは表示されていません")));

    form_->ViewPreview->trigger();
    QTest::keyClick(form_.get(), Qt::Key_F6);
    QTRY_VERIFY(Preview().hasFocus());
    QTest::keyClick(form_.get(), Qt::Key_F6);
    QTRY_VERIFY(form_->RichEdit1->hasFocus());
  }

  void aRefusedTextSaysWhyInThePane() {
    form_->ViewPreview->trigger();
    form_->RichEdit1->selectAll();
    form_->RichEdit1->ClearSelection();
    QVERIFY(WaitForUpdate());
    QCOMPARE(Preview().toPlainText(), QStringLiteral("テキストファイルが空です！"));
    Type(Text(), QStringLiteral("題\n戻った本文"));
    QVERIFY(WaitForUpdate());
    QVERIFY(Preview().toPlainText().contains(QStringLiteral("戻った本文")));
  }

  void theLineBreakOptionUpdatesThePane() {
    Text().SetText(QStringLiteral("題\nabc\n\n<\n  x\n<\n"));
    form_->ViewPreview->trigger();
    form_->ToCrDelete->trigger();
    QVERIFY(WaitForUpdate());
    QVERIFY(Preview().toPlainText().contains(QStringLiteral("  x")));
  }

  // Tests never touch the user's settings: each has a file of its own.
  void theViewIsKeptForTheNextStartAndTheOptionsAreNot() {
    QTemporaryDir folder;  // the window's own goes with it
    const QString path = folder.filePath(QStringLiteral("view.conf"));
    {
      ViewSettings settings(path);
      form_->AttachSettings(&settings);
      QVERIFY(!Pane().IsShown());
      form_->ViewPreview->trigger();
      Pane().Splitter1->setSizes({300, 600});
      emit Pane().SplitterMoved();
      form_->EditWrap->trigger();
      form_->ToCrDelete->trigger();
    }
    EndForm();
    StartForm();
    ViewSettings settings(path);
    form_->AttachSettings(&settings);
    QVERIFY(form_->ViewPreview->isChecked());
    QVERIFY(Pane().IsShown());
    const QList<int> sizes = Pane().Splitter1->sizes();
    QCOMPARE(sizes.size(), 2);
    QVERIFY2(sizes[0] < sizes[1], qPrintable(QStringLiteral("%1 %2").arg(sizes[0]).arg(sizes[1])));
    QVERIFY(!form_->EditWrap->isChecked());
    QVERIFY(!form_->ToCrDelete->isChecked());
    QSettings file(path, QSettings::IniFormat);
    for (const QString& key : file.allKeys())
      QVERIFY2(key.startsWith(QStringLiteral("view/")), qPrintable(key));
  }
};

QTEST_MAIN(TestSidePreview)
#include "test_side_preview.moc"
