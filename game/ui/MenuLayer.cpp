#include "game/ui/MenuLayer.h"

#include "game/ui/MenuManagerImpl.h"

namespace zyn {
namespace {

// No menu screens: the ids of the states pushed are kept, nothing is shown; pushes, pops and
// replacements are announced as the screens would announce them.
class LeastUiMenuStateManager final : public UiMenuStateManager {
 public:
  void Update() override { states_.ApplyPending(); }
  bool PushState(int32_t id, float /*delay*/) override {
    const int32_t below = states_.Top();
    states_.Push(id);
    if (states_.Top() == id) BroadcastMenuStateChange(MenuStateChange::kMenuStateEntered, below, id);
    return true;
  }
  bool PopState() override {
    const int32_t leaving = states_.Top();
    if (leaving == kNoMenuState) return false;
    BroadcastMenuStateChange(MenuStateChange::kMenuStateLeaving, leaving, kNoMenuState);
    states_.Pop();
    BroadcastMenuStateChange(MenuStateChange::kMenuStateLeft, leaving, states_.Top());
    return true;
  }
  bool ReplaceTopState(int32_t id) override {
    const int32_t leaving = states_.Top();
    if (leaving == kNoMenuState) return false;
    BroadcastMenuStateChange(MenuStateChange::kMenuStateLeaving, leaving, id);
    states_.ReplaceTop(id);
    BroadcastMenuStateChange(MenuStateChange::kMenuStateLeft, leaving, id);
    BroadcastMenuStateChange(MenuStateChange::kMenuStateEntered, leaving, id);
    return true;
  }
  void ExitAllStates() override { states_.Clear(); }
  bool IsOnStack(int32_t id) const override { return states_.Contains(id); }
  bool CloseState(int32_t id) override { return states_.Close(id); }
  void InputStep() override {}
  uint16_t CurrentIndex() const override { return states_.currentIndex; }
  void RequestExitAll() override { states_.pendingIndex = kMenuPendingExitAll; }

 private:
  MenuStateStack states_;
};

class LeastHudKillFeed final : public HudKillFeed {
 public:
  void AddKill(const Player*, const Player*, int32_t) override {}
};

class LeastTextChatDisplayManager final : public TextChatDisplayManager {
 public:
  void Update() override {}
  void Clear() override {}
};

}  // namespace

ServiceSlot<UiMenuStateManager>& UiMenuStateManagerSlot() {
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
  static LeastTextChatDisplayManager least;
  static ServiceSlot<TextChatDisplayManager> slot(least);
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
  UiMenuStateManager& states = GetUiMenuStateManager();
  states.RequestExitAll();
  states.ExitAllStates();
  states.Update();
}

}  // namespace zyn
