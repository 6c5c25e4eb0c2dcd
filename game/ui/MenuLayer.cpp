#include "game/ui/MenuLayer.h"

namespace zyn {
namespace {

// No menu screens: the ids of the states pushed are kept, nothing is shown; pushes, pops and
// replacements are announced as the screens would announce them.
class LeastUiMenuStateManager final : public UiMenuStateManager {
 public:
  void Update() override { states_.ApplyPending(); }
  void PushState(int32_t id, float /*blendTime*/) override {
    const int32_t below = states_.Top();
    states_.Push(id);
    if (states_.Top() == id) BroadcastMenuStateChange(MenuStateChange::kMenuStateEntered, below, id);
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

// No menus or HUD: nothing opens or shows, nothing is busy or refused, every level is
// taken and strings stay their keys. The rules resource it is given counts as loaded, so
// a game mode's resources become ready.
class LeastMenuManager final : public MenuManager {
 public:
  void Initialise() override {}
  void CreateHud() override {}
  void IdleStep() override {}
  void SetHudMode(int32_t /*mode*/) override {}
  void CloseHud() override {}
  void OpenPopup(int32_t /*id*/) override {}
  void ClosePopup(int32_t /*id*/) override {}
  void ClosePausePopup() override {}
  void CloseHintPanel() override {}
  void QueueResource(const char* /*name*/) override {}
  void RoundEnded(CallbackBase0P<void>* /*endOfRound*/) override {}
  void RoundScreensClosed() override {}
  void FrontEndClosed() override {}
  void ResetStep() override {}
  void CheckHudElements(int32_t /*player*/) override {}
  bool IsHudBusy(int32_t /*player*/) const override { return false; }
  bool HasHudElement(int32_t /*player*/, int32_t /*element*/) const override { return false; }
  void SetPlayerMarkerFill(uint32_t /*playerIntroId*/, float /*value*/) override {}
  bool HasStatusRequest(int32_t /*player*/) const override { return false; }
  void ClearStatusRequest(int32_t /*player*/) override {}
  bool IsStatusScreenLocked(int32_t /*player*/) const override { return false; }
  bool RefusesStatusScreen(int32_t /*player*/) const override { return false; }
  bool IsStatusCloseRequested() const override { return false; }
  void CloseStatusMenu(int32_t /*player*/) override {}
  void OpenInGameMenu(int32_t /*menu*/, int32_t /*player*/) override {}
  bool IsNotificationShowing() const override { return false; }
  void LoadRulesResource(uint16_t objectId, int /*priority*/) override { rulesResource_ = objectId; }
  bool IsRulesResourceLoaded(uint16_t objectId) const override {
    return rulesResource_ != 0 && rulesResource_ == objectId;
  }
  void ReleaseRulesResources() override { rulesResource_ = 0; }
  void ReleaseMultiplayerData() override {}
  void ResetLevel(int32_t /*which*/) override {}
  void ReleaseRulesMainResource() override {}
  void ShowLoadingScreen() override {}
  void HideLoadingScreen() override {}
  void UpdateLoadingScreen() override {}
  void ShowLoadingTip() override {}
  void ClearLoadingFlag() override {}
  void TellHud(const char* /*message*/) override {}
  bool AcceptsLoadedLevel() override { return true; }
  void PostLoadStep() override {}
  const char* LocalizeString(const char* key) override { return key; }
  bool AskQuitToWindows() override { return false; }
  void RefreshGraphicsOptionItems() override {}

 private:
  uint16_t rulesResource_ = 0;
};

class LeastTextChatDisplayManager final : public TextChatDisplayManager {
 public:
  void Update() override {}
};

}  // namespace

ServiceSlot<UiMenuStateManager>& UiMenuStateManagerSlot() {
  static LeastUiMenuStateManager least;
  static ServiceSlot<UiMenuStateManager> slot(least);
  return slot;
}
UiMenuStateManager& GetUiMenuStateManager() { return UiMenuStateManagerSlot().Get(); }

ServiceSlot<MenuManager>& MenuManagerSlot() {
  static LeastMenuManager least;
  static ServiceSlot<MenuManager> slot(least);
  return slot;
}
MenuManager& GetMenuManager() { return MenuManagerSlot().Get(); }

ServiceSlot<TextChatDisplayManager>& TextChatDisplayManagerSlot() {
  static LeastTextChatDisplayManager least;
  static ServiceSlot<TextChatDisplayManager> slot(least);
  return slot;
}
TextChatDisplayManager& GetTextChatDisplayManager() { return TextChatDisplayManagerSlot().Get(); }

void ExitAllMenuStatesAndUpdate() {
  UiMenuStateManager& states = GetUiMenuStateManager();
  states.RequestExitAll();
  states.ExitAllStates();
  states.Update();
}

}  // namespace zyn
