// Program entry: sets up the memory system and hands the command line to the start-up.

#include <string>

#include "engine/core/memory/MemorySystem.h"
#include "game/shell/startup/PCMain.h"

int main(int argc, char** argv) {
  zyn::InitMemorySystem();  // usually done already by a static initialiser's first new
  std::string commandLine = zyn::JoinCommandLine(argc, argv);
  return zyn::PCMain(commandLine.data());
}
