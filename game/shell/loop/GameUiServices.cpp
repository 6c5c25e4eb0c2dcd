#include "game/shell/loop/GameUiServices.h"

#include "engine/core/events/EventManager.h"
#include "engine/core/events/EventSystem.h"
#include "engine/file/Language.h"
#include "engine/instance/Instance.h"
#include "engine/core/text/Utf16.h"
#include "engine/script/natives/instances/NsInstance.h"
#include "engine/script/values/ScriptObject.h"
#include "game/net/rules/GameRulesManager.h"
#include "game/net/session/NetSessionQueries.h"
#include "game/player/Player.h"
#include "game/player/profile/PlayerProfile.h"
#include "game/player/profile/PlayerProfileManager.h"
#include "game/player/records/PlayerList.h"
#include "game/player/progression/PlayerInfo.h"
#include "game/shell/data/GlobalGameFlow.h"
#include "game/shell/data/SubtitleLanguage.h"
#include "game/shell/input/Input.h"
#include "game/shell/input/PCCombinationInputDevice.h"
#include "game/shell/level/LevelChange.h"
#include "game/shell/loop/GameFlowState.h"
#include "game/shell/loop/GameUiLeaderboards.h"
#include "game/shell/save/SaveRequests.h"
#include "game/shell/save/SaveStorageManager.h"
#include "game/shell/save/SaveSystem.h"
#include "game/shell/settings/GraphicsOptionsEditor.h"
#include "game/shell/shell/PCGameShell.h"
#include "game/shell/tracker/MainTracker.h"
#include "game/shell/window/GameWindow.h"
#include "game/shell/window/TypedText.h"
#include "game/ui/UiGameServices.h"
#include "game/ui/UiMatchServices.h"
#include "game/ui/menus/UiLoadoutLists.h"
#include "game/ui/menus/UiOnlineServices.h"
#include "game/ui/menus/loadouts/CatalogueLoadoutLists.h"
#include "game/ui/menus/members/UiTextEntry.h"
#include "game/ui/menus/options/UiBindingServices.h"
#include "game/ui/menus/options/UiGraphicsEditor.h"
#include "online/BalancingTool.h"
#include "online/DLCManager.h"
#include "online/OLAPI.h"
#include "online/UserManagerPC.h"

namespace zyn {
namespace {

/// Input queries for any input context.
constexpr int kAnyInputToken = -1;
/// The state ResetActionTypeStates gives an input action type other than 1, 3, 5, 19 and 20.
constexpr int32_t kResetActionTypeState = -1;
// The action type a covering screen leaves idle while it keeps the others aside.
constexpr int32_t kIdleMenuActionType = 17;
// The brightness the menus show without a profile.
constexpr float kNoProfileBrightness = 1.0f;
// Tells the menus to fill their texts again after a language switch.
constexpr const char* kMenuReloadEvent = "uiplus_main_menu_reload";

class GameUi final : public UiGameServices {
 public:
  int32_t PauseState() override { return GetGameFlowState().worldState; }
  bool IsCinematicActive() override { return GetGameFlowState().cinematicHandler != nullptr; }
  // An action is down while its trigger fires: a press action for the frame it is pressed, a
  // held one while it is held (the menus' presses and their repeats).
  bool IsInputDown(int32_t device, int32_t input) override {
    return Input::IsActionTriggered(device, input, kAnyInputToken);
  }
  bool IsInputDevicePresent(int32_t device) override { return Input::IsDevicePresent(device); }
  bool ScriptVariable(const Player& player, const char* name) override {
    const ScriptObject* script = player.instance != nullptr ? ScriptObjectOfInstance(player.instance) : nullptr;
    if (script == nullptr || name == nullptr) return false;
    const ScriptTaggedValue value = script->GetMemberValue(name);
    return (value.tag == ScriptTaggedValue::kBool || value.tag == ScriptTaggedValue::kInt) && value.word != 0;
  }
  bool PlayerStateFlag(const Player& player, int16_t entry, uint32_t controller) override {
    bool value = false;
    return player.GetStateControlBool(entry, &value, controller) && value;
  }
  // The platform's screen scale is fixed: the safe frame reads as the whole screen whatever
  // the profile stores.
  float SafeFrame() override { return 1.0f; }
  float Brightness() override {
    const PlayerProfile* profile = PlayerProfileManager::FindCurrentProfile();
    return profile != nullptr ? profile->GetBrightness() : kNoProfileBrightness;
  }
  void SetBrightness(float brightness) override {
    if (PlayerProfile* profile = PlayerProfileManager::FindCurrentProfile()) profile->SetBrightness(brightness);
  }
  void SetSafeFrame(float size) override {
    if (PlayerProfile* profile = PlayerProfileManager::FindCurrentProfile()) profile->SetScreenSize(size);
  }
  bool DisplaySwitch() override {
    PlayerProfile* profile = PlayerProfileManager::FindCurrentProfile();
    return profile != nullptr && profile->GetOption(kProfileOptionSubtitles) != 0.0f;
  }
  void SetDisplaySwitch(bool on) override {
    if (PlayerProfile* profile = PlayerProfileManager::FindCurrentProfile()) profile->SetSubtitles(on);
  }
  void RequestProfileSave(bool flag) override { zyn::RequestProfileSave(flag); }
  // The option screens' choice waits here until the player confirms the switch; without one
  // the choice is the current text language.
  int32_t ChosenLanguage() override { return chosenLanguage_ != kDefaultLanguage ? chosenLanguage_ : GetCurrentLanguage(); }
  void SetChosenLanguage(int32_t language) override { chosenLanguage_ = language; }
  bool HasVoiceArchive(int32_t language) override { return zyn::HasVoiceArchive(language); }
  int32_t CurrentLanguage() override { return GetCurrentLanguage(); }
  void SwitchLanguage(int32_t language) override {
    SetTextLanguage(language);
    chosenLanguage_ = kDefaultLanguage;
    if (EventManager* events = GetEventManager()) events->BroadcastByName(kMenuReloadEvent, nullptr, 0, nullptr, 0);
    PlayerProfile* profile = PlayerProfileManager::FindCurrentProfile();
    if (profile != nullptr && profile->GetOption(kProfileOptionSubtitles) != 0.0f)
      SetSubtitleLanguageSetting(GetCurrentLanguage());
  }
  bool IsAtMainMenu() override { return GetMainTracker().currentState == MainTracker::kMainMenu; }
  // The global UI information carries no language pictures yet.
  const char* LanguageImage(uint32_t) override { return nullptr; }
  bool ChoosesVoiceLanguage() override {
    return zyn::HasVoiceArchive(kLanguageJapanese) && GetDefaultLanguage() == kLanguageJapanese;
  }
  int32_t CurrentVoiceLanguage() override { return GetVoiceLanguage(); }
  // The data language goes back unchanged: only the voice archive changes.
  void SwitchVoiceLanguage(int32_t language) override {
    SetLanguages(GetDataLanguage(), language, GetCurrentLanguage());
    WriteJapaneseVoiceSetting(language);
  }
  void SetCursorCapture(bool captured) override { zyn::SetCursorCapture(captured); }
  void RequestQuit() override {
    if (PCGameShell* shell = GetPCGameShell()) shell->RequestQuit();
  }
  void SetPauseState(int32_t state) override { GetGameFlowState().worldState = static_cast<uint8_t>(state); }
  // The storage's states are the menus' modes it keeps.
  void SetSaveStorageState(int32_t state) override {
    if (SaveStorageManager* storage = GetSaveStorage()) storage->SetMode(static_cast<uint32_t>(state));
  }
  const char* GameModeName(int32_t mode) override {
    if (mode < 0) return nullptr;
    const char* name = GetGameModeDisplayName(static_cast<uint32_t>(mode));
    return name != nullptr && name[0] != '\0' ? name : nullptr;
  }
  // The profile's progress is the counter that the player script raises as the story goes on.
  uint32_t ProfileProgress() override {
    PlayerProfile* profile = PlayerProfileManager::FindCurrentProfile();
    const LocalPlayerProfileData* data = profile != nullptr ? profile->GetLocalData() : nullptr;
    return data != nullptr ? data->scriptCounter : 0;
  }
  // The progression data keeps no relic images yet.
  const char* RelicImage(int32_t) override { return nullptr; }
  void InstallSaveActivityCallback(SaveActivityCallback callback) override {
    SaveStorageManager::SetActivityCallback(callback);
  }
  const InputActionState* PlayerActionStates(const Player& player) override {
    return Input::ActionStates(player.inputDevice, kAnyInputToken);
  }
  bool IsEndingNetRound() override { return GetMainTracker().currentState == MainTracker::kEndNetRound; }
  // The arrival's spawn intro is not handed to the level load yet: the level starts at its own.
  void FastTravel(const char* destination, uint32_t) override {
    TakeCheckpoint(false);
    RequestLevelLoad(destination, GetGameFlowState(), kLevelChangeLoad, true);
  }
  void ResetInputActionType(int32_t type) override { Input::SetActionTypeState(type, kResetActionTypeState, false); }
  void HoldInputActions() override {
    Input::SaveActionTypeStates();
    Input::ClearActionTypeStates();
    Input::SetActionTypeState(kIdleMenuActionType, kResetActionTypeState, false);
    Input::DisableActionTypeOne();
  }
  void RestoreInputActions() override { Input::RestoreActionTypeStates(); }

 private:
  int32_t chosenLanguage_ = kDefaultLanguage;
};

// The match answers the landed layers give. The rest answers as no session: no layer gives a
// player her team, designation, flags, boost, score, seizes, carried objects or traps yet; the
// game rules take no notice of the main HUD; the replicated player infos, rules and root
// object keep no scoreboard tables, round, flow times, performance or accolades.
class GameUiMatch final : public LeastUiMatchServices {
 public:
  bool IsNetworkGame() override { return !NetManagerBase::IsOffline(); }
  bool IsNetworkControlled(const Player& player) override { return player.controlKind == Player::kControlRemote; }
  uint32_t NetPlayerHandle(const Player& player) override {
    return player.instance != nullptr ? player.instance->netHandle : kNoNetPlayer;
  }
  bool IsSessionRunning() override { return GameRulesManager::GetInstance().HasMatch(); }
  int32_t GameMode() override {
    return NetManagerBase::IsOffline() ? kNoGameMode : GetSessionGameMode();
  }
  bool DescribePlayer(const Player& player, PlayerDetails* out) override {
    const PlayerInfo* info = player.GetPlayerInfo();
    if (info == nullptr) return false;
    if (Utf16ToUtf8(info->name, -1, name_, sizeof name_) <= 0) name_[0] = '\0';
    *out = PlayerDetails{};
    out->name = name_;
    out->level = static_cast<int32_t>(PlayerProfile::GetLevelForXP(static_cast<int32_t>(player.progression.experience)));
    return true;
  }
  bool AreAlliancesRivals() override { return !GameRulesManager::GetInstance().IsOfflineOrModeFlagSet(); }
  uint32_t PlayerCount() override { return GetPlayerList().Count(); }
  Player* PlayerAt(uint32_t index) override { return index < GetPlayerList().Count() ? &GetPlayerList().At(index) : nullptr; }
  void AddSessionListener(uint32_t events, SessionListener* listener) override {
    SubscribeSessionEvents(events, listener);
  }
  void RemoveSessionListener(SessionListener* listener) override {
    UnsubscribeSessionEvents(listener);
  }
  uint64_t SessionClockMs() override { return GetSessionTime(); }
  bool IsNetworkOnline() override { return NetManagerBase::IsOnline(); }

 private:
  char name_[PlayerInfo::kMaxNameCharacters * 3 + 1] = {};
};

// The menus' online answers: the user manager's active user, her name and the party from the
// online layer, and the leaderboards' reads. The session's timer, the vote counts, the earned items, the objective display,
// the game flow's vote times and the root object's player list are not kept yet: those answer
// as no session.
class GameUiOnline final : public LeastUiOnlineServices {
 public:
  uint8_t ActiveUserSlot() override { return UserManagerPC::GetInstance().ActiveUser(); }
  const char* UserName(uint8_t slot) override { return GetOLAPI().GetUserName(slot); }
  int32_t PartySize() override { return GetOLAPI().GetPartySize(); }
  // A mounted pack brings every feature of its content.
  bool IsPackAvailable(uint32_t pack, uint32_t) override {
    return GetDLCManager().IsPackMountedWithFeatures(static_cast<int32_t>(pack), 0);
  }
  bool IsContentAvailable(const char* packMask, uint32_t featureMask) override {
    return GetDLCManager().IsContentAvailable(packMask, featureMask);
  }
  // The default options set, unless the one held is still within its refresh time.
  void RequestGameOptions() override {
    if (BalancingTool* tool = GetBalancingTool()) tool->RefreshDefault(nullptr);
  }
  bool RequestLeaderboardRead(int32_t view, int32_t kind, uint32_t firstRank, uint32_t count,
                              LeaderboardReadListener* listener) override {
    return leaderboards_.Request(view, kind, firstRank, count, listener);
  }
  void CancelLeaderboardReads(LeaderboardReadListener* listener) override { leaderboards_.Cancel(listener); }

 private:
  UiLeaderboardReads leaderboards_;
};

// The members form's typed text: the game window's ring of typed characters and its edit of a
// field; a keyboard is present while the shell has its raw keyboard.
class GameUiTextEntry final : public UiTextEntry {
 public:
  char16_t PopTypedChar() override { return PopTypedCharacter(); }
  void ClearTypedChars() override { ClearTypedCharacters(); }
  bool IsKeyboardPresent() override { return GetRawKeyboard() != nullptr; }
  void EditTextField(char16_t character, char* text, size_t capacity, size_t limit) override {
    ApplyTypedCharacter(character, text, capacity, limit);
  }
};

}  // namespace

UiGameServices& GetGameUiServices() {
  static GameUi services;
  return services;
}

UiMatchServices& GetGameUiMatchServices() {
  static GameUiMatch services;
  return services;
}

void InstallGameUiServices() {
  UiGameServicesSlot().Install(GetGameUiServices());
  UiMatchServicesSlot().Install(GetGameUiMatchServices());
  UiBindingServicesSlot().Install(GetGameUiBindingServices());
  UiGraphicsEditorSlot().Install(GetGraphicsOptionsEditor());
  static GameUiOnline online;
  UiOnlineServicesSlot().Install(online);
  static GameUiTextEntry textEntry;
  UiTextEntrySlot().Install(textEntry);
  static CatalogueLoadoutLists loadoutLists;
  UiLoadoutListsSlot().Install(loadoutLists);
}

}  // namespace zyn
