// The system's reasons as the user reads them: Japanese for the common ones, the system's own text
// otherwise, and the file commands' messages carrying them.
#include <QtTest>

#include <QTemporaryDir>
#include <cerrno>
#include <cstring>

#include "document.h"
#include "system_error.h"

using zephtal::SystemErrorText;

// Checks the wording of system errors at two levels: the text for a bare errno value, from a
// table, and the full message that reading or writing a document returns when the system refuses.
// The second level provokes a real failure in a temporary folder, so it also shows that the errno
// value reaches the message intact.
class TestSystemError : public QObject {
  Q_OBJECT

 private slots:
  void commonReasonsAreJapanese_data() {
    QTest::addColumn<int>("error");
    QTest::addColumn<QString>("text");
    QTest::newRow("no permission") << EACCES << "アクセスする権限がありません。";
    QTest::newRow("not permitted") << EPERM << "アクセスする権限がありません。";
    QTest::newRow("disk full") << ENOSPC << "ディスクの空き容量が足りません。";
    QTest::newRow("quota") << EDQUOT << "ディスクの使用量の上限に達しています。";
    QTest::newRow("read-only filesystem") << EROFS << "読み取り専用のディスクです。";
    QTest::newRow("missing folder or file") << ENOENT << "ファイルまたはフォルダーが見つかりません。";
    QTest::newRow("a file where a folder should be")
        << ENOTDIR << "途中のフォルダーが見つかりません（同じ名前のファイルがあります）。";
    QTest::newRow("name too long") << ENAMETOOLONG << "名前が長すぎます。";
    QTest::newRow("is a folder") << EISDIR << "同じ名前のフォルダーがあります。";
    // The expected text is asked of the system at run time, since its wording depends on the
    // platform and the locale.
    QTest::newRow("anything rarer: the system's text") << EIO << QString::fromLocal8Bit(std::strerror(EIO));
  }
  void commonReasonsAreJapanese() {
    QFETCH(int, error);
    QFETCH(QString, text);
    QCOMPARE(SystemErrorText(error), text);
  }

  // What the editor shows after the file's name.
  void theFileMessagesCarryThem() {
    QTemporaryDir dir;
    // The subfolder is never created, so opening and saving both fail with ENOENT; saving must not
    // create the folder itself.
    const QString missing = dir.filePath(QStringLiteral("なし/メモ.txt"));
    QCOMPARE(zephtal::ReadDocument(missing, 100).error,
             QStringLiteral("「%1」を開けません。\nファイルまたはフォルダーが見つかりません。").arg(missing));
    QCOMPARE(
        zephtal::WriteDocument(missing, QStringLiteral("本文"), zephtal::DocumentFormat{}),
        QStringLiteral("「%1」を保存できません。\nファイルまたはフォルダーが見つかりません。").arg(missing));
  }
};

QTEST_MAIN(TestSystemError)
#include "test_system_error.moc"
