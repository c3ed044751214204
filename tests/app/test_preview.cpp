// The preview of the result window: the page's lists, links, alignment and pictures as rich text,
// pictures found from the document's folder or drawn as placeholders, the source tab first after
// every conversion with the preview built only on demand, and link clicks that never navigate.
#include <QtTest>

#include <sys/stat.h>

#include <QPushButton>
#include <QTabBar>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextList>

#include "forms.h"
#include "html_page.h"
#include "page_preview.h"
#include "scripted_dialogs.h"

using zephtal::ConversionInput;

namespace {

// A 1 x 1 GIF: Qt reads GIF but cannot write it.
const QByteArray kGif = QByteArray::fromHex(
    "47494638396101000100800000ffffff00000021f90401000000002c00000000010001000002024401003b");

// Each call uses an engine of its own, so no state passes from one page to the next. The temporary
// made from the text lives until the ConvertText statement ends, which covers the call. The result
// is copied by its length into the byte array, because the engine and its buffer are gone once
// this returns.
QByteArray PageOf(const QString& text) {
  auto engine = std::make_unique<zephtal::Engine>();
  engine->ConvertText(ConversionInput(text).constData());
  return QByteArray(engine->Result(), engine->ResultLength());
}

// The folders above the file are made first, so a path such as "doc/pic.gif" works in an empty
// temporary folder. A failed open or a short write gives false, which callers turn into a test
// failure with QVERIFY.
bool WriteFile(const QString& path, const QByteArray& bytes) {
  QDir().mkpath(QFileInfo(path).absolutePath());
  QFile file(path);
  return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// The format is named outright, so the file's suffix does not choose the encoding. JPEG is lossy,
// so the tests tell these pictures apart by size and not by pixels.
bool WriteJpeg(const QString& path, QSize size) {
  QDir().mkpath(QFileInfo(path).absolutePath());
  QImage picture(size, QImage::Format_RGB32);
  picture.fill(Qt::red);
  return picture.save(path, "JPG");
}

// The first match wins, so a test must search for text that occurs in one block only. With no
// match the block is invalid; its textList() is then null and the caller's check fails instead of
// crashing.
QTextBlock BlockWith(const QTextDocument& document, const QString& text) {
  for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
    if (block.text().contains(text)) return block;
  }
  return {};
}

// Qt adds AlignAbsolute to an HTML "right": the side does not swap in a right-to-left text.
Qt::Alignment Horizontal(const QTextBlock& block) {
  // AlignHorizontal_Mask itself contains AlignAbsolute, so masking alone would leave that bit set:
  // right comes as 0x12, and clearing 0x10 leaves 0x2, which is AlignRight.
  return block.blockFormat().alignment() & Qt::AlignHorizontal_Mask & ~Qt::AlignAbsolute;
}

// Every fragment of the document, in order.
QList<QTextFragment> Fragments(const QTextDocument& document) {
  QList<QTextFragment> fragments;
  for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
    // A fragment is a run of characters sharing one format, so a link or a picture comes out apart
    // from the plain text around it.
    for (auto it = block.begin(); !it.atEnd(); ++it) fragments << it.fragment();
  }
  return fragments;
}

QStringList ImageNames(const QTextDocument& document) {
  QStringList names;
  for (const QTextFragment& fragment : Fragments(document)) {
    // The name is the picture's source as the document stores it, and the same string serves
    // PictureShown as the key to look the picture up.
    if (fragment.charFormat().isImageFormat()) names << fragment.charFormat().toImageFormat().name();
  }
  return names;
}

// As a placeholder is made; the screen's form of a picture may be another.
QImage PictureShown(const PagePreview& preview, const QString& name) {
  // Asking the document for the resource goes the way its layout does, so this gives what the page
  // would draw. Two QImages with equal pixels but different formats compare unequal, hence the
  // conversion before any comparison with a placeholder. A null picture stays null and has size 0
  // x 0.
  return preview.document()
      ->resource(QTextDocument::ImageResource, QUrl(name))
      .value<QImage>()
      .convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

// Tab 0 is the source and tab 1 the preview. Tests call this after each SetPage, since the preview
// has no content until its tab is chosen.
void ChoosePreview(TForm3& form) { form.TabControl1->setCurrentIndex(1); }

}  // namespace

// Pages come from the real engine, so these tests cover the markup's conversion and its display
// together. Most give a TForm3 a page directly and then choose the preview; those that need the
// main form click its conversion instead and look at the result from a callback while the modal
// window is open.
class TestPreview : public QObject {
  Q_OBJECT

 private slots:
  void pageElementsAreRendered() {
    QTemporaryDir dir;
    // Only pic.gif is written; missing.gif stays absent, so one page shows both a real picture and
    // a placeholder.
    QVERIFY(WriteFile(dir.filePath("pic.gif"), kGif));
    const QString text = QStringLiteral(
        "見本\n"
        "・りんご\n"
        "・みかん\n"
        "1. 一つ目\n"
        "2. 二つ目\n"
        "右寄せの行<R\n"
        "中央の行<C\n"
        "詳しくは<案内<http://example.com/guide.htm>へ\n"
        "<pic.gif> と <missing.gif>\n");
    TForm3 form;
    // memo.txt is not created: its path only tells the form in which folder to look for pictures.
    form.SetPage(PageOf(text), false, dir.filePath("memo.txt"));
    ChoosePreview(form);
    const QTextDocument& page = *form.Preview->document();

    const QTextBlock bullet = BlockWith(page, QStringLiteral("みかん"));
    QVERIFY(bullet.textList());
    QCOMPARE(bullet.textList()->format().style(), QTextListFormat::ListDisc);
    // Two and not four: the numbered items that follow directly must not join the bulleted list.
    QCOMPARE(bullet.textList()->count(), 2);
    const QTextBlock numbered = BlockWith(page, QStringLiteral("二つ目"));
    QVERIFY(numbered.textList());
    QCOMPARE(numbered.textList()->format().style(), QTextListFormat::ListDecimal);
    // itemNumber counts from 0, so the second item gives 1.
    QCOMPARE(numbered.textList()->itemNumber(numbered), 1);

    QCOMPARE(Horizontal(BlockWith(page, QStringLiteral("右寄せの行"))), Qt::AlignRight);
    QCOMPARE(Horizontal(BlockWith(page, QStringLiteral("中央の行"))), Qt::AlignHCenter);

    QStringList anchors;
    for (const QTextFragment& fragment : Fragments(page)) {
      if (fragment.charFormat().isAnchor())
        anchors << fragment.text() + "|" + fragment.charFormat().anchorHref();
    }
    // Comparing the whole list also shows that the text before and after the link stayed outside
    // it and that no other line became a link.
    QCOMPARE(anchors, QStringList{QStringLiteral("案内|http://example.com/guide.htm")});

    QCOMPARE(ImageNames(page), QStringList({"pic.gif", "missing.gif"}));
    page.documentLayout()->documentSize();  // lays the page out, which loads its pictures
    QCOMPARE(PictureShown(*form.Preview, "pic.gif").size(), QSize(1, 1));
    QCOMPARE(PictureShown(*form.Preview, "missing.gif"),
             PicturePlaceholder("missing.gif", form.Preview->font()));
    QVERIFY(!page.toPlainText().contains(u'<'));  // no markup leaks into the text
    QVERIFY(page.toPlainText().contains(QStringLiteral("詳しくは案内へ")));
  }

  // Laid out as a browser shows the page: a picture after a preformatted block on a line of its
  // own, and no empty line after a paragraph that ends in a line break, before a later block too.
  void preformattedBlocksAndPicturesAsABrowserShowsThem() {
    const QString text = QStringLiteral(
        "題\n"
        "本文一\n"
        "<\n"
        "  整形済み\n"
        "<\n"
        "<a.gif>\n"
        "本文二\n"
        "<\n"
        "二つ目 <b.gif>\n"  // a tag in a preformatted block is text
        "<\n"
        "最後\n");
    TForm3 form;
    form.SetPage(PageOf(text), false, QStringLiteral("memo.txt"));
    ChoosePreview(form);
    QStringList blocks;  // "PRE:" for a preformatted block; the picture as [IMG]
    const QTextDocument& page = *form.Preview->document();
    for (QTextBlock block = page.begin(); block.isValid(); block = block.next()) {
      QString shown = block.text();
      shown.replace(QChar::ObjectReplacementCharacter, QStringLiteral("[IMG]"));
      // Qt stores a line break within a block as U+2028; showing it as "|" tells it from the start
      // of a new block.
      shown.replace(QChar::LineSeparator, u'|');
      blocks << (block.blockFormat().nonBreakableLines() ? "PRE:" : "") + shown;
    }
    // The first line of the text is the page's title and so makes no block. The picture shares a
    // paragraph with the line after it, parted by a break. The last block ends in a space; a "|"
    // there would mean an empty line below the text.
    QCOMPARE(blocks,
             QStringList({"本文一", "PRE:  整形済み", "[IMG]|本文二", "PRE:二つ目 <b.gif>", "最後 "}));
  }

  // Where the picture is found, relative to a document in dir/doc/; "{dir}" stands for dir.
  void pictureSources_data() {
    QTest::addColumn<QString>("source");   // as the IMG element names it
    QTest::addColumn<QString>("file");     // what the test puts in dir, empty for nothing
    QTest::addColumn<QString>("content");  // "gif", "jpeg", "text", "folder" or "fifo"
    QTest::addColumn<QSize>("shown");      // the picture's size; empty for the placeholder
    QTest::newRow("beside the document") << "pic.gif"
                                         << "doc/pic.gif"
                                         << "gif" << QSize(1, 1);
    QTest::newRow("JPEG in a subfolder") << "img/photo.jpg"
                                         << "doc/img/photo.jpg"
                                         << "jpeg" << QSize(7, 5);
    QTest::newRow("upper-case suffix") << "PIC.JPEG"
                                       << "doc/PIC.JPEG"
                                       << "jpeg" << QSize(7, 5);
    QTest::newRow("name with spaces") << "my pic.gif"
                                      << "doc/my pic.gif"
                                      << "gif" << QSize(1, 1);
    QTest::newRow("folder above") << "../up.gif"
                                  << "up.gif"
                                  << "gif" << QSize(1, 1);
    // The temporary folder exists only once the test runs, so the row holds "{dir}" and
    // pictureSources puts the path in.
    QTest::newRow("absolute path") << "{dir}/abs.gif"
                                   << "abs.gif"
                                   << "gif" << QSize(1, 1);
    QTest::newRow("file URL") << "file://{dir}/abs.gif"
                              << "abs.gif"
                              << "gif" << QSize(1, 1);
    QTest::newRow("missing") << "none.gif"
                             << ""
                             << "" << QSize();
    QTest::newRow("not a picture") << "text.gif"
                                   << "doc/text.gif"
                                   << "text" << QSize();
    QTest::newRow("a folder") << "folder.gif"
                              << "doc/folder.gif"
                              << "folder" << QSize();
    // Opening a pipe for reading waits until something opens it for writing, and nothing here
    // does. A preview that opened it would hang the test, not just fail it.
    QTest::newRow("a pipe, which would never end") << "pipe.gif"
                                                   << "doc/pipe.gif"
                                                   << "fifo" << QSize();
    QTest::newRow("web address, never fetched") << "http://127.0.0.1:9/pic.gif"
                                                << ""
                                                << "" << QSize();
    QTest::newRow("file URL naming a host") << "file://server/pic.gif"
                                            << ""
                                            << "" << QSize();
  }
  void pictureSources() {
    QFETCH(QString, source);
    QFETCH(QString, file);
    QFETCH(QString, content);
    QFETCH(QSize, shown);
    QTemporaryDir dir;
    // QFETCH gives the test its own copy of the value, so changing it here leaves the row as it
    // was.
    source.replace("{dir}", dir.path());
    // Rows without a file have no content either, so none of the branches below uses the path
    // then.
    const QString path = dir.filePath(file);
    if (content == "gif") QVERIFY(WriteFile(path, kGif));
    if (content == "jpeg") QVERIFY(WriteJpeg(path, QSize(7, 5)));
    if (content == "text") QVERIFY(WriteFile(path, "not a picture"));
    if (content == "folder") QVERIFY(QDir().mkpath(path));
    // mkfifo does not make missing folders, as WriteFile and WriteJpeg do, so "doc" has to be made
    // before it.
    if (content == "fifo")
      QVERIFY(QDir().mkpath(dir.filePath("doc")) && mkfifo(QFile::encodeName(path), 0600) == 0);

    TForm3 form;
    // The document lies in doc/, one level below the temporary folder, so "../up.gif" leads to
    // up.gif in the temporary folder itself.
    form.SetPage(PageOf("題\n<" + source + ">"), false, dir.filePath("doc/memo.txt"));
    ChoosePreview(form);
    // The document must keep the source exactly as written, spaces and "../" included, whether or
    // not the picture is found; the lookup below relies on that name.
    QCOMPARE(ImageNames(*form.Preview->document()), QStringList{source});
    const QImage picture = PictureShown(*form.Preview, source);
    // A default QSize is -1 x -1 and so not valid, which marks the rows that expect a placeholder.
    if (shown.isValid()) {
      QCOMPARE(picture.size(), shown);
    } else {
      // The placeholder is made from the source and a font, so the expected one needs the
      // preview's own font to match pixel by pixel.
      QCOMPARE(picture, PicturePlaceholder(source, form.Preview->font()));
    }
  }

  void pictureFolderOfTheDocument_data() {
    QTest::addColumn<QString>("document");
    QTest::addColumn<QString>("folder");
    QTest::newRow("saved document") << "/home/u/memo.txt"
                                    << "/home/u";
    QTest::newRow("never saved: current folder") << "NewFile.txt" << QDir::currentPath();
    QTest::newRow("no name: current folder") << "" << QDir::currentPath();
  }
  void pictureFolderOfTheDocument() {
    QFETCH(QString, document);
    QFETCH(QString, folder);
    QCOMPARE(PictureFolder(document), folder);
  }

  void neverSavedDocumentFindsPicturesInTheCurrentFolder() {
    QTemporaryDir dir;
    QVERIFY(WriteFile(dir.filePath("pic.gif"), kGif));
    // The current folder belongs to the whole process, so it is kept here to be put back before
    // the test ends.
    const QString before = QDir::currentPath();
    QVERIFY(QDir::setCurrent(dir.path()));
    Forms forms = CreateForms();
    forms.Form1->SaveDialog1.FileName = QStringLiteral("NewFile.txt");
    forms.Form1->RichEdit1->SetText(QStringLiteral("題\n<pic.gif>"));
    ScriptedDialogs dialogs;
    QSize shown;
    // The callback is set up before the click because ToHtmlClick does not return while the result
    // window is open. The picture's size is taken inside it and checked after the window has
    // closed.
    dialogs.CloseModal(QDialog::Rejected, [&](QDialog&) {
      ChoosePreview(*forms.Form3);
      shown = PictureShown(*forms.Form3->Preview, "pic.gif").size();
    });
    forms.Form1->ToHtmlClick();
    // This comes before the comparison: a failing QCOMPARE returns at once and would leave later
    // tests in a temporary folder that has been deleted.
    QDir::setCurrent(before);
    QCOMPARE(shown, QSize(1, 1));
  }

  // A picture that appears or changes between two conversions shows as it is now.
  void eachConversionLoadsPicturesAfresh() {
    QTemporaryDir dir;
    TForm3 form;
    // The same page is set three times, so only the file on disk differs: absent, then 7 x 5, then
    // 3 x 9. A preview that kept its pictures because the page was unchanged would fail here.
    const QByteArray page = PageOf("題\n<photo.jpg>");
    form.SetPage(page, false, dir.filePath("memo.txt"));
    ChoosePreview(form);
    QCOMPARE(PictureShown(*form.Preview, "photo.jpg"), PicturePlaceholder("photo.jpg", form.Preview->font()));
    QVERIFY(WriteJpeg(dir.filePath("photo.jpg"), QSize(7, 5)));
    form.SetPage(page, false, dir.filePath("memo.txt"));
    ChoosePreview(form);
    QCOMPARE(PictureShown(*form.Preview, "photo.jpg").size(), QSize(7, 5));
    QVERIFY(WriteJpeg(dir.filePath("photo.jpg"), QSize(3, 9)));
    form.SetPage(page, false, dir.filePath("memo.txt"));
    ChoosePreview(form);
    QCOMPARE(PictureShown(*form.Preview, "photo.jpg").size(), QSize(3, 9));
  }

  void sourceTabFirstAndPreviewBuiltOnDemand() {
    Forms forms = CreateForms();
    TForm3& form3 = *forms.Form3;
    QCOMPARE(form3.TabControl1->count(), 2);
    QCOMPARE(form3.TabControl1->tabText(0), QStringLiteral("ソース"));
    QCOMPARE(form3.TabControl1->tabText(1), QStringLiteral("プレビュー"));
    ScriptedDialogs dialogs;
    // Each default is the opposite of what the checks below expect, so a value that was not
    // recorded fails its check.
    struct Seen {
      int tab = -1;
      bool sourceShown = false, previewShown = true, previewEmpty = false;
      QString previewAfterChoosing;
      bool sourceShownAfterChoosing = true;
    };
    QVector<Seen> seen;
    // This only records, and the checks wait until both windows have closed, since a failing check
    // in a lambda would leave the lambda and not the test. What the window showed on opening is
    // read before ChoosePreview changes it.
    const auto look = [&](QDialog&) {
      Seen now;
      now.tab = form3.TabControl1->currentIndex();
      now.sourceShown = form3.RichEdit1->isVisible();
      now.previewShown = form3.Preview->isVisible();
      now.previewEmpty = form3.Preview->document()->isEmpty();
      ChoosePreview(form3);
      now.previewAfterChoosing = form3.Preview->isVisible() ? form3.Preview->toPlainText() : QString();
      now.sourceShownAfterChoosing = form3.RichEdit1->isVisible();
      seen << now;
    };
    // One callback for each of the two conversions, both queued before the first click.
    dialogs.CloseModal(QDialog::Rejected, look);
    dialogs.CloseModal(QDialog::Rejected, look);
    forms.Form1->RichEdit1->SetText(QStringLiteral("題\n一回目"));
    forms.Form1->ToHtmlClick();
    forms.Form1->RichEdit1->SetText(QStringLiteral("題\n二回目"));
    forms.Form1->ToHtmlClick();

    // Checked first, since the loop below reads both entries.
    QCOMPARE(seen.size(), 2);
    const QStringList bodies = {QStringLiteral("一回目"), QStringLiteral("二回目")};
    // The second round matters most: the first left the preview chosen and filled, so tab 0 and an
    // empty preview now show that the new conversion reset both.
    for (int i = 0; i < 2; ++i) {
      QCOMPARE(seen[i].tab, 0);
      QVERIFY(seen[i].sourceShown);
      QVERIFY(!seen[i].previewShown);
      QVERIFY(seen[i].previewEmpty);  // nothing built before the tab is chosen
      // The page's last block can end in a space, so the text is trimmed before it is compared.
      QCOMPARE(seen[i].previewAfterChoosing.trimmed(), bodies[i]);
      QVERIFY(!seen[i].sourceShownAfterChoosing);
    }
    QVERIFY(dialogs.Mismatches().isEmpty());
  }

  // The layout of the source view is the one without tabs; the preview takes the same place.
  void previewTakesTheSourcesPlace() {
    TForm3 form;
    form.SetPage(PageOf("題\n本文"), false, QString());
    form.show();
    // The geometry is read only once the window is on screen, when its layout has been applied.
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    const QRect source = form.RichEdit1->geometry();
    // Geometry is relative to the parent widget, so the check against the panel's height below
    // means something only if the tabs are placed directly in Panel2.
    QCOMPARE(form.TabControl1->parentWidget(), form.Panel2);
    QVERIFY(form.TabControl1->geometry().left() >= form.Button2->geometry().right());
    QVERIFY(form.TabControl1->geometry().bottom() < form.Panel2->height());
    ChoosePreview(form);
    // The source's rectangle was taken while its tab was showing, so equality means that switching
    // tabs moves nothing.
    QCOMPARE(form.Preview->geometry(), source);
    form.TabControl1->setCurrentIndex(0);
    QVERIFY(form.RichEdit1->isVisible());
    QVERIFY(!form.Preview->isVisible());
  }

  void linkClicks_data() {
    QTest::addColumn<QString>("target");  // as typed in the link markup
    QTest::addColumn<QString>("opened");  // what reaches the desktop, empty for nothing
    QTest::newRow("web page") << "http://example.com/a.htm"
                              << "http://example.com/a.htm";
    QTest::newRow("secure web page") << "https://example.com/"
                                     << "https://example.com/";
    // The markup holds a bare address; the "mailto:" in front of it is added on the way to the
    // opener.
    QTest::newRow("mail") << "info@example.co.jp"
                          << "mailto:info@example.co.jp";
    // An empty second column still expects a link that can be clicked; only the opening is left
    // out.
    QTest::newRow("telephone") << "03-1234-5678"
                               << "";
    QTest::newRow("relative page") << "index.htm"
                                   << "";
    QTest::newRow("local file") << "file:///etc/hosts.txt"
                                << "";
  }
  void linkClicks() {
    QFETCH(QString, target);
    QFETCH(QString, opened);
    TForm3 form;
    form.SetPage(PageOf("題\n<ここを押す<" + target + ">"), false, QString());
    QStringList openedLinks;
    // The opener records each address in place of the desktop, so no browser or mail program
    // starts. It has to be set before the click.
    form.Preview->SetLinkOpener([&](const QUrl& link) { openedLinks << link.toString(); });
    form.show();
    ChoosePreview(form);
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    // Taken once the preview is built and before the click, to show afterwards that the page
    // itself did not change.
    const QString before = form.Preview->toHtml();
    QSignalSpy clicked(form.Preview, &QTextBrowser::anchorClicked);

    QTextCursor link(form.Preview->document());
    // The line begins with the link, so two characters past the block's start is inside it,
    // between "ここ" and "を".
    link.setPosition(BlockWith(*form.Preview->document(), QStringLiteral("ここを押す")).position() + 2);
    QVERIFY(link.charFormat().isAnchor());
    // cursorRect gives the thin caret at the left edge of "を" in viewport coordinates; 2 pixels
    // further right the click lands on the character itself.
    QTest::mouseClick(form.Preview->viewport(), Qt::LeftButton, {},
                      form.Preview->cursorRect(link).center() + QPoint(2, 0));

    QCOMPARE(clicked.size(), 1);  // the click did reach the link
    QCOMPARE(openedLinks, opened.isEmpty() ? QStringList() : QStringList{opened});
    // Following a link in a QTextBrowser sets its source and adds to its history, so an empty
    // source and no way back show that it stayed on the page.
    QVERIFY(form.Preview->source().isEmpty());
    QVERIFY(!form.Preview->isBackwardAvailable());
    QCOMPARE(form.Preview->toHtml(), before);
    QVERIFY(form.Preview->isVisible());
  }
};

// The macro's main makes the application object that widgets and pixmaps need. The .moc file is
// included below because the Q_OBJECT class is defined in this .cpp and not in a header.
QTEST_MAIN(TestPreview)
#include "test_preview.moc"
