// What the editor does for today's desktop: the status bar (caret, lines, the conversion's byte
// count and its limit), opening a file named on the command line, crash recovery, and the
// standard shortcuts. Offscreen; every dialog is answered by a script.
#include <QtTest>

#include <QLabel>
#include <QStatusBar>

#include "convert.h"
#include "forms.h"
#include "html_page.h"
#include "scripted_dialogs.h"
#include "status_panels.h"

namespace ui = zephtal::ui;

namespace {

// 1,024 lines of 49 "あ": 102,398 bytes as the conversion takes it (CR LF between lines).
QString JapaneseLines() {
  QStringList lines;
  for (int i = 0; i < 1024; ++i) lines << QString(49, QChar(u'あ'));
  return lines.join(u'\n');
}

// Text typed as an input method commits it.
void Type(ui::TextControl& text, const QString& what) {
  QInputMethodEvent commit;
  commit.setCommitString(what);
  QCoreApplication::sendEvent(&text, &commit);
}

}  // namespace

class TestDesktop : public QObject {
  Q_OBJECT

  std::unique_ptr<zephtal::Engine> engine_;
  std::unique_ptr<ScriptedDialogs> dialogs_;
  std::unique_ptr<TForm1> form_;

  ui::TextControl& Text() const { return *form_->RichEdit1; }
  StatusPanels& Panels() const { return *form_->StatusPanels1; }

 private slots:
  void initTestCase() { engine_ = std::make_unique<zephtal::Engine>(); }

  void init() {
    dialogs_ = std::make_unique<ScriptedDialogs>();
    form_ = std::make_unique<TForm1>(*engine_);
    form_->show();
  }

  // Everything goes before the check, so that a failed check never leaves a dialog host behind.
  void cleanup() {
    const QStringList mismatches = dialogs_->Mismatches();
    form_.reset();
    dialogs_.reset();
    QVERIFY2(mismatches.isEmpty(), qPrintable(mismatches.join(u'\n')));
  }

  // The status bar.

  void thePanelsStandLeftOfTheEncoding() {
    const QList<QWidget*> panels{Panels().CaretPanel, Panels().LinesPanel, Panels().SizePanel,
                                 form_->EncodingPanel};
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
    QTest::newRow("Japanese at the limit") << lines + "い" << 102400;
    QTest::newRow("Japanese one byte over") << lines + "いa" << 102401;
    QTest::newRow("half-width kana are one byte") << lines + "ｱｲ" << 102400;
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
    Panels().Recount();
    QCOMPARE(Panels().ByteCount(), bytes);
    QCOMPARE(ConversionInput(text).size(), bytes);
    const bool over = bytes > zephtal::kMaxInputBytes;
    QCOMPARE(InputRefusal(bytes) == QStringLiteral("テキストファイルが制限の100KByteを越えています！"), over);

    const QString count = QLocale(QLocale::Japanese).toString(bytes);
    QCOMPARE(Panels().SizePanel->text(),
             over ? count + QStringLiteral(" / 102,400 バイト（上限超過）") : count + " / 102,400 バイト");
    QCOMPARE(Panels().SizePanel->styleSheet().contains("color"), over);
  }

  // Typing shows the caret at once; the count follows once typing pauses.
  void typingRecountsAfterAPause() {
    Text().SetText(JapaneseLines() + "い");
    Panels().Recount();
    Text().moveCursor(QTextCursor::End);
    Type(Text(), QStringLiteral("a"));
    QCOMPARE(Panels().CaretPanel->text(), QStringLiteral("1024 行 52 桁"));
    QCOMPARE(Panels().ByteCount(), 102400);
    QVERIFY(Panels().RecountTimer->isActive());
    QVERIFY(Panels().RecountTimer->isSingleShot());
    QCOMPARE(Panels().RecountTimer->interval(), StatusPanels::kRecountDelayMs);

    Type(Text(), QStringLiteral("b"));  // each edit starts the wait again
    QVERIFY(Panels().RecountTimer->remainingTime() > StatusPanels::kRecountDelayMs / 2);
    QTRY_VERIFY(!Panels().RecountTimer->isActive());
    QCOMPARE(Panels().ByteCount(), 102402);
    QVERIFY(Panels().SizePanel->text().endsWith(QStringLiteral("（上限超過）")));

    Text().SetSelection(0, 0);
    QTest::keyClick(&Text(), Qt::Key_Delete);
    QTest::keyClick(&Text(), Qt::Key_Delete);
    Panels().Recount();
    QCOMPARE(Panels().ByteCount(), 102398);
    QCOMPARE(Panels().SizePanel->styleSheet(), QString());
  }

  void caretAndLines_data() {
    QTest::addColumn<int>("position");
    QTest::addColumn<QString>("caret");
    QTest::newRow("start") << 0 << "1 行 1 桁";
    QTest::newRow("end of the first line") << 3 << "1 行 4 桁";
    QTest::newRow("start of the second line") << 4 << "2 行 1 桁";
    QTest::newRow("after a character outside the BMP") << 9 << "2 行 5 桁";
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
    QCOMPARE(Panels().LinesPanel->text(), QStringLiteral("全 1 行"));
    QCOMPARE(Panels().CaretPanel->text(), QStringLiteral("1 行 1 桁"));
    Panels().Recount();
    QCOMPARE(Panels().SizePanel->text(), QStringLiteral("0 / 102,400 バイト"));
  }
};

QTEST_MAIN(TestDesktop)
#include "test_desktop.moc"
