// The texts the benchmark converts, all made in code: the worked document, a realistic Japanese
// document in the markup (Shift-JIS, CR LF) with its Markdown twin (UTF-8) of the same size and
// shape, and the worst cases near the editor's limit of 102,400 bytes.
#pragma once

#include <string>
#include <vector>

namespace bench {

std::string WorkedDocument();

// About 100 KB of paragraphs, lists, links, pictures, aligned lines and one preformatted block.
std::string RealisticDocument();
// The same sections in Markdown, repeated until it holds as many bytes as markupBytes.
std::string RealisticMarkdown(size_t markupBytes);

struct WorstCase {
  std::string name;
  std::string text;
  int tabWidth = 4;  // the editor's width unless the case is about tabs
};
std::vector<WorstCase> WorstCases();

}  // namespace bench
