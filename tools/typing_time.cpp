// zephtal_typing_time: what one typed character costs in the editor window on a realistic
// ~100 KB Japanese text, with the status bar on. "Keystroke" is the key until its events are
// handled and the window repainted, the caret panel updated; "recount" is the byte count the
// status bar runs a moment after typing stops; "keystroke and recount" is both in a row, the worst
// a single key can cost; "recovery write" is the copy of unsaved changes a pause after the last
// edit. A bare text control in a window is the baseline. Run tools/typing_time.sh.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QKeyEvent>
#include <QMainWindow>
#include <QTemporaryDir>
#include <QTimer>
#include <memory>

#include "convert.h"
#include "documents.h"
#include "html_page.h"
#include "recovery.h"
#include "sjis.h"
#include "status_panels.h"
#include "text_control.h"
#include "zephtalUnit1.h"

using zephtal::Recovery;
using zephtal::ConversionInput;

namespace {

QString RealisticText() {
  const std::string bytes = bench::RealisticDocument();
  QString text = zephtal::DecodeSjis(QByteArray::fromStdString(bytes)).text;
  text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  return text;
}

// A key as the window system delivers it: press, release, then everything it set off, paint
// included.
void TypeKey(QWidget* target) {
  QKeyEvent press(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, QStringLiteral("a"));
  QCoreApplication::sendEvent(target, &press);
  QKeyEvent release(QEvent::KeyRelease, Qt::Key_A, Qt::NoModifier, QStringLiteral("a"));
  QCoreApplication::sendEvent(target, &release);
  QCoreApplication::processEvents();
}

// The caret goes to the middle, where a layout change reaches furthest.
void PutCaretInTheMiddle(zephtal::ui::TextControl* text) {
  text->SetSelection(text->Length() / 2, 0);
  text->setFocus();
  QCoreApplication::processEvents();
}

struct Editor {
  std::unique_ptr<zephtal::Engine> engine = std::make_unique<zephtal::Engine>();  // too big for the stack
  TForm1 form{*engine};
  Editor() {
    form.RichEdit1->SetText(RealisticText());
    form.show();
    PutCaretInTheMiddle(form.RichEdit1);
  }
};

void Keystroke(benchmark::State& state) {
  Editor editor;
  state.counters["bytes"] = static_cast<double>(ConversionInput(editor.form.RichEdit1->Text()).size());
  for (auto _ : state) TypeKey(editor.form.RichEdit1);
}

void Recount(benchmark::State& state) {
  Editor editor;
  for (auto _ : state) editor.form.StatusPanels1->Recount();
  state.counters["bytes"] = static_cast<double>(editor.form.StatusPanels1->ByteCount());
}

void KeystrokeAndRecount(benchmark::State& state) {
  Editor editor;
  for (auto _ : state) {
    TypeKey(editor.form.RichEdit1);
    editor.form.StatusPanels1->Recount();
  }
}

void RecoveryWrite(benchmark::State& state) {
  Editor editor;
  QTemporaryDir folder;
  Recovery recovery(folder.path());
  editor.form.AttachRecovery(&recovery);
  TypeKey(editor.form.RichEdit1);
  for (auto _ : state) editor.form.RecoveryTimerTimer();
}

void KeystrokeWithoutStatusBar(benchmark::State& state) {
  QMainWindow window;
  auto* text = new zephtal::ui::TextControl(&window);
  window.setCentralWidget(text);
  window.resize(480, 400);
  text->SetText(RealisticText());
  window.show();
  PutCaretInTheMiddle(text);
  for (auto _ : state) TypeKey(text);
}

}  // namespace

BENCHMARK(Keystroke)->Unit(benchmark::kMillisecond);
BENCHMARK(Recount)->Unit(benchmark::kMillisecond);
BENCHMARK(KeystrokeAndRecount)->Unit(benchmark::kMillisecond);
BENCHMARK(RecoveryWrite)->Unit(benchmark::kMillisecond);
BENCHMARK(KeystrokeWithoutStatusBar)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
