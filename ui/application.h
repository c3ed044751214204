// The application object of the forms: its title, its help file, Qt's own words in the forms'
// language, and the standard exception box that a handler's escaping exception ends in, after
// which the program ends.
#pragma once

#include <QApplication>
#include <QTranslator>
#include <exception>

class QLocale;
class QWidget;

namespace zephtal::ui {

class Application : public QApplication {
  Q_OBJECT

 public:
  // Loads Qt's translation (LoadQtTranslation) before any window is made.
  Application(int& argc, char** argv);

  // Title of every message box the program shows of its own accord.
  static QString Title();
  static void SetTitle(const QString& title);
  static QString HelpFile();
  static void SetHelpFile(const QString& path);

  // Shows an exception that escapes a handler in an error box titled with the application title
  // (its reason also on standard error), then ends the event loop with status 1.
  bool notify(QObject* receiver, QEvent* event) override;

 private:
  QTranslator qtTranslation_;
};

// Loads the words of Qt's own dialogs and menus (Look in, File name, Undo, Copy...) for locale's
// language where Qt has them, and else in Japanese, the language of every caption of the program:
// Qt's English is its untranslated text, and would be the one English thing on the screen.
// False when neither file is installed.
bool LoadQtTranslation(QTranslator& translator, const QLocale& locale);

void ShowException(const std::exception& error, QWidget* parent = nullptr);
void ShowUnknownException(QWidget* parent = nullptr);

// Opens a help file with the desktop's viewer; when it is missing or cannot be opened, says so in
// an error box with the given title that names the path.
void OpenHelp(QWidget* parent, const QString& path, const QString& title);

}  // namespace zephtal::ui
