// zephtal_ui_timing: how long the conversion command takes on a realistic 100 KB Japanese text,
// from the command until the result window has painted its text, and where that time goes; then
// how long the first switch to the preview takes, which builds it. Both with the line breaks kept
// and removed. It runs the real forms (offscreen unless QT_QPA_PLATFORM says otherwise) with the
// editor already painted, and prints milliseconds: the first run alone, then the best and the
// median of further runs.
#include <QElapsedTimer>
#include <QPlainTextEdit>
#include <QTabBar>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

#include "application.h"
#include "documents.h"
#include "forms.h"
#include "html_page.h"
#include "page_preview.h"
#include "timing.h"

using zephtal::ConversionInput;

namespace ui = zephtal::ui;

namespace {

constexpr int kRuns = 15;

// Stands in for the modal loop: shows the result window, waits until its source text has been
// painted, runs whileOpen if set, and closes the window again.
class ShowUntilPainted : public ui::DialogHost {
 public:
  explicit ShowUntilPainted(TForm3& form) : source_(form.RichEdit1->viewport()) {}

  ui::MessageResult ShowMessage(const ui::Message& message, QWidget*) override {
    std::fprintf(stderr, "unexpected message: %s\n", qPrintable(message.text));
    return ui::MessageResult::Ok;
  }
  bool RunFileDialog(ui::FileDialog&, QWidget*) override { return false; }
  int ShowModal(QDialog& dialog) override {
    dialog.show();
    source_.Wait();
    if (whileOpen) whileOpen();
    dialog.hide();
    return QDialog::Rejected;
  }

  std::function<void()> whileOpen;

 private:
  PaintWatch source_;
};

struct Figures {
  std::vector<double> whole, input, engine, setPage, show, preview;
};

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

// From choosing the preview tab after a conversion until the preview has painted.
void TimePreview(Forms& forms, ShowUntilPainted& host, Figures& figures) {
  TForm3& form = *forms.Form3;
  PaintWatch preview(form.Preview->viewport());
  host.whileOpen = [&] {
    QElapsedTimer timer;
    timer.start();
    form.TabControl1->setCurrentIndex(1);
    preview.Wait();
    figures.preview.push_back(Milliseconds(timer));
  };
  forms.Form1->ToHtmlClick();
  host.whileOpen = nullptr;
}

void PrintFirst(const char* what, double ms) { std::printf("  %-36s %7.1f\n", what, ms); }

// One conversion setting: the command once, then kRuns times, then the preview kRuns times.
void TimeSetting(Forms& forms, ShowUntilPainted& host, const char* setting) {
  Figures first, figures;
  TimeSteps(forms, host, first);
  for (int run = 0; run < kRuns; ++run) {
    TimeWhole(forms, figures);
    TimeSteps(forms, host, figures);
  }
  for (int run = 0; run < kRuns; ++run) TimePreview(forms, host, figures);

  std::printf("%s, page of %d bytes, ms:\n", setting, forms.engine->ResultLength());
  std::printf(" first run:\n");
  PrintFirst("whole command until painted",
             first.input[0] + first.engine[0] + first.setPage[0] + first.show[0]);
  PrintFirst("  editor text to Shift-JIS", first.input[0]);
  PrintFirst("  conversion engine", first.engine[0]);
  PrintFirst("  result window SetPage", first.setPage[0]);
  PrintFirst("  show and first paint", first.show[0]);
  PrintFirst("preview tab, built and painted", figures.preview[0]);
  figures.preview.erase(figures.preview.begin());
  std::printf(" %d further runs:\n", kRuns);
  Print("whole command until painted", figures.whole);
  Print("  editor text to Shift-JIS", figures.input);
  Print("  conversion engine", figures.engine);
  Print("  result window SetPage", figures.setPage);
  Print("  show and first paint", figures.show);
  Print("preview tab, built and painted", figures.preview);
}

}  // namespace

int main(int argc, char* argv[]) {
  if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  ui::Application app(argc, argv);
  Forms forms = CreateForms();
  const std::string document = bench::RealisticDocument();
  QString text = zephtal::DecodeSjis(QByteArray::fromStdString(document)).text;
  text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  forms.Form1->RichEdit1->SetText(text);
  {  // the user sees the text before converting it
    PaintWatch editor(forms.Form1->RichEdit1->viewport());
    forms.Form1->show();
    editor.Wait();
  }

  ShowUntilPainted host(*forms.Form3);
  ui::SetDialogHost(&host);
  std::printf("Ctrl+R on %zu bytes of Japanese text (%s)\n", document.size(),
              qPrintable(QGuiApplication::platformName()));
  TimeSetting(forms, host, "Line breaks kept (the result window's first showing comes first)");
  // With the line breaks removed the page is nearly one line of 100 KB: the hardest to lay out.
  forms.engine->KeepLineBreaks = 0;
  TimeSetting(forms, host, "Line breaks removed");
  ui::SetDialogHost(nullptr);
  return 0;
}
