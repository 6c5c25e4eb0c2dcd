// Program entry: sets up the engine and runs the game.

#include "engine/core/log/Log.h"
#include "engine/core/memory/MemorySystem.h"
#include "engine/core/time/Clock.h"

int main(int /*argc*/, char** /*argv*/) {
  zyn::InitMemorySystem();  // usually done already by a static initialiser's first new
  zyn::OpenLog();
  zyn::InitClock();
  zyn::Log("Starting Vallorn");
  zyn::CloseLog();
  return 0;
}
