// Font family lists, tried in order by fontconfig; 12 px matches the forms' character height.
#include "fonts.h"

#include <QStringList>

namespace zephtal::ui {
namespace {

// Both fonts come from one helper, so they share a size in pixels, which does not vary with the
// screen's DPI as points would, and differ only in family list and style hint.
constexpr int kPixelSize = 12;

QFont FontOf(const QStringList& families, QFont::StyleHint hint) {
  QFont font;
  font.setFamilies(families);
  font.setPixelSize(kPixelSize);
  // The hint guides Qt's choice of a substitute when none of the listed families is installed.
  font.setStyleHint(hint);
  return font;
}

}  // namespace

QFont TextFont() {
  return FontOf(
      {QStringLiteral("ＭＳ ゴシック"), QStringLiteral("IPAGothic"), QStringLiteral("IPAゴシック"),
       QStringLiteral("Noto Sans Mono CJK JP"), QStringLiteral("VL Gothic"), QStringLiteral("monospace")},
      QFont::Monospace);
}

QFont FormFont() {
  return FontOf(
      {QStringLiteral("ＭＳ Ｐゴシック"), QStringLiteral("IPAPGothic"), QStringLiteral("IPAPゴシック"),
       QStringLiteral("IPAGothic"), QStringLiteral("Noto Sans CJK JP"), QStringLiteral("VL PGothic"),
       QStringLiteral("sans-serif")},
      QFont::SansSerif);
}

}  // namespace zephtal::ui
