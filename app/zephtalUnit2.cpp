// The About box's layout on its fixed 311 x 126 client area.
#include "zephtalUnit2.h"

#include <QFrame>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>

#include "fonts.h"
#include "pictures.h"

namespace {

const QString kMemoLines = QStringLiteral(
    "ZEPHTAL\n"
    "\n"
    "ZEPHTAL for Win Ver 1.1\n"
    "\u3000Windows 95/98\n"
    "\n"
    "ZEPHTAL project");

}  // namespace

TForm2::TForm2(QWidget* parent) : QDialog(parent) {
  InitPictures();
  setObjectName(QStringLiteral("Form2"));
  setWindowTitle(QStringLiteral("ZEPHTA for Win バージョン情報"));
  setFont(zephtal::ui::FormFont());
  setFixedSize(311, 126);

  Image1 = new QLabel(this);
  Image1->setObjectName(QStringLiteral("Image1"));
  Image1->setGeometry(8, 8, 97, 97);
  Image1->setAttribute(Qt::WA_TranslucentBackground);
  Image1->setPixmap(QPixmap(QStringLiteral(":/about.png")));

  Memo1 = new QPlainTextEdit(this);
  Memo1->setObjectName(QStringLiteral("Memo1"));
  Memo1->setGeometry(114, 6, 190, 88);
  Memo1->setReadOnly(true);
  Memo1->setFrameShape(QFrame::NoFrame);
  // It takes the focus first, read-only with a caret, so that a screen reader reads the version
  // as the box opens; Enter still reaches OK, the default button.
  Memo1->setTextInteractionFlags(Qt::TextSelectableByKeyboard | Qt::TextSelectableByMouse);
  Memo1->setAccessibleName(QStringLiteral("バージョン情報"));
  Memo1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  Memo1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  Memo1->setBackgroundVisible(false);
  Memo1->viewport()->setBackgroundRole(QPalette::Button);
  Memo1->viewport()->setAutoFillBackground(false);
  Memo1->document()->setDocumentMargin(0);
  Memo1->setPlainText(kMemoLines);

  Bevel1 = new QFrame(this);
  Bevel1->setObjectName(QStringLiteral("Bevel1"));
  Bevel1->setGeometry(114, 95, 190, 2);
  Bevel1->setFrameShape(QFrame::HLine);
  Bevel1->setFrameShadow(QFrame::Sunken);

  Button1 = new QPushButton(QStringLiteral("OK"), this);
  Button1->setObjectName(QStringLiteral("Button1"));
  Button1->setGeometry(229, 99, 75, 23);
  Button1->setDefault(true);
  connect(Button1, &QPushButton::clicked, this, &QDialog::accept);
}
