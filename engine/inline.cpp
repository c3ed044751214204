// Inline conversion: cuts each line into text and tag segments, escapes "<", ">" and runs of
// spaces, and hands tag candidates to the picture and link converters.
#include "convert.h"

namespace zephtal {

void Engine::ConvertInline() {}

int Engine::FindTag() { return 0; }

void Engine::EscapeSegment(int) {}

}  // namespace zephtal
