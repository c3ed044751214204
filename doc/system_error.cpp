// The common reasons, one sentence each; the system's text after them is not added, as it says the
// same again in English.
#include "system_error.h"

#include <cerrno>
#include <cstring>

namespace zephtal {

QString SystemErrorText(int error) {
  switch (error) {
    case EACCES:
    case EPERM:
      return QStringLiteral("アクセスする権限がありません。");
    case ENOSPC:
      return QStringLiteral("ディスクの空き容量が足りません。");
    case EDQUOT:
      return QStringLiteral("ディスクの使用量の上限に達しています。");
    case EROFS:
      return QStringLiteral("読み取り専用のディスクです。");
    case ENOENT:
      return QStringLiteral("ファイルまたはフォルダーが見つかりません。");
    case ENOTDIR:
      return QStringLiteral("途中のフォルダーが見つかりません（同じ名前のファイルがあります）。");
    case ENAMETOOLONG:
      return QStringLiteral("名前が長すぎます。");
    case EISDIR:
      return QStringLiteral("同じ名前のフォルダーがあります。");
    default:
      return QString::fromLocal8Bit(std::strerror(error));
  }
}

}  // namespace zephtal
