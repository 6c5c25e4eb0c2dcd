#include "game/ui/MenuLayer.h"

#include "game/ui/MenuManagerImpl.h"
#include "game/ui/chat/TextChatDisplayManagerImpl.h"

namespace zyn {
namespace {

// Before game initialisation creates the menus no screen exists: none is open and every
// request is refused, so a caller never takes a state for shown that nothing can show.
class LeastUiMenuStateManager final : public UiMenuStateManager {
 public:
  void Update() override {}
  bool PushState(int32_t, float) override { return false; }
  bool PopState() override { return false; }
  bool ReplaceTopState(int32_t) override { return false; }
  void ExitAllStates() override {}
  bool IsOnStack(int32_t) const override { return false; }
  bool CloseState(int32_t) override { return false; }
  void InputStep() override {}
  uint16_t CurrentIndex() const override { return kMenuStateNone; }
  void RequestExitAll() override {}
};

class LeastHudKillFeed final : public HudKillFeed {
 public:
  void AddKill(const Player*, const Player*, int32_t) override {}
};

}  // namespace

ServiceSlot<UiMenuStateManager>& UiMenuStateManagerSlot() {
  // Built before the slot, so it is also destroyed after it, and the slot's reference never
  // outlives its default.
  static LeastUiMenuStateManager least;
  static ServiceSlot<UiMenuStateManager> slot(least);
  return slot;
}
UiMenuStateManager& GetUiMenuStateManager() { return UiMenuStateManagerSlot().Get(); }

ServiceSlot<MenuManager>& MenuManagerSlot() {
  static ServiceSlot<MenuManager> slot(GetMenuManagerImpl(), ServiceDefault::kReal);
  return slot;
}
MenuManager& GetMenuManager() { return MenuManagerSlot().Get(); }

ServiceSlot<TextChatDisplayManager>& TextChatDisplayManagerSlot() {
  static ServiceSlot<TextChatDisplayManager> slot(GetTextChatDisplayManagerImpl(), ServiceDefault::kReal);
  return slot;
}
TextChatDisplayManager& GetTextChatDisplayManager() { return TextChatDisplayManagerSlot().Get(); }

ServiceSlot<HudKillFeed>& HudKillFeedSlot() {
  static LeastHudKillFeed least;
  static ServiceSlot<HudKillFeed> slot(least);
  return slot;
}

HudKillFeed& GetHudKillFeed() { return HudKillFeedSlot().Get(); }

void ExitAllMenuStatesAndUpdate() {
  // Fetched once, so that the request, the exit and the update reach the same manager.
  UiMenuStateManager& states = GetUiMenuStateManager();
  states.RequestExitAll();
  states.ExitAllStates();
  states.Update();
}

}  // namespace zyn
