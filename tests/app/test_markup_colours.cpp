// The markup's colours in the editor: each class of line and each picture and link coloured as the
// engine reads them, a line recoloured when the next line changes its class, only the lines that
// changed recoloured in a long text, readable colours on light and dark palettes, and the item in
// the 表示 menu that turns them off.
#include <QtTest>

#include <QTextBlock>
#include <QTextLayout>

#include "form_fixture.h"
#include "markup_highlighter.h"

using formtest::Type;

namespace {

// A character's colour as one letter: t title, m marker, s shade, r rule, b block marker,
// a alignment, p picture, l link, i idle, o any other, "." the text's own.
QChar ColourAt(const QTextBlock& block, int position, const MarkupColours& colours) {
  for (const QTextLayout::FormatRange& range : block.layout()->formats()) {
    if (position < range.start || position >= range.start + range.length) continue;
    const QTextCharFormat& format = range.format;
    if (!format.hasProperty(QTextFormat::ForegroundBrush)) return format.background().style() ? u's' : u'.';
    const QColor colour = format.foreground().color();
    if (colour == colours.title && format.fontWeight() == QFont::Bold) return u't';
    const QPair<QColor, QChar> named[] = {{colours.marker, u'm'},  {colours.rule, u'r'},
                                          {colours.block, u'b'},   {colours.align, u'a'},
                                          {colours.picture, u'p'}, {colours.link, u'l'}};
    for (const auto& [known, letter] : named) {
      if (colour == known) return letter;
    }
    return colour == colours.idle ? u'i' : u'o';
  }
  return u'.';
}

QString LineColours(const QTextBlock& block, const MarkupColours& colours) {
  QString letters;
  for (int i = 0; i < block.text().size(); ++i) letters += ColourAt(block, i, colours);
  return letters;
}

// Whether a shade runs across the line's whole width: a preformatted block's.
bool Shaded(const zephtal::ui::TextControl& text, int line) {
  const QTextBlock block = text.document()->findBlockByNumber(line);
  for (const QTextEdit::ExtraSelection& shade : text.extraSelections()) {
    if (shade.format.boolProperty(QTextFormat::FullWidthSelection) &&
        shade.cursor.selectionStart() <= block.position() &&
        shade.cursor.selectionEnd() >= block.position() + block.length() - 1)
      return true;
  }
  return false;
}

QPalette Palette(const QColor& base, const QColor& text) {
  QPalette palette;
  palette.setColor(QPalette::Base, base);
  palette.setColor(QPalette::Text, text);
  return palette;
}

}  // namespace

class TestMarkupColours : public QObject, formtest::FormFixture<> {
  Q_OBJECT

 private slots:
  void init() { StartForm(); }
  void cleanup() { EndForm(); }

 private:
  QString Colours(int line) const {
    QCoreApplication::processEvents();  // Qt colours a whole new text a moment after it is set
    return LineColours(Text().document()->findBlockByNumber(line), ColoursFor(Text().palette()));
  }

 private slots:
  // One row per class, and the pictures and links within a line, all in one text.
  void eachClassHasItsColours() {
    const struct {
      QString line;
      QString colours;
      bool shaded;
    } rows[] = {
        {QStringLiteral("題名の行"), QStringLiteral("tttt"), false},
        {QStringLiteral("・りんご"), QStringLiteral("m..."), false},
        {QStringLiteral("･みかん"), QStringLiteral("m..."), false},
        {QStringLiteral("1. 一つ"), QStringLiteral("mm..."), false},
        {QStringLiteral("2. 二つ"), QStringLiteral("mm..."), false},
        {QStringLiteral(" 字下げ"), QStringLiteral("s..."), false},
        {QStringLiteral("－"), QStringLiteral("r"), false},
        {QStringLiteral("<"), QStringLiteral("b"), true},
        {QStringLiteral("a <b.gif>"), QStringLiteral("........."), true},  // a tag in a block is text
        {QString(), QString(), true},
        {QStringLiteral("<"), QStringLiteral("b"), true},
        {QStringLiteral("右<R"), QStringLiteral(".aa"), false},
        {QStringLiteral("中<C"), QStringLiteral(".aa"), false},
        {QStringLiteral("図 <a.gif> と"), QStringLiteral("..ppppppp.."), false},
        {QStringLiteral("<案内<http://e.jp/>へ"), QStringLiteral("lllllllllllllllll."), false},
        {QStringLiteral("<メモ> <a.txt>"), QStringLiteral("............"), false},  // no picture's name
        {QStringLiteral("<<a.gif<b.htm>"), QStringLiteral(".lllllllllllll"), false},
        {QStringLiteral("本文"), QStringLiteral(".."), false},
        {QString(), QString(), false},
        {QStringLiteral("<"), QStringLiteral("i"), false},  // opens no block: the page shows an empty line
    };
    QStringList lines;
    for (const auto& row : rows) lines << row.line;
    Text().SetText(lines.join(u'\n'));
    for (int k = 0; k < static_cast<int>(std::size(rows)); ++k) {
      const QString what = QStringLiteral("line %1 \"%2\"").arg(k).arg(rows[k].line);
      QVERIFY2(Colours(k) == rows[k].colours, qPrintable(what + ": " + Colours(k)));
      QVERIFY2(Shaded(Text(), k) == rows[k].shaded, qPrintable(what));
    }
  }

  // "1." alone is no list; the "2." typed under it makes it one, and taking it away again undoes
  // that. The line above the one typed is coloured again at once.
  void aLineIsRecolouredWhenTheNextLineChangesItsClass() {
    Text().SetText(QStringLiteral("題\n1. 一つ"));
    QCOMPARE(Colours(1), QStringLiteral("....."));
    Text().moveCursor(QTextCursor::End);
    Type(Text(), QStringLiteral("\n2. 二つ"));
    QCOMPARE(Colours(1), QStringLiteral("mm..."));
    QCOMPARE(Colours(2), QStringLiteral("mm..."));
    Text().Undo();
    QCOMPARE(Colours(1), QStringLiteral("....."));

    // A "<" typed below opens a block of the lines between.
    Text().SetText(QStringLiteral("題\n<\n・中\n本文"));
    QCOMPARE(Colours(1), QStringLiteral("i"));
    QCOMPARE(Colours(2), QStringLiteral("m."));
    Text().moveCursor(QTextCursor::End);
    Type(Text(), QStringLiteral("\n<"));
    QCOMPARE(Colours(1), QStringLiteral("b"));
    QCOMPARE(Colours(2), QStringLiteral(".."));
    QVERIFY(Shaded(Text(), 2) && Shaded(Text(), 3) && !Shaded(Text(), 0));
  }

  // Typing in a long text colours the line typed in and the lines whose class it changed, not all.
  void typingRecoloursOnlyTheLinesThatChanged() {
    QString text = QStringLiteral("題\n");
    for (int k = 1; k < 3000; ++k)
      text += k % 7 == 0 ? QStringLiteral("・項目\n") : QStringLiteral("本文です。\n");
    Text().SetText(text + QStringLiteral("1. 一つ"));
    QCoreApplication::processEvents();
    Text().setTextCursor(QTextCursor(Text().document()->findBlockByNumber(1500)));
    int before = form_->Highlighter1->LinesColoured();
    Type(Text(), QStringLiteral("追加"));
    QVERIFY2(form_->Highlighter1->LinesColoured() - before <= 2,
             qPrintable(QString::number(form_->Highlighter1->LinesColoured() - before)));

    Text().moveCursor(QTextCursor::End);
    before = form_->Highlighter1->LinesColoured();
    Type(Text(), QStringLiteral("\n2. 二つ"));  // the line typed, the new line, and "1." above
    QVERIFY2(form_->Highlighter1->LinesColoured() - before <= 4,
             qPrintable(QString::number(form_->Highlighter1->LinesColoured() - before)));
    QCOMPARE(Colours(3000), QStringLiteral("mm..."));
  }

  void coloursReadOnLightAndDarkPalettes_data() {
    QTest::addColumn<QPalette>("palette");
    QTest::newRow("light") << Palette(Qt::white, Qt::black);
    QTest::newRow("dark") << Palette(QColor(0x1e, 0x1e, 0x1e), QColor(0xe0, 0xe0, 0xe0));
    QTest::newRow("sepia") << Palette(QColor(0xf4, 0xec, 0xd8), QColor(0x40, 0x30, 0x20));
  }
  void coloursReadOnLightAndDarkPalettes() {
    QFETCH(QPalette, palette);
    const MarkupColours colours = ColoursFor(palette);
    const QColor base = palette.color(QPalette::Base);
    for (const QColor& ink : {colours.title, colours.marker, colours.rule, colours.block, colours.align,
                              colours.picture, colours.link, colours.idle}) {
      QVERIFY2(ContrastRatio(ink, base) >= 4.5, qPrintable(ink.name()));
    }
    QVERIFY(colours.blockShade != base);
    QVERIFY(ContrastRatio(palette.color(QPalette::Text), colours.blockShade) >= 4.5);
    QVERIFY(colours.picture != colours.link && colours.marker != colours.title);

    Text().setPalette(palette);  // a theme changed while the program runs
    Text().SetText(QStringLiteral("題\n・a"));
    QCOMPARE(Colours(1).left(1), QStringLiteral("m"));
  }

  // Off, the text shows in its own colours and nothing of it changes; on again, the colours return.
  void theViewMenuTurnsColouringOff() {
    Text().SetText(QStringLiteral("題\n・a\n<\nx\n<"));
    QCOMPARE(Colours(1), QStringLiteral("m."));
    const QString before = Text().Text();
    form_->ViewColour->trigger();
    QVERIFY(!form_->ViewColour->isChecked());
    QCOMPARE(Colours(0), QStringLiteral("."));
    QCOMPARE(Colours(1), QStringLiteral(".."));
    QVERIFY(Text().extraSelections().isEmpty());
    form_->ViewColour->trigger();
    QVERIFY(form_->ViewColour->isChecked());
    QCOMPARE(Colours(1), QStringLiteral("m."));
    QVERIFY(Shaded(Text(), 3));
    QCOMPARE(Text().Text(), before);
    QVERIFY(!Text().Modified());
    QVERIFY(!Text().CanUndo());
  }
};

QTEST_MAIN(TestMarkupColours)
#include "test_markup_colours.moc"
