// Shift-JIS conversion over iconv "CP932": converts in one pass and, at each failure, notes the
// place, writes a stand-in and carries on after the failing character or byte.
#include "sjis.h"

#include <iconv.h>

#include <algorithm>
#include <cerrno>
#include <stdexcept>
#include <string>

namespace zephtal {
namespace {

// Characters that input methods and web pages produce in place of the code page 932 ones.
// They look the same to the user, so they are written with the code the user expects.
QString WithCp932LookAlikes(QString text) {
  static constexpr struct {
    char16_t from, to;
  } kLookAlikes[] = {
      {u'\u301C', u'\uFF5E'},  // WAVE DASH -> FULLWIDTH TILDE
      {u'\u2212', u'\uFF0D'},  // MINUS SIGN -> FULLWIDTH HYPHEN-MINUS
      {u'\u2016', u'\u2225'},  // DOUBLE VERTICAL LINE -> PARALLEL TO
      {u'\u00AC', u'\uFFE2'},  // NOT SIGN -> FULLWIDTH NOT SIGN
      {u'\u00A2', u'\uFFE0'},  // CENT SIGN -> FULLWIDTH CENT SIGN
      {u'\u00A3', u'\uFFE1'},  // POUND SIGN -> FULLWIDTH POUND SIGN
      {u'\u2014', u'\u2015'},  // EM DASH -> HORIZONTAL BAR
  };
  for (QChar& c : text) {
    for (const auto& pair : kLookAlikes) {
      if (c.unicode() == pair.from) c = QChar(pair.to);
    }
  }
  return text;
}

class Converter {
 public:
  Converter(const char* to, const char* from) : cd_(iconv_open(to, from)) {}
  ~Converter() {
    if (valid()) iconv_close(cd_);
  }
  Converter(const Converter&) = delete;
  Converter& operator=(const Converter&) = delete;
  bool valid() const { return cd_ != reinterpret_cast<iconv_t>(-1); }

  // Converts as far as it can; returns 0, or errno at the byte where it stopped.
  int Run(const char*& in, size_t& inLeft, std::string& out) {
    while (inLeft > 0) {
      const size_t before = out.size();
      out.resize(before + inLeft * 3 + 16);
      char* dst = &out[before];
      size_t dstLeft = out.size() - before;
      char* src = const_cast<char*>(in);
      const size_t rc = iconv(cd_, &src, &inLeft, &dst, &dstLeft);
      const int error = errno;
      in = src;
      out.resize(out.size() - dstLeft);
      if (rc != static_cast<size_t>(-1)) return 0;
      if (error != E2BIG) return error;
    }
    return 0;
  }

 private:
  iconv_t cd_;
};

int Utf8Length(unsigned char lead) {
  if (lead < 0x80) return 1;
  if (lead >= 0xF0) return 4;
  if (lead >= 0xE0) return 3;
  return 2;
}

char32_t Utf8CodePoint(const char* p) {
  const auto* u = reinterpret_cast<const unsigned char*>(p);
  switch (Utf8Length(u[0])) {
    case 1:
      return u[0];
    case 2:
      return ((u[0] & 0x1Fu) << 6) | (u[1] & 0x3Fu);
    case 3:
      return ((u[0] & 0x0Fu) << 12) | ((u[1] & 0x3Fu) << 6) | (u[2] & 0x3Fu);
    default:
      return ((u[0] & 0x07u) << 18) | ((u[1] & 0x3Fu) << 12) | ((u[2] & 0x3Fu) << 6) | (u[3] & 0x3Fu);
  }
}

// Walks UTF-8 text forward, keeping the line, column and UTF-16 index of where it stands, so that
// finding the places of many problems costs one pass over the text.
class Place {
 public:
  explicit Place(const std::string& utf8) : text_(utf8) {}

  void AdvanceTo(size_t byteOffset) {
    while (at_ < byteOffset && at_ < text_.size()) {
      const int length = Utf8Length(static_cast<unsigned char>(text_[at_]));
      utf16_ += length == 4 ? 2 : 1;
      if (text_[at_] == '\n') {
        ++line_;
        column_ = 1;
      } else {
        ++column_;
      }
      at_ += length;
    }
  }
  int line() const { return line_; }
  int column() const { return column_; }
  int utf16() const { return utf16_; }

 private:
  const std::string& text_;
  size_t at_ = 0;
  int line_ = 1;
  int column_ = 1;
  int utf16_ = 0;
};

SjisEncoded Encode(const QString& text, bool writeReferences) {
  SjisEncoded result;
  const QByteArray utf8Bytes = WithCp932LookAlikes(text).toUtf8();
  const std::string utf8(utf8Bytes.constData(), utf8Bytes.size());
  Converter converter("CP932", "UTF-8");
  if (!converter.valid()) throw std::runtime_error("iconv has no CP932 converter");

  std::string out;
  Place place(utf8);
  const char* in = utf8.data();
  size_t inLeft = utf8.size();
  while (converter.Run(in, inLeft, out) != 0 && inLeft > 0) {
    place.AdvanceTo(in - utf8.data());
    const char32_t character = Utf8CodePoint(in);
    result.problems.push_back({place.line(), place.column(), place.utf16(), character, false});
    out += writeReferences ? "&#" + std::to_string(character) + ";" : std::string("?");
    const size_t skip = std::min<size_t>(Utf8Length(static_cast<unsigned char>(*in)), inLeft);
    in += skip;
    inLeft -= skip;
  }
  result.bytes = QByteArray(out.data(), static_cast<int>(out.size()));
  return result;
}

}  // namespace

SjisEncoded EncodeSjis(const QString& text) { return Encode(text, false); }

SjisEncoded EncodeSjisWithReferences(const QString& text) { return Encode(text, true); }

SjisDecoded DecodeSjis(const QByteArray& bytes) {
  SjisDecoded result;
  Converter converter("UTF-8", "CP932");
  if (!converter.valid()) throw std::runtime_error("iconv has no CP932 converter");

  std::string out;
  Place place(out);
  const char* in = bytes.constData();
  size_t inLeft = static_cast<size_t>(bytes.size());
  int error;
  while ((error = converter.Run(in, inLeft, out)) != 0 && inLeft > 0) {
    place.AdvanceTo(out.size());
    const bool truncated = error == EINVAL;
    const auto byte = static_cast<unsigned char>(*in);
    result.problems.push_back(
        {place.line(), place.column(), static_cast<int>(in - bytes.constData()), byte, truncated});
    out += "\xEF\xBF\xBD";  // U+FFFD
    const size_t skip = truncated ? inLeft : 1;
    in += skip;
    inLeft -= skip;
  }
  result.text = QString::fromUtf8(out.data(), static_cast<qsizetype>(out.size()));
  return result;
}

QString DescribeProblem(const SjisProblem& problem, bool decoding) {
  const QString place = QStringLiteral("%1 行 %2 文字目").arg(problem.line).arg(problem.column);
  if (!decoding) {
    return QStringLiteral("%1の「%2」(U+%3)")
        .arg(place, QString::fromUcs4(&problem.character, 1),
             QString::number(problem.character, 16).toUpper().rightJustified(4, u'0'));
  }
  const QString byte = QString::number(problem.character, 16).toUpper().rightJustified(2, u'0');
  const int ordinal = problem.offset + 1;
  if (problem.truncated) {
    return QStringLiteral("%1 (%2 バイト目 0x%3) で文字が途切れています").arg(place).arg(ordinal).arg(byte);
  }
  return QStringLiteral("%1 (%2 バイト目) の 0x%3 は文字になりません").arg(place).arg(ordinal).arg(byte);
}

}  // namespace zephtal
