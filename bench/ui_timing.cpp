// zephtal_ui_timing: how long the conversion command takes on a realistic 100 KB Japanese text,
// from the command until the result window has painted its text, and where that time goes. It
// runs the real forms (offscreen unless QT_QPA_PLATFORM says otherwise) and prints figures in
// milliseconds: the best and the median of several runs, after one run that warms up the fonts.
#include <QElapsedTimer>
#include <QPlainTextEdit>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

#include "application.h"
#include "documents.h"
#include "forms.h"
#include "html_page.h"

namespace ui = zephtal::ui;

namespace {

constexpr int kRuns = 15;

// Stands in for the modal loop: shows the form, waits until the source text has been painted,
// and closes it again.
class ShowUntilPainted : public ui::DialogHost, public QObject {
 public:
  explicit ShowUntilPainted(QWidget* painted) : painted_(painted) { painted_->installEventFilter(this); }

  ui::MessageResult ShowMessage(const ui::Message& message, QWidget*) override {
    std::fprintf(stderr, "unexpected message: %s\n", qPrintable(message.text));
    return ui::MessageResult::Ok;
  }
  bool RunFileDialog(ui::FileDialog&, QWidget*) override { return false; }
  int ShowModal(QDialog& dialog) override {
    painted = false;
    dialog.show();
    while (!painted) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    dialog.hide();
    return QDialog::Rejected;
  }

  bool painted = false;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (watched == painted_ && event->type() == QEvent::Paint) painted = true;
    return false;
  }

 private:
  QWidget* painted_;
};

struct Figures {
  std::vector<double> whole, input, engine, setPage, show;
};

double Milliseconds(QElapsedTimer& timer) {
  const double ms = timer.nsecsElapsed() / 1e6;
  timer.restart();
  return ms;
}

// The command's steps one by one, as the main window runs them.
void TimeSteps(Forms& forms, ShowUntilPainted& host, Figures& figures) {
  QElapsedTimer timer;
  timer.start();
  const QByteArray input = ConversionInput(forms.Form1->RichEdit1->Text());
  figures.input.push_back(Milliseconds(timer));
  forms.engine->ConvertText(input.constData());
  figures.engine.push_back(Milliseconds(timer));
  forms.Form3->SetPage(QByteArray(forms.engine->Result(), forms.engine->ResultLength()),
                       forms.engine->TextWasCut(), forms.Form1->SaveDialog1.FileName);
  figures.setPage.push_back(Milliseconds(timer));
  host.ShowModal(*forms.Form3);
  figures.show.push_back(Milliseconds(timer));
}

void TimeWhole(Forms& forms, Figures& figures) {
  QElapsedTimer timer;
  timer.start();
  forms.Form1->ToHtmlClick();
  figures.whole.push_back(Milliseconds(timer));
}

void Print(const char* what, std::vector<double> ms) {
  std::sort(ms.begin(), ms.end());
  std::printf("  %-34s best %7.1f   median %7.1f\n", what, ms.front(), ms[ms.size() / 2]);
}

}  // namespace

int main(int argc, char* argv[]) {
  if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  ui::Application app(argc, argv);
  Forms forms = CreateForms();
  forms.Form1->show();
  const std::string document = bench::RealisticDocument();
  QString text = ui::DecodeSjis(QByteArray::fromStdString(document)).text;
  text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  forms.Form1->RichEdit1->SetText(text);
  {  // the user sees the text before converting it
    ShowUntilPainted editor(forms.Form1->RichEdit1->viewport());
    while (!editor.painted) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
  }

  ShowUntilPainted host(forms.Form3->RichEdit1->viewport());
  ui::SetDialogHost(&host);
  Figures cold;
  TimeSteps(forms, host, cold);
  Figures figures;
  for (int run = 0; run < kRuns; ++run) {
    TimeWhole(forms, figures);
    TimeSteps(forms, host, figures);
  }
  ui::SetDialogHost(nullptr);

  std::printf("Ctrl+R on %zu bytes of Japanese text, page of %d bytes (%s), %d runs, ms:\n", document.size(),
              forms.engine->ResultLength(), qPrintable(QGuiApplication::platformName()), kRuns);
  std::printf("  first run (window shown the first time): %.1f = %.1f + %.1f + %.1f + %.1f\n",
              cold.input[0] + cold.engine[0] + cold.setPage[0] + cold.show[0], cold.input[0], cold.engine[0],
              cold.setPage[0], cold.show[0]);
  Print("whole command until painted", figures.whole);
  Print("  editor text to Shift-JIS", figures.input);
  Print("  conversion engine", figures.engine);
  Print("  result window SetPage", figures.setPage);
  Print("  show and first paint", figures.show);
  return 0;
}
