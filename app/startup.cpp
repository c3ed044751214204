// Start-up after the forms exist.
#include "startup.h"

#include <QCommandLineParser>
#include <QFileInfo>

#include "dialogs.h"
#include "recovery.h"
#include "zephtalUnit1.h"

using zephtal::LeftDocument;
using zephtal::Recovery;

namespace ui = zephtal::ui;

namespace {

void OfferLeftDocuments(TForm1& form, Recovery& recovery) {
  for (const LeftDocument& left : recovery.ClaimLeftDocuments()) {
    const ui::MessageResult answer = ui::MessageBox(
        &form, RecoveryQuestion(left), kAppTitle, ui::MessageIcon::Question, ui::MessageButtons::YesNoCancel);
    if (answer == ui::MessageResult::No) recovery.Discard(left.path);
    if (answer != ui::MessageResult::Yes) continue;
    form.RestoreDocument(left.document);
    // The left file goes only once this run's own file holds the text.
    if (recovery.Save(left.document).isEmpty()) recovery.Discard(left.path);
    break;
  }
  recovery.ReleaseClaims();
}

}  // namespace

QString DocumentArgument(const QStringList& arguments) {
  QCommandLineParser parser;
  parser.setApplicationDescription(QStringLiteral("テキスト文書を書いて、簡単なHTMLページに変換します。"));
  parser.addHelpOption();
  parser.addVersionOption();
  parser.addPositionalArgument(QStringLiteral("FILE"), QStringLiteral("開くテキストファイル"),
                               QStringLiteral("[FILE]"));
  parser.process(arguments);
  return parser.positionalArguments().value(0);
}

void StartEditor(TForm1& form, const QString& document, Recovery* recovery) {
  form.show();
  if (!document.isEmpty()) {
    // Made absolute so that the document keeps its place whatever the current folder becomes.
    const QFileInfo file(QFileInfo(document).absoluteFilePath());
    // As desktop editors do, "zephtal new.txt" starts new.txt; a link to nothing is not new.
    if (!file.exists() && !file.isSymLink()) {
      form.NewDocument(file.filePath());
    } else {
      form.OpenDocument(file.filePath());
    }
  }
  if (!recovery) return;
  form.AttachRecovery(recovery);
  OfferLeftDocuments(form, *recovery);
}

QString RecoveryQuestion(const LeftDocument& left) {
  return QStringLiteral(
             "前回正常に終了しなかったときの「%1」の変更が残っています（%2 保存）。\n"
             "復元しますか？\n"
             "「いいえ」を選ぶと破棄します。\n"
             "「キャンセル」を選ぶと今は復元せず、次に起動したときにもう一度たずねます。")
      .arg(left.document.name, left.savedAt.toString(QStringLiteral("yyyy/MM/dd HH:mm")));
}
