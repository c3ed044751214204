// The editor's start-up: the application object, its help file and title, the command line, the
// three forms with the recovery of unsaved changes, and the message loop until the main window
// closes. An exception that escapes is shown and the program still ends normally.
#include <QFileInfo>

#include "application.h"
#include "forms.h"
#include "recovery.h"
#include "startup.h"

using zephtal::Recovery;

namespace {

// The installed help file, or the source tree's when the program runs from its build tree.
QString HelpFilePath() {
  const QString installed = QStringLiteral(ZEPHTAL_HELP_FILE);
  if (QFileInfo(installed).isFile()) return installed;
  return QStringLiteral(ZEPHTAL_SOURCE_HELP_FILE);
}

}  // namespace

int main(int argc, char* argv[]) {
  namespace ui = zephtal::ui;
  try {
    ui::Application app(argc, argv);
    ui::Application::SetHelpFile(HelpFilePath());
    // The title heads the program's message boxes. It is not Qt's display name, which Qt would
    // add to every window caption; the task bar takes the name from the desktop file.
    ui::Application::SetTitle(kAppTitle);
    QGuiApplication::setApplicationName(QStringLiteral("zephtal"));
    QGuiApplication::setDesktopFileName(QStringLiteral("zephtal"));
    QCoreApplication::setApplicationVersion(QStringLiteral(ZEPHTAL_VERSION));
    const QString document = DocumentArgument(QCoreApplication::arguments());
    try {
      Recovery recovery;  // made first, so that it outlives the window that writes it
      Forms forms = CreateForms();
      StartEditor(*forms.Form1, document, &recovery);
      app.exec();
    } catch (const std::exception& error) {
      ui::ShowException(error);
    } catch (...) {
      ui::ShowUnknownException();
    }
  } catch (...) {
    // No application object, so nothing can be shown; the program ends as it would otherwise.
  }
  return 0;
}
