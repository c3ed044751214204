// The dialog seam and the rest of the form layer: file dialog set-up, the overwrite question, the
// Qt host's Japanese buttons, fonts, the find dialog and the busy cursor.
#include <QtTest>

#include <QCheckBox>
#include <QFileDialog>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>

#include "application.h"
#include "busy_cursor.h"
#include "dialogs.h"
#include "find_dialog.h"
#include "fonts.h"
#include "scripted_dialogs.h"

namespace ui = zephtal::ui;

// Checks the layer between the editor's forms and Qt's dialogs. Most tests that open a dialog put
// a ScriptedDialogs in place of a person and then compare what was asked with what came back. Two
// tests run the real QtDialogHost instead and answer it from a timer that fires while the dialog
// is open. The others call plain functions with tables of input and expected result, each table
// filled by the slot of the same name ending in _data.
class TestDialogs : public QObject {
  Q_OBJECT

 private slots:
  void filtersBecomeQtNameFilters_data() {
    QTest::addColumn<QString>("filter");
    QTest::addColumn<QStringList>("qt");
    // The input alternates labels and patterns. A label is kept whole and its patterns follow in
    // brackets, so a label that already names them shows them twice. The pattern *.* becomes *,
    // which in Qt also matches names without a dot.
    QTest::newRow("text and all") << QStringLiteral("テキスト文書 (*.txt)|*.txt|すべて (*.*)|*.*")
                                  << QStringList{QStringLiteral("テキスト文書 (*.txt) (*.txt)"),
                                                 QStringLiteral("すべて (*.*) (*)")};
    // The semicolon and the space after it turn into the single space that Qt expects between
    // patterns.
    QTest::newRow("several globs") << QStringLiteral("HTML (*.htm *.html)|*.htm; *.html")
                                   << QStringList{QStringLiteral("HTML (*.htm *.html) (*.htm *.html)")};
    // The last part, b, is a label without patterns, so no filter is made of it.
    QTest::newRow("odd part ignored") << QStringLiteral("a|*.a|b") << QStringList{QStringLiteral("a (*.a)")};
    QTest::newRow("empty") << QString() << QStringList();
  }
  void filtersBecomeQtNameFilters() {
    QFETCH(QString, filter);
    QFETCH(QStringList, qt);
    QCOMPARE(ui::QtNameFilters(filter), qt);
  }

  void defaultExtension_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("ext");
    QTest::addColumn<QString>("result");
    QTest::newRow("added") << "/d/memo"
                           << "txt"
                           << "/d/memo.txt";
    QTest::newRow("kept extension") << "/d/memo.htm"
                                    << "txt"
                                    << "/d/memo.htm";
    // The dot belongs to the folder d.x. Only the part after the last slash decides whether the
    // name has an extension.
    QTest::newRow("dot in folder only") << "/d.x/memo"
                                        << "txt"
                                        << "/d.x/memo.txt";
    QTest::newRow("no default") << "/d/memo"
                                << ""
                                << "/d/memo";
  }
  void defaultExtension() {
    QFETCH(QString, name);
    QFETCH(QString, ext);
    QFETCH(QString, result);
    QCOMPARE(ui::WithDefaultExtension(name, ext), result);
  }

  void executeRunsTheDialogThroughTheHost() {
    ScriptedDialogs dialogs;
    // The answer has no extension, so the .txt expected below can only come from what Execute()
    // does after the host returns.
    dialogs.ChooseFile(QStringLiteral("/nowhere/memo"));
    dialogs.CancelFileDialog();
    ui::FileDialog dialog;
    dialog.kind = ui::FileDialog::Kind::Save;
    dialog.Filter = QStringLiteral("t|*.txt");
    dialog.DefaultExt = QStringLiteral("txt");
    dialog.FileName = QStringLiteral("NewFile.txt");
    QVERIFY(dialog.Execute());
    QCOMPARE(dialog.FileName, QStringLiteral("/nowhere/memo.txt"));
    QVERIFY(!dialog.Execute());
    // A cancelled run returns false and leaves the name from the run before in place.
    QCOMPARE(dialog.FileName, QStringLiteral("/nowhere/memo.txt"));
    QCOMPARE(dialogs.asked().size(), 2);
    // The record was taken before the answer was filled in, so it still holds the name the form
    // proposed.
    QCOMPARE(dialogs.asked().first().fileDialog.FileName, QStringLiteral("NewFile.txt"));
    QVERIFY2(dialogs.Mismatches().isEmpty(), qPrintable(dialogs.Mismatches().join('\n')));
  }

  // はい writes over the file, いいえ goes back to choose another name, キャンセル gives up saving.
  void overwritingAnExistingFileIsAskedFirst_data() {
    QTest::addColumn<int>("answer");
    QTest::addColumn<bool>("chosen");
    // Counts how often the file dialog comes up. After いいえ it comes up a second time and the test
    // cancels it, which is why chosen is false in that row too.
    QTest::addColumn<int>("dialogsRun");
    QTest::newRow("はい") << int(ui::MessageResult::Yes) << true << 1;
    QTest::newRow("いいえ: the dialog again") << int(ui::MessageResult::No) << false << 2;
    QTest::newRow("キャンセル: nothing saved") << int(ui::MessageResult::Cancel) << false << 1;
  }
  void overwritingAnExistingFileIsAskedFirst() {
    QFETCH(int, answer);
    QFETCH(bool, chosen);
    QFETCH(int, dialogsRun);
    QTemporaryDir dir;
    const QString existing = dir.filePath(QStringLiteral("old.txt"));
    QFile file(existing);
    // Opening for writing creates the file and closing leaves it empty; it only has to exist for
    // the question to be asked.
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.close();

    ScriptedDialogs dialogs;
    dialogs.ChooseFile(existing);
    dialogs.AnswerMessage(ui::MessageResult(answer));
    // Only the いいえ row needs this answer. Without it the second run would be noted as unscripted,
    // and in the other rows it would be left over as unused.
    if (dialogsRun == 2) dialogs.CancelFileDialog();
    ui::FileDialog dialog;
    dialog.kind = ui::FileDialog::Kind::Save;
    dialog.OverwritePrompt = true;
    QCOMPARE(dialog.Execute(), chosen);
    // One question and the file dialogs: 1 + 2 = 3 for いいえ, 1 + 1 = 2 for the other two.
    QCOMPARE(dialogs.asked().size(), 1 + dialogsRun);
    // Entry 0 is the file dialog; the question comes after it, once a name has been chosen.
    const ui::Message& question = dialogs.asked()[1].message;
    QCOMPARE(question.text, QStringLiteral("%1 は既に存在します。\n上書きしますか？").arg(existing));
    QCOMPARE(question.icon, ui::MessageIcon::Warning);
    QCOMPARE(question.buttons, ui::MessageButtons::YesNoCancel);
    QVERIFY2(dialogs.Mismatches().isEmpty(), qPrintable(dialogs.Mismatches().join('\n')));
  }

  // A message box's lines break between phrases or inside a path, never inside a word: Qt's own
  // wrapping breaks Japanese between any two characters ("開けませ" / "ん。").
  void messageLinesBreakBetweenPhrases_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("columns");  // of half-width characters
    QTest::addColumn<QString>("broken");
    QTest::newRow("short: as it is") << "テキストファイルが空です！" << 60 << "テキストファイルが空です！";
    // With two columns for a full-width character, the text up to 書類/ takes 18 columns and the
    // next folder with its slash 27. Together that is 45, over 40, so the line ends after the
    // slash. The line end already in the message is kept.
    QTest::newRow("a long path: inside it, after a slash")
        << "「/home/user/書類/とても長い名前のフォルダー/"
           "メモ.txt」を開けません。\nアクセスする権限がありません。"
        << 40
        << "「/home/user/書類/\nとても長い名前のフォルダー/"
           "メモ.txt」\nを開けません。\nアクセスする権限がありません。";
    // The opening phrase takes 30 columns, the bracketed name 14 and the words after it 20: 64 is
    // over 60, so the break comes before the bracket. The second line reaches 53 columns with the
    // space after 03:04, and the last 8 would make 61. The space stays at the end of its line.
    QTest::newRow("between phrases before a name's bracket, and at a space")
        << "前回正常に終了しなかったときの「/tmp/a.txt」の変更が残っています（2024/01/02 03:04 保存）。" << 60
        << "前回正常に終了しなかったときの\n「/tmp/a.txt」の変更が残っています（2024/01/02 03:04 \n保存）。";
    // The first sentence takes 27 columns. The phrase ほかの文書を would still fit at 39, but the
    // expected break is at the full stop.
    QTest::newRow("after a full stop") << "「a」は長すぎて開けません。ほかの文書を開いてください。" << 40
                                       << "「a」は長すぎて開けません。\nほかの文書を開いてください。";
    // 12 columns before the bracket and 33 from it onward make 45, over 40. The bracket moves down
    // together with what it encloses.
    QTest::newRow("before an opening bracket") << "保存しました（/home/user/とても長い名前.txt）" << 40
                                               << "保存しました\n（/home/user/とても長い名前.txt）";
    QTest::newRow("a bracket and its particle stay together")
        << "「キャンセル」を選ぶと今は復元せず、次に起動したときにもう一度たずねます。" << 50
        << "「キャンセル」を選ぶと今は復元せず、\n次に起動したときにもう一度たずねます。";
    // There is no place to break between phrases here, so the line is filled: 20 columns hold ten
    // full-width characters.
    QTest::newRow("a phrase longer than a line: at the width")
        << "あいうえおかきくけこさしすせそたちつてと" << 20 << "あいうえおかきくけこ\nさしすせそたちつてと";
  }
  void messageLinesBreakBetweenPhrases() {
    QFETCH(QString, text);
    QFETCH(int, columns);
    QFETCH(QString, broken);
    const QFontMetrics metrics(ui::TextFont());  // 6 px a half-width character, 12 a full-width one
    // Columns become pixels through the width of one half-width character, so 40 columns are 240
    // pixels at 6 pixels each.
    const int width = columns * metrics.horizontalAdvance(u'a');
    const QString result = ui::BreakMessageLines(text, metrics, width);
    QCOMPARE(result, broken);
    // Also measures each line in pixels, so a row whose expected text is itself too wide fails
    // here.
    for (const QString& line : result.split(u'\n'))
      QVERIFY2(metrics.horizontalAdvance(line) <= width, qPrintable(line));
  }

  void anUnscriptedQuestionIsCaughtNotWaitedFor() {
    ScriptedDialogs dialogs;
    // Cancel is what ScriptedDialogs replies to a Yes/No/Cancel box when its script is empty.
    QCOMPARE(ui::MessageBox(nullptr, QStringLiteral("保存しますか？"), QStringLiteral("T"),
                            ui::MessageIcon::Warning, ui::MessageButtons::YesNoCancel),
             ui::MessageResult::Cancel);
    // Here one mismatch is the expected outcome; the other scripted tests require none.
    QCOMPARE(dialogs.Mismatches().size(), 1);
    QCOMPARE(dialogs.asked().first().message.title, QStringLiteral("T"));
  }

  void qtHostLabelsButtonsInJapanese_data() {
    QTest::addColumn<int>("buttons");
    QTest::addColumn<QStringList>("labels");
    QTest::addColumn<QString>("click");
    QTest::addColumn<int>("result");
    QTest::newRow("OK") << int(ui::MessageButtons::Ok) << QStringList{"OK"} << "OK"
                        << int(ui::MessageResult::Ok);
    const QStringList yesNoCancel{QStringLiteral("はい"), QStringLiteral("いいえ"),
                                  QStringLiteral("キャンセル")};
    QTest::newRow("yes") << int(ui::MessageButtons::YesNoCancel) << yesNoCancel << QStringLiteral("はい")
                         << int(ui::MessageResult::Yes);
    QTest::newRow("no") << int(ui::MessageButtons::YesNoCancel) << yesNoCancel << QStringLiteral("いいえ")
                        << int(ui::MessageResult::No);
    QTest::newRow("cancel") << int(ui::MessageButtons::YesNoCancel) << yesNoCancel
                            << QStringLiteral("キャンセル") << int(ui::MessageResult::Cancel);
  }
  void qtHostLabelsButtonsInJapanese() {
    QFETCH(int, buttons);
    QFETCH(QStringList, labels);
    QFETCH(QString, click);
    QFETCH(int, result);
    QStringList shown;
    // The one real dialog of these tests: a timer reads and answers it, and the function timeout
    // ends the test should it stay open.
    QTimer::singleShot(0, [&] {
      auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
      // With no box found, shown stays empty and the comparison of labels below fails.
      if (!box) return;
      QPushButton* target = nullptr;
      for (QAbstractButton* b : box->buttons()) {
        shown << b->text();
        if (b->text() == click) target = qobject_cast<QPushButton*>(b);
      }
      // If no button carries the wanted label the box is rejected, so the call below still returns
      // and the labels are compared.
      if (target)
        target->click();
      else
        box->reject();
    });
    ui::QtDialogHost host;
    // The timer fires in the event loop that runs while the box is open, so it has to be set
    // before this call.
    const auto answer = host.ShowMessage({QStringLiteral("題"), QStringLiteral("本文"),
                                          ui::MessageIcon::Question, ui::MessageButtons(buttons)},
                                         nullptr);
    // The order of buttons in a Qt message box follows the platform's style, so both lists are
    // sorted and only the set of labels counts.
    shown.sort();
    labels.sort();
    QCOMPARE(shown, labels);
    QCOMPARE(int(answer), result);
  }

  void textFontHasAFullWidthGridOfTwelvePixels() {
    const QFont font = ui::TextFont();
    QCOMPARE(font.families().first(), QStringLiteral("ＭＳ ゴシック"));
    QCOMPARE(font.pixelSize(), 12);
    const QFontMetrics metrics(font);
    // Three full-width characters must be as wide as six half-width ones: 36 pixels when a
    // half-width one takes 6.
    QCOMPARE(metrics.horizontalAdvance(QStringLiteral("Ａあ漢")), 3 * 2 * metrics.horizontalAdvance(u'a'));
    // The narrowest and the widest letters are equally wide only in a fixed-pitch font.
    QCOMPARE(metrics.horizontalAdvance(u'i'), metrics.horizontalAdvance(u'W'));
    // The family list above says what was asked for; QFontInfo says which font was really found.
    // DejaVu Sans is proportional and would break the grid.
    QVERIFY2(QFontInfo(font).family() != QStringLiteral("DejaVu Sans"), qPrintable(QFontInfo(font).family()));
  }

  void formFontAsksForTheWindowsFontFirst() {
    const QFont font = ui::FormFont();
    QCOMPARE(font.families().first(), QStringLiteral("ＭＳ Ｐゴシック"));
    QCOMPARE(font.pixelSize(), 12);
    // The first family may not be installed, so this checks that the font in use has a glyph for
    // kana.
    QVERIFY(QFontMetrics(font).inFont(u'あ'));
  }

  void findDialogAsksAndSignals() {
    ui::FindDialog dialog;
    QVERIFY(!dialog.isModal());
    // No text has been entered yet, so there is nothing to look for and the button is disabled.
    QVERIFY(!dialog.findButton()->isEnabled());
    for (QGroupBox* box : dialog.findChildren<QGroupBox*>()) QVERIFY(!box->isEnabled());
    QSignalSpy find(&dialog, &ui::FindDialog::Find);
    // Returns with the dialog still open, since it is not modal; the lines below act on it as a
    // user would.
    dialog.Execute();
    dialog.SetFindText(QStringLiteral("検索"));
    dialog.matchCaseBox()->setChecked(true);
    // A click on a disabled button does nothing, so the one signal counted below also shows that
    // SetFindText enabled it.
    dialog.findButton()->click();
    QCOMPARE(find.size(), 1);
    QCOMPARE(dialog.FindText(), QStringLiteral("検索"));
    QVERIFY(dialog.MatchCase());
    QVERIFY(dialog.isVisible());  // finding leaves it open
  }

  // The find dialog moves off what was found: below it, else above it, never off the screen.
  void theDialogLeavesTheHitUncovered_data() {
    QTest::addColumn<QRect>("frame");
    QTest::addColumn<QRect>("hit");
    QTest::addColumn<QPoint>("place");
    const QRect dialog(300, 300, 400, 120);
    QTest::newRow("not covering it: stays") << dialog << QRect(100, 100, 50, 14) << dialog.topLeft();
    // The hit ends at 320 + 14 = 334, and a gap of 8 pixels puts the dialog at 342. Its left edge
    // stays where it was.
    QTest::newRow("covering it: below") << dialog << QRect(350, 320, 50, 14) << QPoint(300, 342);
    // Below the hit the dialog would start at 722 and end at 842, past the screen's 768. Above it,
    // 700 - 8 - 120 = 572.
    QTest::newRow("too near the bottom: above")
        << QRect(300, 600, 400, 120) << QRect(350, 700, 50, 14) << QPoint(300, 572);
    // The frame ends at 420 and the hit starts at 424, closer than the gap of 8, so the dialog
    // moves to 424 + 14 + 8 = 446.
    QTest::newRow("a hit just under the frame counts")
        << dialog << QRect(350, 424, 50, 14) << QPoint(300, 446);
    // 700 + 400 would reach 1100 on a screen 1024 wide, so the left edge becomes 1024 - 400 = 624.
    QTest::newRow("off the right edge: pulled in")
        << QRect(700, 300, 400, 120) << QRect(750, 320, 50, 14) << QPoint(624, 342);
    // Below would end at 52 + 740 = 792 and above would start at -718. The lowest place that fits
    // is 768 - 740 = 28, where the dialog still covers the hit.
    QTest::newRow("no room either side: as low as the screen allows")
        << QRect(0, 0, 400, 740) << QRect(10, 30, 50, 14) << QPoint(0, 28);
  }
  void theDialogLeavesTheHitUncovered() {
    QFETCH(QRect, frame);
    QFETCH(QRect, hit);
    QFETCH(QPoint, place);
    // The expected places in the table are worked out for this size; another size needs other
    // rows.
    const QRect screen(0, 0, 1024, 768);
    QCOMPARE(ui::PlaceClearOf(frame, hit, screen), place);
  }

  // Qt's dialogs speak the user's language where Qt knows it, and Japanese otherwise.
  void qtsOwnWordsFollowTheLocale_data() {
    QTest::addColumn<QLocale>("locale");
    QTest::addColumn<QString>("language");
    QTest::addColumn<QString>("lookIn");
    QTest::newRow("Japanese") << QLocale(QLocale::Japanese, QLocale::Japan) << "ja"
                              << "アドレス:";
    QTest::newRow("English: Qt's own text would be the one English thing")
        << QLocale(QLocale::English, QLocale::UnitedStates) << "ja"
        << "アドレス:";
    QTest::newRow("no locale set") << QLocale::c() << "ja"
                                   << "アドレス:";
    QTest::newRow("a language Qt has: its own") << QLocale(QLocale::German, QLocale::Germany) << "de"
                                                << "Suchen in:";
    QTest::newRow("a language Qt has not: Japanese") << QLocale(QLocale::Icelandic, QLocale::Iceland) << "ja"
                                                     << "アドレス:";
  }
  void qtsOwnWordsFollowTheLocale() {
    QFETCH(QLocale, locale);
    QFETCH(QString, language);
    QFETCH(QString, lookIn);
    QTranslator translator;
    QVERIFY2(ui::LoadQtTranslation(translator, locale), "qt6-translations-l10n is not installed");
    // Only the two-letter language code is compared, so a translation marked with a country as
    // well still matches.
    QCOMPARE(translator.language().left(2), language);
    // Asks the translator directly without installing it, so the texts of the running application
    // do not change between rows.
    QCOMPARE(translator.translate("QFileDialog", "Look in:"), lookIn);
  }

  // The Qt host's open dialog: Qt's words in Japanese, and every label tied to the list it names,
  // so that a screen reader says what each list is.
  void theOpenDialogSpeaksJapaneseWithItsLabelsLinked() {
    QTranslator translator;
    QVERIFY(ui::LoadQtTranslation(translator, QLocale(QLocale::Japanese, QLocale::Japan)));
    // Has to be installed before the dialog is built, because the labels take their words at that
    // time.
    QCoreApplication::installTranslator(&translator);
    QStringList labels;
    QTimer::singleShot(0, [&] {
      auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
      if (!dialog) return;
      // These are the object names inside Qt's own file dialog. One that is not found adds "none",
      // so the comparison at the end shows which is missing.
      for (const char* name : {"lookInLabel", "fileNameLabel", "fileTypeLabel"}) {
        auto* label = dialog->findChild<QLabel*>(QLatin1String(name));
        // Gives the label's text, a bar and the name of the widget it is tied to, as in
        // "アドレス:|lookInCombo"; a dash stands for a label tied to nothing.
        labels << (label ? label->text() + "|" + (label->buddy() ? label->buddy()->objectName() : "-")
                         : "none");
      }
      dialog->reject();
    });
    ui::FileDialog open;
    open.Filter = QStringLiteral("テキスト文書 (*.txt)|*.txt");
    ui::QtDialogHost host;
    // The timer rejects the dialog, so the host reports that no file was chosen.
    QVERIFY(!host.RunFileDialog(open, nullptr));
    // Removed ahead of the comparison, because a failed QCOMPARE leaves the function at once.
    QCoreApplication::removeTranslator(&translator);
    QCOMPARE(labels, QStringList({"アドレス:|lookInCombo", "ファイル名(&N):|fileNameEdit",
                                  "ファイルの種類:|fileTypeCombo"}));
  }

  void busyCursorIsRestoredOnLeavingTheScope() {
    {
      ui::BusyCursor busy;
      // Checked first because the next line uses the pointer, which is null while no override
      // cursor is set.
      QVERIFY(QGuiApplication::overrideCursor());
      QCOMPARE(QGuiApplication::overrideCursor()->shape(), Qt::WaitCursor);
    }
    // The inner block has ended, so this sees what the destructor of busy left behind.
    QVERIFY(!QGuiApplication::overrideCursor());
  }
};

// Runs the private slots as tests. The class with Q_OBJECT is defined in a .cpp, so its moc output
// is included below it.
QTEST_MAIN(TestDialogs)
#include "test_dialogs.moc"
