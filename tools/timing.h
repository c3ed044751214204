// What the editor's timing tools share: waiting for a widget's next paint, which is when the user
// sees a change and where the clocks stop, and printing the best and the median of a few runs.
#pragma once

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QWidget>
#include <algorithm>
#include <cstdio>
#include <vector>

class PaintWatch : public QObject {
 public:
  explicit PaintWatch(QWidget* widget) : widget_(widget) { widget_->installEventFilter(this); }
  ~PaintWatch() override { widget_->removeEventFilter(this); }

  void Wait() {
    while (!painted_) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    painted_ = false;
  }
  // Forgets a paint that came before the change to be timed.
  void Reset() { painted_ = false; }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (watched == widget_ && event->type() == QEvent::Paint) painted_ = true;
    return false;
  }

 private:
  QWidget* widget_;
  bool painted_ = false;
};

// Milliseconds since the timer started, which starts it again.
inline double Milliseconds(QElapsedTimer& timer) {
  const double ms = timer.nsecsElapsed() / 1e6;
  timer.restart();
  return ms;
}

inline void Print(const char* what, std::vector<double> ms) {
  std::sort(ms.begin(), ms.end());
  std::printf("  %-36s best %7.1f   median %7.1f\n", what, ms.front(), ms[ms.size() / 2]);
}
