#pragma once
// The pause menu over the running game: resume, return to the last save, quit (to the main
// menu, or out of the match), the option screens and the in-game save slots. Offline it pauses
// the game; in a network game the game runs on and the menu only takes the player's input. It
// closes itself after its panel's exit animation, timed here.
//
//   items: 0 resume, 1 last save, 2 quit, 3 mouse and keyboard, 4 graphics, 5 controls, 6 save

#include <cstdint>

#include "engine/core/callbacks/Callback.h"
#include "game/ui/menus/UiMenuStateGeneric.h"

namespace zyn {

class UiMenuStatePause final : public UiMenuStateGeneric {
 public:
  enum Item : int32_t { kResume, kLastSave, kQuit, kMouseKeyboard, kGraphics, kControls, kSave };
  /// What the end of the exit animation does.
  enum ExitAction : int32_t { kExitResume, kExitReload, kExitQuit };

  UiMenuStatePause(int32_t id, int32_t movieNumber, const char* panelClip);

  void OnAccept(int32_t value) override;
  bool OnEnter(int32_t from, int32_t to) override;
  void OnButtonDown(int32_t code, int32_t value) override;
  void OnButtonRepeat(int32_t code, int32_t value) override;
  void Update(float seconds) override;
  bool OnExit(int32_t from, int32_t to) override;
  void OnMouseEvent(int32_t kind, int32_t index, const char* target) override;
  void OnListboxHighlight(int32_t kind, int32_t index, const char* target) override;
  void PlayMenuSound(int32_t kind) override;

  /// True for the last-save and save items in a network game or while a cinematic or a
  /// full-screen movie runs.
  static bool IsPauseItemUnavailable(int32_t index);

  float exitTimer = 0.0f;
  bool acceptedThisFrame = false;
  int32_t exitAction = kExitResume;

 private:
  void OnPauseEvent(unsigned int /*event*/) {}
  void OnQuitAnswer(int answer, int user);
  void OnReloadAnswer(int answer, int user);
  /// Starts the exit animation that ends in the action.
  void BeginExit(float seconds, int32_t action);
  /// After a move that landed on an unavailable item, one more step the same way.
  void SkipUnavailable(int32_t direction);

  Callback1P<UiMenuStatePause, void, unsigned int> pauseRequester_;
  Callback2P<UiMenuStatePause, void, int, int> quitCallback_;
  Callback2P<UiMenuStatePause, void, int, int> reloadCallback_;
};

}  // namespace zyn
