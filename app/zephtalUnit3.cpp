// The result window. Its text, buttons and save command are built with the conversion command.
#include "zephtalUnit3.h"

#include "fonts.h"
#include "zephtalUnit1.h"

TForm3::TForm3(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("Form3"));
  setWindowTitle(kAppTitle);
  setFont(zephtal::ui::FormFont());
  resize(480, 400);
}
