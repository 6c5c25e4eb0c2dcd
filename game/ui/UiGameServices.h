#pragma once
// What the menu manager asks of the game flow above it: the pause state, whether a cinematic
// runs, the player's buttons and script variables, the cursor's capture, the quit request,
// the save storage's state and its activity, the names of the game modes, the profile's
// progress and the player's control-action states; for the option screens the profile's save
// request, its chosen language, which languages have their voice archive, the language switch,
// whether the game is at its main menu and the language pictures.
// The game shell installs the real answers; the least one answers as a single-player game with
// no input, no cinematic and no script variables set.
//
//   if (GetUiGameServices().IsInputDown(device, kStatusButton)) ...
//   GetUiGameServices().SetCursorCapture(false);   // a menu takes the pointer

#include <cstdint>

#include "engine/core/statics/Service.h"

namespace zyn {

class Player;
struct InputActionState;

class UiGameServices {
 public:
  /// What the save back end tells of its activity: (event, flag).
  using SaveActivityCallback = void (*)(int32_t event, int32_t flag);

  virtual ~UiGameServices() = default;
  /// The game's pause state (0 running, 1 and 2 paused by menus, 4 frozen).
  virtual int32_t PauseState() = 0;
  /// True while a cinematic plays.
  virtual bool IsCinematicActive() = 0;
  /// True while the game's input `input` is down on input device `device`.
  virtual bool IsInputDown(int32_t device, int32_t input) = 0;
  /// True when the input device of that slot is present.
  virtual bool IsInputDevicePresent(int32_t device) = 0;
  /// The truth of the player's script variable `name` (false when she has none of that name).
  virtual bool ScriptVariable(const Player& player, const char* name) = 0;
  /// Captures the mouse pointer for the game (true) or frees it for menu use (false).
  virtual void SetCursorCapture(bool captured) = 0;
  /// Asks the game shell to quit.
  virtual void RequestQuit() = 0;
  /// Sets the game's pause state (4 while the menus freeze the game, 0 again after).
  virtual void SetPauseState(int32_t state) = 0;
  /// Puts the save storage into a state of its machine (1-6).
  virtual void SetSaveStorageState(int32_t state) = 0;
  /// The display name of a multiplayer game mode; null for a mode without one.
  virtual const char* GameModeName(int32_t mode) = 0;
  /// The player profile's progress counter (what unlocks loading-screen hints).
  virtual uint32_t ProfileProgress() = 0;
  /// The image of a relic (survival skill) of the multiplayer data; null when it has none.
  virtual const char* RelicImage(int32_t relicId) = 0;
  /// Hands the save back end the callback of its activity.
  virtual void InstallSaveActivityCallback(SaveActivityCallback callback) = 0;
  /// The player's control-action states (one per action, bit 0x4 of its flags set while the
  /// action is down); null when she has none.
  virtual const InputActionState* PlayerActionStates(const Player& player) = 0;
  /// True while the game is between two network rounds (its end-of-round state).
  virtual bool IsEndingNetRound() = 0;
  /// The truth of the player's state-control flag `entry` on a controller (4: the merged
  /// view); false without one.
  virtual bool PlayerStateFlag(const Player& player, int16_t entry, uint32_t controller) = 0;
  /// The share of the screen (0-1) the current profile keeps the HUD's markers inside.
  virtual float SafeFrame() = 0;
  /// The current profile's picture brightness (1.0 without a profile).
  virtual float Brightness() = 0;
  virtual void SetBrightness(float brightness) = 0;
  /// Stores the profile's safe-frame size (the movies are told when it changes).
  virtual void SetSafeFrame(float size) = 0;
  /// The profile switch the display options show on their row 3: the subtitles (off without a
  /// profile).
  virtual bool DisplaySwitch() = 0;
  virtual void SetDisplaySwitch(bool on) = 0;
  /// Asks the save system to write the player profile (`flag` as the save request takes it).
  virtual void RequestProfileSave(bool flag) = 0;
  /// The language the profile has chosen (a language number; -1 none chosen).
  virtual int32_t ChosenLanguage() = 0;
  virtual void SetChosenLanguage(int32_t language) = 0;
  /// True when the voice archive of the language is installed.
  virtual bool HasVoiceArchive(int32_t language) = 0;
  /// The language of the loaded string table.
  virtual int32_t CurrentLanguage() = 0;
  /// Switches the text and voice languages to `language`, tells the menus to reload
  /// ("uiplus_main_menu_reload") and, with the profile's subtitles on, makes it the subtitle
  /// language.
  virtual void SwitchLanguage(int32_t language) = 0;
  /// True while the game is at its main menu (the front end's menus, no level played).
  virtual bool IsAtMainMenu() = 0;
  /// The image name of entry `index` of the language-image table; null past its end.
  virtual const char* LanguageImage(uint32_t index) = 0;
  /// True when the language option chooses the voice language: the Japanese voice is
  /// installed and the installed language is Japanese.
  virtual bool ChoosesVoiceLanguage() = 0;
  /// The voice language in use.
  virtual int32_t CurrentVoiceLanguage() = 0;
  /// Switches the voice language (text language kept) and stores it in the settings
  /// ("JapaneseVOLanguage").
  virtual void SwitchVoiceLanguage(int32_t language) = 0;
  /// Fast travel to the destination's level, arriving at the target (an intro id): the
  /// checkpoint taken, then the level asked for.
  virtual void FastTravel(const char* destination, uint32_t targetIntroId) = 0;
  /// Returns an input action type to its reset state, so a held press acts no more.
  virtual void ResetInputActionType(int32_t type) = 0;
  /// Keeps the 21 input action states aside and quiets them while a screen covers play (all
  /// cleared, type 17 idle, type 1 off); RestoreInputActions puts the kept states back.
  virtual void HoldInputActions() = 0;
  virtual void RestoreInputActions() = 0;
};

class LeastUiGameServices final : public UiGameServices {
 public:
  int32_t PauseState() override { return 0; }
  bool IsCinematicActive() override { return false; }
  bool IsInputDown(int32_t, int32_t) override { return false; }
  bool IsInputDevicePresent(int32_t) override { return true; }
  bool ScriptVariable(const Player&, const char*) override { return false; }
  bool PlayerStateFlag(const Player&, int16_t, uint32_t) override { return false; }
  float SafeFrame() override { return 1.0f; }
  float Brightness() override { return 1.0f; }
  void SetBrightness(float) override {}
  void SetSafeFrame(float) override {}
  bool DisplaySwitch() override { return false; }
  void SetDisplaySwitch(bool) override {}
  void SetCursorCapture(bool) override {}
  void RequestQuit() override {}
  void SetPauseState(int32_t) override {}
  void SetSaveStorageState(int32_t) override {}
  const char* GameModeName(int32_t) override { return nullptr; }
  uint32_t ProfileProgress() override { return 0; }
  const char* RelicImage(int32_t) override { return nullptr; }
  void InstallSaveActivityCallback(SaveActivityCallback) override {}
  const InputActionState* PlayerActionStates(const Player&) override { return nullptr; }
  bool IsEndingNetRound() override { return false; }
  void RequestProfileSave(bool) override {}
  int32_t ChosenLanguage() override { return 0; }
  void SetChosenLanguage(int32_t) override {}
  bool HasVoiceArchive(int32_t) override { return false; }
  int32_t CurrentLanguage() override { return 0; }
  void SwitchLanguage(int32_t) override {}
  bool IsAtMainMenu() override { return false; }
  const char* LanguageImage(uint32_t) override { return nullptr; }
  bool ChoosesVoiceLanguage() override { return false; }
  int32_t CurrentVoiceLanguage() override { return 0; }
  void SwitchVoiceLanguage(int32_t) override {}
  void FastTravel(const char*, uint32_t) override {}
  void ResetInputActionType(int32_t) override {}
  void HoldInputActions() override {}
  void RestoreInputActions() override {}
};

ServiceSlot<UiGameServices>& UiGameServicesSlot();
/// UiGameServicesSlot().Get().
UiGameServices& GetUiGameServices();

}  // namespace zyn
