// Form3, the result window that shows the converted HTML.
#pragma once

#include <QDialog>

class TForm3 : public QDialog {
  Q_OBJECT

 public:
  explicit TForm3(QWidget* parent = nullptr);
};
