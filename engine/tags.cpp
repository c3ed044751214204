// Picture and link elements made from tag candidates.
#include "convert.h"

namespace zephtal {

void Engine::MakeImageTag() {}

void Engine::MakeLinkTag() {}

}  // namespace zephtal
