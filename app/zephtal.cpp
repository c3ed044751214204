// The editor's start-up: the application object, its help file and title, the command line, the
// three forms with the recovery of unsaved changes, and the message loop until the main window
// closes. An exception that escapes is shown, its reason goes to standard error, unsaved changes
// are kept for the next start, and the program ends with status 1.
#include <QFileInfo>
#include <cstdio>

#include "application.h"
#include "forms.h"
#include "recovery.h"
#include "startup.h"
#include "view_settings.h"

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
      ViewSettings view(ViewSettings::UserPath());
      Forms forms = CreateForms();
      forms.Form1->AttachSettings(&view);
      StartEditor(*forms.Form1, document, &recovery);
      const int status = app.exec();
      // The window did not close cleanly: its unsaved text stays for the next start to offer.
      if (status != 0) forms.Form1->RecoveryTimerTimer();
      return status;
    } catch (const std::exception& error) {
      ui::ShowException(error);
    } catch (...) {
      ui::ShowUnknownException();
    }
  } catch (const std::exception& error) {
    // No application object, so nothing can be shown but the reason.
    std::fprintf(stderr, "zephtal: %s\n", error.what());
  } catch (...) {
    std::fputs("zephtal: an unknown exception ended the program\n", stderr);
  }
  return 1;
}
