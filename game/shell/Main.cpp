// Program entry: sets up the engine and runs the game.

int main(int /*argc*/, char** /*argv*/) {
  return 0;
}
