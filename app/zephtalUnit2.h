// Form2, the About box: the picture, the product's name and version, and an OK button.
#pragma once

#include <QDialog>

class QFrame;
class QLabel;
class QPlainTextEdit;
class QPushButton;

class TForm2 : public QDialog {
  Q_OBJECT

 public:
  explicit TForm2(QWidget* parent = nullptr);

  QLabel* Image1;
  QFrame* Bevel1;
  QPlainTextEdit* Memo1;
  QPushButton* Button1;
};
