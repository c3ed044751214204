// The benchmark's texts. The realistic document and its Markdown twin are built from the same
// sections (the same sentences, lists, links and pictures), so that the two converters get text of
// the same kind and size; only the markup differs.
#include "documents.h"

#include "../tests/engine/sjis.h"  // writes the Japanese texts in UTF-8

namespace bench {

namespace {

// Counted in bytes after encoding, so a Shift-JIS kanji takes two and each CR LF two; texts may
// reach this size but not pass it.
constexpr size_t kMaxInput = 102400;

const char* const kSentences[] = {
    "このたびは当店をご利用いただき、まことにありがとうございます。",
    "ご注文の品は、お支払いの確認後三日以内に発送いたします。",
    "商品の色や形は、お使いの画面によって実物と異なって見えることがあります。",
    "営業時間は平日の午前十時から午後六時まで、土日祝日はお休みです。",
    "返品をご希望の場合は、商品到着後七日以内にご連絡ください。",
    "新しい季節の商品を毎月十日に入荷しておりますので、どうぞお楽しみに。",
    "配送料は全国一律五百円、一万円以上のお買い上げで無料となります。",
    "ギフト包装とメッセージカードを無料で承っております。",
    "在庫の状況によっては、お届けまでにお時間をいただく場合がございます。",
    "ご不明な点がございましたら、お気軽にお問い合わせください。",
};
constexpr int kSentenceCount = sizeof kSentences / sizeof kSentences[0];

const char* const kTopics[] = {"ご注文について", "お支払い方法", "配送と送料", "返品と交換",
                               "会員登録",       "ポイント",     "ギフト",     "よくある質問"};

// Wraps round the list, so any n from 0 up is valid: with ten sentences, n = 12 gives index 2. A
// section asks for n to n + 9 and so uses each sentence once, then n + 1 again in its note.
std::string Sentence(int n) { return kSentences[n % kSentenceCount]; }
// The 8 is the length of kTopics written out; it has to change with the list.
std::string Topic(int n) { return kTopics[n % 8]; }
std::string Number(int n) { return std::to_string(n); }

// One section in the markup, UTF-8, lines ended by LF.
std::string MarkupSection(int n) {
  // The day stays within 1 to 28, a valid date in every month: n = 27 gives 28, n = 28 starts
  // again at 1.
  return "第" + Number(n) + "章　" + Topic(n) + "<C\n\n" + Sentence(n) + Sentence(n + 1) + "\n" +
         Sentence(n + 2) + Sentence(n + 3) + "\n\n" + "・" + Sentence(n + 4) + "\n・" + Sentence(n + 5) +
         "\n・" + Sentence(n + 6) + "\n\n1. " + Sentence(n + 7) + "\n2. " + Sentence(n + 8) + "\n3. " +
         Sentence(n + 9) + "\n\n詳しくは<案内ページ<http://www.example.co.jp/guide/ch" + Number(n) +
         ".htm>をご覧ください。\nお問い合わせは<電話<1:03-1234-5678>か<メール<info@example.co.jp>へ。\n" +
         "<photo" + Number(n) + ".jpg>\n 補足：" + Sentence(n + 1) + "\n-\n二〇二四年四月" +
         Number(n % 28 + 1) + "日<R\n\n";
}

std::string MarkdownSection(int n) {
  // The blank line before the picture keeps it a paragraph of its own; without it Markdown would
  // join it to the contact line above.
  return "## 第" + Number(n) + "章　" + Topic(n) + "\n\n" + Sentence(n) + Sentence(n + 1) + "\n" +
         Sentence(n + 2) + Sentence(n + 3) + "\n\n" + "- " + Sentence(n + 4) + "\n- " + Sentence(n + 5) +
         "\n- " + Sentence(n + 6) + "\n\n1. " + Sentence(n + 7) + "\n2. " + Sentence(n + 8) + "\n3. " +
         Sentence(n + 9) + "\n\n詳しくは[案内ページ](http://www.example.co.jp/guide/ch" + Number(n) +
         ".htm)をご覧ください。\nお問い合わせは[電話](tel:03-1234-5678)か[メール](mailto:info@example.co.jp)"
         "へ。\n\n" +
         "![](photo" + Number(n) + ".jpg)\n\n> 補足：" + Sentence(n + 1) + "\n\n---\n\n二〇二四年四月" +
         Number(n % 28 + 1) + "日\n\n";
}

// Both twins share these rows. The last one ends in LF, which puts the closing mark of either
// block on its own line.
const char kTableRows[] =
    "品名\t数量\t単価\t小計\n"
    "りんご\t3\t120\t360\n"
    "みかん\t10\t40\t400\n"
    "ぶどう\t1\t680\t680\n"
    "合計\t\t\t1440\n";

std::string MarkupPreBlock() { return std::string("<\n") + kTableRows + "<\n"; }
std::string MarkdownPreBlock() { return std::string("```\n") + kTableRows + "```\n\n"; }

std::string MarkupText(const std::string& utf8) {
  std::string out;
  // Comparing single bytes is enough: the second byte of a Shift-JIS character is 0x40 or higher,
  // so it can't be mistaken for LF.
  for (char c : Sjis(utf8)) out += c == '\n' ? std::string("\r\n") : std::string(1, c);
  return out;
}

// Changes nothing; it gives Sections an encode function of the same signature as MarkupText.
std::string MarkdownText(const std::string& utf8) { return utf8; }

// Both twins take their sections in the same order, the preformatted block after the third,
// until the next section would take the text past bytes.
std::string Sections(const std::string& head, const std::string& block, std::string (*section)(int),
                     std::string (*encode)(const std::string&), size_t bytes) {
  std::string text = encode(head);
  for (int n = 1;; ++n) {
    // Block and section are encoded together, so the size check below sees their final bytes and a
    // text ends only between whole sections.
    const std::string next = encode(section(n) + (n == 3 ? block : ""));
    if (text.size() + next.size() > bytes) return text;
    text += next;
  }
}

// Adds whole copies only, and piece must not be empty or the loop would never end. A head already
// longer than bytes comes back unchanged.
std::string Filled(const std::string& head, const std::string& piece, size_t bytes) {
  std::string text = head;
  while (text.size() + piece.size() <= bytes) text += piece;
  return text;
}

}  // namespace

std::string WorkedDocument() {
  // Goes straight to Sjis, since its line ends are already CR LF; MarkupText would turn each into
  // CR CR LF.
  return Sjis(
      "見本ページ\r\nThis is a paragraph\tof two lines,\r\nwhere 1 < 2 and  two spaces.\r\n\r\n・apple\r\n"
      "・orange\r\n1. One\r\n2. Two\r\nSigned<R\r\n-\r\n<\r\na  b\tc\r\n<\r\n<Phone<0123-45-6789>\r\n"
      "<pic.gif>");
}

std::string RealisticDocument() {
  return Sections("ご利用案内\n", MarkupPreBlock(), MarkupSection, MarkupText, kMaxInput);
}

std::string RealisticMarkdown(size_t markupBytes) {
  // Kana and kanji take three bytes in UTF-8 against two in Shift-JIS, so the same byte count
  // holds fewer sections here.
  return Sections("# ご利用案内\n\n", MarkdownPreBlock(), MarkdownSection, MarkdownText, markupBytes);
}

std::vector<WorstCase> WorstCases() {
  const std::string title = "t\r\n";
  std::string longLine = Sjis("長い一行\r\n");
  // Has no line end, so all the copies run on as one line after the short first one.
  const std::string sentence = Sjis(Sentence(0) + "  <pic.gif> ");
  while (longLine.size() + sentence.size() <= kMaxInput) longLine += sentence;
  // Filled stops short of the limit when the piece doesn't divide it: 3 title bytes and 3,011 tag
  // lines of 34 make 102,377.
  return {
      {"only tags", Filled(title, "<a.gif><b<c.htm><d.jpg><e<f.htm>\r\n", kMaxInput)},
      {"only spaces", std::string(kMaxInput, ' ')},
      {"only tabs", std::string(kMaxInput, '\t')},
      {"only tabs at width 16", std::string(kMaxInput, '\t'), 16},
      {"only <", std::string(kMaxInput, '<')},
      {"10,242 short lines", Filled("", "abcdefg\r\n", 10242 * 9)},
      {"one very long line", longLine},
  };
}

}  // namespace bench
