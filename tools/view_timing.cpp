// zephtal_view_timing: what the side preview and the markup colours cost the user, on the realistic
// 100 KB Japanese text and on a text of 12,000 pictures (ten picture files, each shown 1,200
// times): a typed key until the text has painted it, with the colours and the pane on (and off, to
// compare), typed in bursts with pauses between them so that the pane's updates come among the
// keys as they do for a user; the end of a pause in typing until the pane has painted the new page;
// and 表示 > プレビューを並べて表示 until the pane has painted, the text unchanged since the pane
// was hidden or edited. The real forms, offscreen unless QT_QPA_PLATFORM says otherwise;
// milliseconds, the first run alone where it differs, then the best and the median of further
// runs, and the slowest key.
#include <QDir>
#include <QEventLoop>
#include <QImage>
#include <QKeyEvent>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTimer>

#include "application.h"
#include "documents.h"
#include "forms.h"
#include "html_page.h"
#include "page_preview.h"
#include "side_preview.h"
#include "sjis.h"
#include "text_control.h"
#include "timing.h"

namespace ui = zephtal::ui;

namespace {

constexpr int kBursts = 20;
constexpr int kKeysInABurst = 10;
constexpr int kMsBetweenKeys = 60;  // a quick typist, and under the pane's pause
constexpr int kPauseMs = 2 * SidePreview::kPauseMs + 100;
constexpr int kUpdates = 30;
constexpr int kToggles = 15;
constexpr int kPictureFiles = 10;  // "<p0.jpg>": 12,000 of them fit the conversion's limit
constexpr int kPictures = 12000;
constexpr int kPicturesInALine = 20;

// The pane's first paint can come while the menu item is still being handled (the window widens),
// before the pane's viewport exists to be watched: this watches every paint for the pane's.
class PanePaintWatch : public QObject {
 public:
  PanePaintWatch() { QCoreApplication::instance()->installEventFilter(this); }
  ~PanePaintWatch() override { QCoreApplication::instance()->removeEventFilter(this); }

  void Wait() {
    while (!painted_) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
  }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::Paint && watched->parent() &&
        watched->parent()->objectName() == QLatin1String("Preview1"))
      painted_ = true;
    return false;
  }

 private:
  bool painted_ = false;
};

void Idle(int ms) {
  QEventLoop loop;
  QTimer::singleShot(ms, &loop, &QEventLoop::quit);
  loop.exec();
}

QString RealisticText() {
  QString text = zephtal::DecodeSjis(QByteArray::fromStdString(bench::RealisticDocument())).text;
  return text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
}

// Small pictures of different colours in folder, named by the tags of the text returned.
QString PicturesText(const QString& folder) {
  for (int i = 0; i < kPictureFiles; ++i) {
    QImage picture(32, 24, QImage::Format_RGB32);
    picture.fill(QColor::fromHsv(i * 360 / kPictureFiles, 160, 220));
    picture.save(QDir(folder).filePath(QStringLiteral("p%1.jpg").arg(i)), "JPG");
  }
  QString text = QStringLiteral("写真の一覧\n");
  for (int i = 0; i < kPictures; ++i) {
    text += QStringLiteral("<p%1.jpg>").arg(i % kPictureFiles);
    if ((i + 1) % kPicturesInALine == 0) text += u'\n';
  }
  return text;
}

struct Window {
  Forms forms = CreateForms();
  TForm1& form = *forms.Form1;
  ui::TextControl& text = *form.RichEdit1;
  SidePreview& pane = *form.SidePreview1;

  Window(const QString& content, const QString& documentName) {
    form.SaveDialog1.FileName = documentName;  // where the pictures are found
    text.SetText(content);
    PaintWatch painted(text.viewport());
    form.show();
    painted.Wait();
    Idle(kPauseMs);  // the colours of the whole text come a moment after it is set
    PutCaretInTheMiddle();
  }

  // Where a change moves the most text and the pane has a page above and below.
  void PutCaretInTheMiddle() {
    text.setTextCursor(QTextCursor(text.document()->findBlockByNumber(text.document()->blockCount() / 2)));
    text.setFocus();
    QCoreApplication::processEvents();
  }

  // A key as the window system delivers it, until the text has painted it.
  double TypeKey() {
    PaintWatch painted(text.viewport());
    QElapsedTimer timer;
    timer.start();
    QKeyEvent press(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, QStringLiteral("a"));
    QCoreApplication::sendEvent(&text, &press);
    QKeyEvent release(QEvent::KeyRelease, Qt::Key_A, Qt::NoModifier, QStringLiteral("a"));
    QCoreApplication::sendEvent(&text, &release);
    painted.Wait();
    return Milliseconds(timer);
  }

  std::vector<double> TypeInBursts() {
    std::vector<double> keys;
    for (int burst = 0; burst < kBursts; ++burst) {
      for (int key = 0; key < kKeysInABurst; ++key) {
        keys.push_back(TypeKey());
        Idle(kMsBetweenKeys);
      }
      Idle(kPauseMs);
    }
    return keys;
  }

  // From the moment the pause ends, as the pane's timer would end it, until the pane has painted.
  double PauseToPaintedPane() {
    TypeKey();
    pane.PauseTimer->stop();
    bool updated = false;
    const QMetaObject::Connection done = QObject::connect(&pane, &SidePreview::Updated, [&] { updated = true; });
    PaintWatch painted(pane.Preview1->viewport());
    QElapsedTimer timer;
    timer.start();
    pane.Refresh();
    while (!updated) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    painted.Reset();
    painted.Wait();
    QObject::disconnect(done);
    return Milliseconds(timer);
  }

  // From the menu item until the pane has painted; the first time builds the pane.
  double TogglePaneOn() {
    PanePaintWatch painted;
    QElapsedTimer timer;
    timer.start();
    form.ViewPreview->trigger();
    painted.Wait();
    return Milliseconds(timer);
  }

  void TogglePaneOff() {
    form.ViewPreview->trigger();
    Idle(kMsBetweenKeys);
  }
};

void PrintOne(const char* what, double ms) { std::printf("  %-36s %7.1f\n", what, ms); }

void PrintKeys(const char* what, std::vector<double> ms) {
  Print(what, ms);
  std::printf("  %-36s slowest %7.1f of %zu keys\n", "", *std::max_element(ms.begin(), ms.end()), ms.size());
}

void TimeDocument(const char* name, const QString& content, const QString& documentName) {
  const QString refusal = zephtal::InputRefusal(zephtal::ConversionInput(content));
  if (!refusal.isEmpty()) {  // the pane would only say why
    std::fprintf(stderr, "%s: refused: %s\n", name, qPrintable(refusal));
    return;
  }
  Window window(content, documentName);
  std::printf("%s, %lld characters in %d lines, ms:\n", name, static_cast<long long>(window.text.Length()),
              window.text.document()->blockCount());

  std::vector<double> toggles, togglesAfterAnEdit;
  PrintOne("pane on, first time (window widened)", window.TogglePaneOn());
  for (int run = 0; run < kToggles; ++run) {
    window.TogglePaneOff();
    toggles.push_back(window.TogglePaneOn());
    window.TogglePaneOff();
    window.TypeKey();
    togglesAfterAnEdit.push_back(window.TogglePaneOn());
  }
  Print("pane on again, text as it was", toggles);
  Print("pane on again, text edited", togglesAfterAnEdit);
  window.PutCaretInTheMiddle();
  Idle(kPauseMs);

  std::vector<double> updates;
  for (int run = 0; run < kUpdates; ++run) updates.push_back(window.PauseToPaintedPane());
  Print("end of a pause to painted pane", updates);

  PrintKeys("key to painted text, colours, pane", window.TypeInBursts());
  window.TogglePaneOff();
  PrintKeys("key to painted text, colours only", window.TypeInBursts());
  window.form.ViewColour->trigger();
  PrintKeys("key to painted text, neither", window.TypeInBursts());
}

}  // namespace

int main(int argc, char* argv[]) {
  if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  std::setvbuf(stdout, nullptr, _IOLBF, 0);  // each figure as it comes: a run takes minutes
  ui::Application app(argc, argv);
  std::printf("The side preview and the colours (%s)\n", qPrintable(QGuiApplication::platformName()));
  QTemporaryDir folder;
  const QString documentName = QDir(folder.path()).filePath(QStringLiteral("memo.txt"));
  TimeDocument("Realistic Japanese document", RealisticText(), documentName);
  TimeDocument("12,000 pictures", PicturesText(folder.path()), documentName);
  return 0;
}
