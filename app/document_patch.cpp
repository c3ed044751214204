// Comparing two documents block by block, and rebuilding the run of blocks where they part. Lists
// are rebuilt whole, so that no list ends up half of one document and half of the other.
#include "document_patch.h"

#include <QHash>
#include <QSet>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextList>
#include <algorithm>

namespace {

// A format without the index that ties it to an object of its own document: a list, or the
// frame Qt's import gives each picture, which changes nothing for a picture in the text's flow.
template <class Format>
Format OwnFormat(Format format) {
  format.clearProperty(QTextFormat::ObjectIndex);
  return format;
}

// Qt compares formats property by property in the order they were set; two documents may have set
// them in another order.
bool SameFormat(const QTextFormat& a, const QTextFormat& b) {
  return a == b || a.properties() == b.properties();
}

// The same text in runs of the same character format; the two may be cut into fragments
// differently.
bool SameCharacters(const QTextBlock& a, const QTextBlock& b) {
  if (a.length() != b.length() || a.text() != b.text()) return false;
  QTextBlock::iterator nextA = a.begin(), nextB = b.begin();
  int restA = 0, restB = 0;
  QTextCharFormat formatA, formatB;
  for (;;) {
    if (restA == 0) {
      if (nextA.atEnd()) return restB == 0 && nextB.atEnd();
      formatA = nextA.fragment().charFormat();
      restA = nextA.fragment().length();
      ++nextA;
    }
    if (restB == 0) {
      if (nextB.atEnd()) return false;
      formatB = nextB.fragment().charFormat();
      restB = nextB.fragment().length();
      ++nextB;
    }
    if (!SameFormat(OwnFormat(formatA), OwnFormat(formatB))) return false;
    const int both = std::min(restA, restB);
    restA -= both;
    restB -= both;
  }
}

// Pairs the lists of one document with those of the other as their blocks are met in order: two
// blocks are in the same list position when their lists pair.
class ListPairs {
 public:
  bool Match(const QTextBlock& a, const QTextBlock& b) {
    const QTextList* listA = a.textList();
    const QTextList* listB = b.textList();
    if (!listA || !listB) return !listA && !listB;
    const auto known = pairs_.constFind(listA);
    if (known != pairs_.cend()) return known.value() == listB;
    if (paired_.contains(listB) || !SameFormat(OwnFormat(listA->format()), OwnFormat(listB->format())))
      return false;
    pairs_.insert(listA, listB);
    paired_.insert(listB);
    return true;
  }

 private:
  QHash<const QTextList*, const QTextList*> pairs_;
  QSet<const QTextList*> paired_;
};

bool SameBlock(const QTextBlock& a, const QTextBlock& b, ListPairs& lists) {
  return SameFormat(OwnFormat(a.blockFormat()), OwnFormat(b.blockFormat())) &&
         SameFormat(a.charFormat(), b.charFormat()) && SameCharacters(a, b) && lists.Match(a, b);
}

// Blocks [from, to) of both.
bool SameBlocks(const QTextDocument& a, const QTextDocument& b, int from, int to) {
  ListPairs lists;
  QTextBlock blockA = a.findBlockByNumber(from);
  QTextBlock blockB = b.findBlockByNumber(from);
  for (int n = from; n < to; ++n, blockA = blockA.next(), blockB = blockB.next()) {
    if (!blockA.isValid() || !blockB.isValid() || !SameBlock(blockA, blockB, lists)) return false;
  }
  return true;
}

// Documents of blocks alone, in one frame: what a page makes.
bool Patchable(const QTextDocument& a, const QTextDocument& b) {
  return a.rootFrame()->childFrames().isEmpty() && b.rootFrame()->childFrames().isEmpty() &&
         SameFormat(a.rootFrame()->frameFormat(), b.rootFrame()->frameFormat());
}

// Where two documents part: their first blocks up to first are the same, and so are their last
// tail blocks.
struct Parting {
  int first = 0;
  int tail = 0;
};

Parting FindParting(const QTextDocument& shown, const QTextDocument& fresh) {
  const int both = std::min(shown.blockCount(), fresh.blockCount());
  Parting parting;
  ListPairs lists;
  for (QTextBlock a = shown.begin(), b = fresh.begin(); parting.first < both && SameBlock(a, b, lists);
       a = a.next(), b = b.next())
    ++parting.first;
  ListPairs tailLists;
  for (QTextBlock a = shown.lastBlock(), b = fresh.lastBlock();
       parting.first + parting.tail < both && SameBlock(a, b, tailLists); a = a.previous(), b = b.previous())
    ++parting.tail;
  return parting;
}

// Widens the parting to hold every list that has an item in it, whole.
bool CoverWholeLists(const QTextDocument& document, Parting& parting) {
  bool widened = false;
  const int count = document.blockCount();
  for (QTextBlock block = document.findBlockByNumber(parting.first);
       block.isValid() && block.blockNumber() < count - parting.tail; block = block.next()) {
    const QTextList* list = block.textList();
    if (!list) continue;
    const int firstItem = list->item(0).blockNumber();
    const int lastItem = list->item(list->count() - 1).blockNumber();
    if (firstItem < parting.first) {
      parting.first = firstItem;
      widened = true;
    }
    if (count - 1 - lastItem < parting.tail) {
      parting.tail = count - 1 - lastItem;
      widened = true;
    }
  }
  return widened;
}

// Each document keeps at least one block of its own in the parting, which the rebuild starts from.
void Widen(const QTextDocument& shown, const QTextDocument& fresh, Parting& parting) {
  const int least = std::min(shown.blockCount(), fresh.blockCount()) - parting.tail - parting.first;
  if (least <= 0) {
    if (parting.first > 0)
      --parting.first;
    else
      --parting.tail;
  }
  for (bool widened = true; widened;) {
    widened = CoverWholeLists(shown, parting);
    widened = CoverWholeLists(fresh, parting) || widened;
  }
}

// Replaces the parting's blocks of shown by those of fresh, in one edit.
void Rebuild(QTextDocument& shown, const QTextDocument& fresh, const Parting& parting) {
  const QTextBlock from = shown.findBlockByNumber(parting.first);
  const QTextBlock to = shown.findBlockByNumber(shown.blockCount() - parting.tail - 1);
  QTextCursor cursor(&shown);
  cursor.beginEditBlock();
  cursor.setPosition(from.position());
  cursor.setPosition(to.position() + to.length() - 1, QTextCursor::KeepAnchor);
  cursor.removeSelectedText();
  QHash<const QTextList*, QTextList*> lists;
  const int end = fresh.blockCount() - parting.tail;
  for (QTextBlock block = fresh.findBlockByNumber(parting.first);
       block.isValid() && block.blockNumber() < end; block = block.next()) {
    if (block.blockNumber() == parting.first) {
      cursor.setBlockFormat(OwnFormat(block.blockFormat()));
      cursor.setBlockCharFormat(block.charFormat());
    } else {
      cursor.insertBlock(OwnFormat(block.blockFormat()), block.charFormat());
    }
    for (auto piece = block.begin(); !piece.atEnd(); ++piece)
      cursor.insertText(piece.fragment().text(), piece.fragment().charFormat());
    if (const QTextList* list = block.textList()) {
      if (QTextList* made = lists.value(list))
        made->add(cursor.block());
      else
        lists.insert(list, cursor.createList(OwnFormat(list->format())));
    }
  }
  cursor.endEditBlock();
}

}  // namespace

bool SameContent(const QTextDocument& a, const QTextDocument& b) {
  return a.blockCount() == b.blockCount() &&
         SameFormat(a.rootFrame()->frameFormat(), b.rootFrame()->frameFormat()) &&
         SameBlocks(a, b, 0, a.blockCount());
}

bool PatchDocument(QTextDocument& shown, const QTextDocument& fresh) {
  if (!Patchable(shown, fresh)) return false;
  Parting parting = FindParting(shown, fresh);
  if (shown.blockCount() == fresh.blockCount() && parting.first + parting.tail == shown.blockCount())
    return true;
  Widen(shown, fresh, parting);
  Rebuild(shown, fresh, parting);
  return shown.blockCount() == fresh.blockCount() &&
         SameBlocks(shown, fresh, parting.first, fresh.blockCount() - parting.tail);
}
