/*
 * Closing asks the screen in the slot whether it is open before deleting it, which keeps
 * DeleteOpen's precondition; the fallback answers false, so its empty DeleteOpen is not reached
 * from here.
 */
#include "engine/world/frame/MenuLoadingScreen.h"

namespace zyn {

namespace {

class NoLoadingScreen final : public MenuLoadingScreen {
 public:
  bool IsOpen() const override { return false; }
  void DeleteOpen() override {}
};

}  // namespace

ServiceSlot<MenuLoadingScreen>& MenuLoadingScreenSlot() {
  static NoLoadingScreen least;
  static ServiceSlot<MenuLoadingScreen> slot(least);
  return slot;
}

void CloseLoadingScreen() {
  MenuLoadingScreen& screen = MenuLoadingScreenSlot().Get();
  if (screen.IsOpen()) screen.DeleteOpen();
}

}  // namespace zyn
