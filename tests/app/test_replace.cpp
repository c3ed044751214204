// Replace: Ctrl+H opens the modeless dialog with the selected text, replace changes the hit a
// find left selected and finds the next, replace all is one undo step and says how many it
// replaced, case is matched when asked, and a replacement that would pass the text's length limit
// or finds nothing says so.
#include <QtTest>

#include <QLineEdit>
#include <QPushButton>

#include "form_fixture.h"

namespace ui = zephtal::ui;

class TestReplace : public QObject, formtest::FormFixture<> {
  Q_OBJECT

 private slots:
  void init() { StartForm(); }
  void cleanup() { EndForm(); }

 private:
  ui::ReplaceDialog& Dialog() const { return *form_->ReplaceDialog1; }

  void Ask(const QString& what, const QString& with, bool matchCase = false) {
    form_->FindReplace->trigger();
    Dialog().SetFindText(what);
    Dialog().SetReplaceText(with);
    Dialog().SetMatchCase(matchCase);
  }

 private slots:
  void ctrlHOpensTheDialogWithTheSelection() {
    Text().SetText(QStringLiteral("題\n春の猫と冬の猫"));
    Text().SetSelection(4, 1);
    form_->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(form_.get()));
    QTest::keySequence(form_.get(), QKeySequence(Qt::CTRL | Qt::Key_H));
    QVERIFY(Dialog().isVisible());
    QVERIFY(!Dialog().isModal());
    QCOMPARE(Dialog().FindText(), QStringLiteral("猫"));
    QCOMPARE(Dialog().windowTitle(), QStringLiteral("置換"));
  }

  void replaceAllIsOneUndoStepAndSaysHowMany() {
    const QString text = QStringLiteral("題\n猫が好き\n猫と猫\nねこ");
    Text().SetText(text);
    Ask(QStringLiteral("猫"), QStringLiteral("犬たち"));
    Dialog().replaceAllButton()->click();
    QCOMPARE(Text().Text(), QStringLiteral("題\n犬たちが好き\n犬たちと犬たち\nねこ"));
    QCOMPARE(form_->MessagePanel->Message(), QStringLiteral("3 件を置換しました。"));
    QVERIFY(Text().Modified());
    Text().Undo();
    QCOMPARE(Text().Text(), text);
    QVERIFY(!Text().CanUndo());
    Text().Redo();
    QCOMPARE(Text().Text(), QStringLiteral("題\n犬たちが好き\n犬たちと犬たち\nねこ"));
  }

  void replaceAllMatchesCaseWhenAsked_data() {
    QTest::addColumn<bool>("matchCase");
    QTest::addColumn<QString>("result");
    QTest::newRow("case matched") << true << "t\nDog cat DOG";
    QTest::newRow("any case") << false << "t\ncat cat cat";
  }
  void replaceAllMatchesCaseWhenAsked() {
    QFETCH(bool, matchCase);
    QFETCH(QString, result);
    Text().SetText(QStringLiteral("t\nDog dog DOG"));
    Ask(QStringLiteral("dog"), QStringLiteral("cat"), matchCase);
    Dialog().replaceAllButton()->click();
    QCOMPARE(Text().Text(), result);
  }

  // As a find leaves its hit selected, replace changes it and selects the next; where the
  // selection is not a hit, replace only finds.
  void replaceChangesTheHitAndFindsTheNext() {
    Text().SetText(QStringLiteral("題\na1 a2 a3"));
    Text().SetSelection(0, 0);
    Ask(QStringLiteral("a"), QStringLiteral("b"));
    Dialog().replaceButton()->click();  // nothing selected yet: finds the first
    QCOMPARE(Text().Text(), QStringLiteral("題\na1 a2 a3"));
    QCOMPARE(Text().SelStart(), 2);
    Dialog().replaceButton()->click();
    QCOMPARE(Text().Text(), QStringLiteral("題\nb1 a2 a3"));
    QCOMPARE(Text().SelStart(), 5);
    QCOMPARE(Text().SelLength(), 1);
    Dialog().replaceButton()->click();
    QCOMPARE(Text().Text(), QStringLiteral("題\nb1 b2 a3"));
    Text().Undo();
    QCOMPARE(Text().Text(), QStringLiteral("題\nb1 a2 a3"));
  }

  void nothingToReplaceSaysSo() {
    Text().SetText(QStringLiteral("題\n本文"));
    Ask(QStringLiteral("猫"), QStringLiteral("犬"));
    dialogs_->AnswerMessage(ui::MessageResult::Ok);
    Dialog().replaceAllButton()->click();
    QCOMPARE(Messages().size(), 1);
    QCOMPARE(Messages()[0].text, QStringLiteral("検索文字が見つかりません！"));
    QVERIFY(!Text().Modified());
  }

  // The text control holds at most so many characters; a replacement past that changes nothing.
  void aReplacementPastTheLengthLimitIsRefused() {
    Text().SetMaxLength(12);
    Text().SetText(QStringLiteral("題\naaaa"));
    Ask(QStringLiteral("a"), QStringLiteral("xyz"));
    dialogs_->AnswerMessage(ui::MessageResult::Ok);
    Dialog().replaceAllButton()->click();
    QCOMPARE(Text().Text(), QStringLiteral("題\naaaa"));
    QCOMPARE(Messages().size(), 1);
    QCOMPARE(Messages()[0].text,
             QStringLiteral("置換すると文字数の上限（12 文字）を超えるため、置換しませんでした。"));
    QCOMPARE(Messages()[0].icon, ui::MessageIcon::Error);

    Ask(QStringLiteral("a"), QStringLiteral("xy"));  // 2 + 4 + 4 = 10: it fits
    Dialog().replaceAllButton()->click();
    QCOMPARE(Text().Text(), QStringLiteral("題\nxyxyxyxy"));
  }
};

QTEST_MAIN(TestReplace)
#include "test_replace.moc"
