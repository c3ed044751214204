// An exception that escapes a handler: the error box shows its reason, and the event loop ends
// with status 1 instead of going on in a state Qt does not promise to be sound.
// Its own main, since the test needs the editor's application object, not Qt Test's.
#include <QTimer>
#include <cstdio>
#include <stdexcept>

#include "application.h"
#include "scripted_dialogs.h"

namespace ui = zephtal::ui;

int main(int argc, char** argv) {
  ui::Application app(argc, argv);
  ui::Application::SetTitle(QStringLiteral("ZEPHTAL for Win"));
  ScriptedDialogs dialogs;
  dialogs.AnswerMessage(ui::MessageResult::Ok);

  QObject handler;
  QTimer::singleShot(0, &handler, [] { throw std::runtime_error("disk on fire"); });
  QTimer::singleShot(5000, &app, [] { QCoreApplication::exit(2); });  // the loop went on
  const int status = app.exec();

  const bool shown = dialogs.asked().size() == 1 &&
                     dialogs.asked().first().message.text == QStringLiteral("disk on fire") &&
                     dialogs.asked().first().message.title == QStringLiteral("ZEPHTAL for Win");
  if (status != 1 || !shown || !dialogs.Mismatches().isEmpty()) {
    std::fprintf(stderr, "FAIL: status %d, box shown as expected: %s\n", status, shown ? "yes" : "no");
    return 1;
  }
  std::puts("PASS: an escaping exception is shown and ends the event loop with status 1");
  return 0;
}
