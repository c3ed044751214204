// Tab expansion and line breaks: the last line pass over the finished page.
#include "convert.h"

namespace zephtal {

void Engine::ExpandTabs() {}

}  // namespace zephtal
