// Start-up's forms, the About box shown through the dialog seam, the help command and the
// pictures built into the program.
#include <QtTest>

#include <QDesktopServices>
#include <QFrame>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>

#include "application.h"
#include "forms.h"
#include "scripted_dialogs.h"

namespace ui = zephtal::ui;

// Stands in for the desktop's viewer.
class UrlCatcher : public QObject {
  Q_OBJECT
 public:
  // URLs in the order they arrive, so a test can check both how many were opened and which.
  QList<QUrl> opened;
 public slots:
  // Qt finds this slot by the name passed to setUrlHandler, as a string: renaming it without
  // changing "Open" in the tests still compiles, but the catcher then receives nothing.
  void Open(const QUrl& url) { opened << url; }
};

// QTest runs each private slot as a test of its own, and each builds its own forms or box, so
// window state doesn't carry over from one to the next.
class TestAboutHelp : public QObject {
  Q_OBJECT

 private slots:
  void startUpCreatesTheThreeForms() {
    Forms forms = CreateForms();
    QVERIFY(forms.engine && forms.Form1 && forms.Form2 && forms.Form3);
    QCOMPARE(forms.Form2->parent(), forms.Form1.get());
    QCOMPARE(forms.Form3->parent(), forms.Form1.get());
    QVERIFY(!forms.Form2->isVisible() && !forms.Form3->isVisible());
    QCOMPARE(forms.Form3->windowTitle(), QStringLiteral("ZEPHTAL for Win"));
    QCOMPARE(forms.Form3->size(), QSize(480, 400));
  }

  void aboutIsShownModallyThroughTheSeam() {
    Forms forms = CreateForms();
    ScriptedDialogs dialogs;
    QString memoWhileOpen;
    // Scripted before the trigger, because the box opens and closes again within it; the memo has
    // to be read from inside this callback, while the box is still up.
    dialogs.CloseModal(QDialog::Accepted, [&](QDialog& dialog) {
      // The lookup goes by object name, so the memo must keep "Memo1" as its objectName and not
      // only as its member name.
      memoWhileOpen = dialog.findChild<QPlainTextEdit*>(QStringLiteral("Memo1"))->toPlainText();
    });
    forms.Form1->HelpAbout->trigger();
    QCOMPARE(dialogs.asked().size(), 1);
    QCOMPARE(dialogs.asked().first().kind, ScriptedDialogs::Kind::Modal);
    QCOMPARE(dialogs.asked().first().formName, QStringLiteral("Form2"));
    QVERIFY(dialogs.asked().first().wasVisible);
    QVERIFY(memoWhileOpen.startsWith(QStringLiteral("ZEPHTAL\n")));
    QVERIFY(!forms.Form2->isVisible());
    QVERIFY2(dialogs.Mismatches().isEmpty(), qPrintable(dialogs.Mismatches().join('\n')));
  }

  void aboutBoxLayout() {
    TForm2 about;
    QCOMPARE(about.windowTitle(), QStringLiteral("ZEPHTA for Win バージョン情報"));
    QCOMPARE(about.size(), QSize(311, 126));
    // Equal minimum and maximum sizes are what keep the user from resizing the box.
    QCOMPARE(about.minimumSize(), about.maximumSize());
    QCOMPARE(about.Image1->size(), QSize(97, 97));
    QVERIFY(!about.Image1->pixmap().isNull());
    QCOMPARE(about.Bevel1->frameShape(), QFrame::HLine);
    QVERIFY(about.Memo1->isReadOnly());
    QCOMPARE(about.Memo1->frameShape(), QFrame::NoFrame);
    // Compared as a list of lines, so blank lines and the leading ideographic space count too.
    QCOMPARE(about.Memo1->toPlainText().split(u'\n'),
             QStringList(
                 {"ZEPHTAL", "", "ZEPHTAL for Win Ver 1.1", "\u3000Windows 95/98", "", "ZEPHTAL project"}));
    QCOMPARE(about.Button1->text(), QStringLiteral("OK"));
    QVERIFY(about.Button1->isDefault());
    // Direct children only: geometry() is relative to a widget's own parent, so deeper widgets
    // would be measured from another origin. With a box 311 wide, a child at x = 300 that is 20
    // wide fails.
    for (QWidget* child : about.findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
      QVERIFY2(QRect(QPoint(0, 0), about.size()).contains(child->geometry()),
               qPrintable(child->objectName()));
    }
  }

  void okClosesTheAboutBoxAccepted() {
    TForm2 about;
    // Without this the box would be hidden from the start, and the visibility check after the
    // click would prove nothing.
    about.show();
    QTest::mouseClick(about.Button1, Qt::LeftButton);
    QVERIFY(!about.isVisible());
    QCOMPARE(about.result(), int(QDialog::Accepted));
  }

  void helpWithAMissingFileNamesThePath() {
    Forms forms = CreateForms();
    QTemporaryDir dir;
    // The "help" folder is never created in the fresh temporary directory, so this path can't
    // exist.
    const QString missing = dir.filePath(QStringLiteral("help/ZEPHTALHELP.html"));
    // The setting is static and outlives the test, so each help test sets its own path before
    // triggering the command.
    ui::Application::SetHelpFile(missing);
    UrlCatcher viewer;
    QDesktopServices::setUrlHandler(QStringLiteral("file"), &viewer, "Open");
    ScriptedDialogs dialogs;
    dialogs.AnswerMessage(ui::MessageResult::Ok);
    forms.Form1->HelpHelp->trigger();
    // The handler is process-wide. It is removed before the checks because a failing check returns
    // from the function at once and would skip a later removal.
    QDesktopServices::unsetUrlHandler(QStringLiteral("file"));
    QCOMPARE(dialogs.asked().size(), 1);
    const ui::Message& message = dialogs.asked().first().message;
    QVERIFY2(message.text.contains(missing), qPrintable(message.text));
    QCOMPARE(message.title, QStringLiteral("ZEPHTAL for Win"));
    QCOMPARE(message.icon, ui::MessageIcon::Error);
    QVERIFY(viewer.opened.isEmpty());
    QVERIFY2(dialogs.Mismatches().isEmpty(), qPrintable(dialogs.Mismatches().join('\n')));
  }

  void helpOpensTheFileWithTheDesktopsViewer() {
    Forms forms = CreateForms();
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("ZEPHTALHELP.html"));
    QFile file(path);
    // Opening for writing creates the file; it stays empty, as only its path is compared.
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.close();
    ui::Application::SetHelpFile(path);
    UrlCatcher viewer;
    QDesktopServices::setUrlHandler(QStringLiteral("file"), &viewer, "Open");
    ScriptedDialogs dialogs;
    forms.Form1->HelpHelp->trigger();
    QDesktopServices::unsetUrlHandler(QStringLiteral("file"));
    QCOMPARE(viewer.opened, QList<QUrl>{QUrl::fromLocalFile(path)});
    QVERIFY2(dialogs.Mismatches().isEmpty(), qPrintable(dialogs.Mismatches().join('\n')));
  }

  void everyPictureIsBuiltIn() {
    Forms forms = CreateForms();  // the window's constructor registers the pictures
    const char* files[] = {"toolbar/open.png",  "toolbar/save.png", "toolbar/saveas.png",
                           "toolbar/new.png",   "toolbar/cut.png",  "toolbar/copy.png",
                           "toolbar/paste.png", "about.png",        "zephtal.png"};
    for (const char* name : files) {
      // The name serves as the failure message, telling which picture is missing.
      QVERIFY2(!QImage(QStringLiteral(":/") + QLatin1String(name)).isNull(), name);
    }
    QCOMPARE(QImage(QStringLiteral(":/about.png")).size(), QSize(97, 97));
    for (int i = 0; i < forms.Form1->ImageList1.Count(); ++i) {
      QVERIFY(!forms.Form1->ImageList1.Icon(i).pixmap(16, 16).isNull());
    }
  }

};

// The program's own application object, as the help command reads its help file from there.
int main(int argc, char* argv[]) {
  // Constructed before the tests run, since Qt widgets need an application object.
  ui::Application app(argc, argv);
  TestAboutHelp test;
  // The result becomes the exit status: zero only when no test failed.
  return QTest::qExec(&test, argc, argv);
}
#include "test_about_help.moc"
