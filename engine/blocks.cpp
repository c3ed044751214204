// Block assembly: wraps every line in the block markup its class letter calls for and adds the
// document head and tail.
#include "convert.h"

namespace zephtal {

void Engine::AssembleBlocks() {}

void Engine::AssembleLine(int) {}

}  // namespace zephtal
