// The side preview: the page the text makes, rendered beside the text in the main window and
// brought up to date after every pause in typing, as the result window's preview renders it. The
// conversion and the page's rich text are made on a thread of the pane's own, with an engine of
// its own, so that no key waits for them; the window's thread then brings the shown page up to
// date block by block, which keeps the view's place, and scrolls the caret's line into view.
#pragma once

#include <QObject>
#include <QThreadPool>
#include <QVector>
#include <functional>
#include <memory>

#include "page_document.h"

class QMainWindow;
class QSplitter;
class QThread;
class QTimer;
class PagePreview;

namespace zephtal {
class Engine;
namespace ui {
class TextControl;
}
}  // namespace zephtal

class SidePreview : public QObject {
  Q_OBJECT

 public:
  // From the last key to the page's update.
  static constexpr int kPauseMs = 100;

  // The pane goes beside text, the window's central widget. settings: the engine whose line-break
  // option and tab width the page follows. documentName gives the name pictures are found from.
  SidePreview(QMainWindow* window, zephtal::ui::TextControl* text, const zephtal::Engine& settings,
              std::function<QString()> documentName);
  // Waits for a page under way, which uses the pane's engine.
  ~SidePreview() override;

  bool IsShown() const;
  // Shows the pane with the page as the text is now, or hides it. The first time the window
  // widens by the text's width, and the splitter stands where splitterState says, if anywhere.
  void SetShown(bool shown, const QByteArray& splitterState = {});
  QByteArray SplitterState() const;

  QSplitter* Splitter1 = nullptr;  // made when the pane is first shown
  PagePreview* Preview1 = nullptr;
  QTimer* PauseTimer;  // from the last edit to the next update

 public slots:
  // Starts bringing the page up to date now; a page under way is made once more when it is done.
  void Refresh();
  // Scrolls the page so that the text of the caret's line, or of the nearest line above it that
  // shows text, is in view; the head's line is the page's top.
  void FollowCaret();

 signals:
  void Updated();  // a new page is shown
  void SplitterMoved();

 private:
  struct Page;
  static void MakePage(Page& page, QThread* windowThread);
  void Build(const QByteArray& splitterState);
  std::shared_ptr<Page> Job() const;
  void Show(const std::shared_ptr<Page>& page);
  void Take(const std::shared_ptr<Page>& page);
  void CaretMoved();

  QMainWindow* window_;
  zephtal::ui::TextControl* text_;
  const zephtal::Engine& settings_;
  std::function<QString()> documentName_;
  std::unique_ptr<zephtal::Engine> engine_;  // the pane's own, made when it is first shown
  QThreadPool worker_;
  bool working_ = false;
  bool again_ = false;
  int generation_ = 0;                // of pages: one more each time the pane is shown
  std::shared_ptr<Page> shownInput_;  // what the page shown was made from; its document is the pane's
  QVector<LinePlace> lines_;  // of the page shown
  int caretLine_ = -1;
};
