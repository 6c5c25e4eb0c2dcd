#pragma once
// The screens between starting the program and play: legal, title, press start, profile load,
// the DLC mount step, attract mode, display calibration and safe frame, the new game's intro
// movie and the main-to-game handover. Most ask for the next screen as soon as they are
// entered, so a player sees the legal screen, the profile loading panel, then the main menu.
//
//   title (1) -> press start (2) -> profile load (3) [-> members (76), once] -> DLC step (58)
//     -> main menu (5);  new game: intro movie (63) -> main to game (18)

#include <cstdint>
#include <memory>

#include "engine/cinematic/MovieQueue.h"
#include "engine/sound/SoundOwner.h"
#include "game/ui/menus/UiMenuStateGeneric.h"

namespace zyn {

/// The word of the global menu-sound record of the confirm sound.
inline constexpr uint32_t kConfirmSoundWord = 22;

/// The front end's screen of the id, null for an id that is no front-end screen.
std::unique_ptr<UiMenuStateBase> CreateFrontEndState(int32_t id, int32_t movieNumber, const char* panelClip);

/// Plays the legal sound once on entry; the game flow moves on from it.
class UiMenuStateLegalScreen final : public UiMenuStateGeneric {
 public:
  using UiMenuStateGeneric::UiMenuStateGeneric;
  bool OnEnter(int32_t from, int32_t to) override;
};

/// Asks for press start at once.
class UiMenuStateTitleScreen final : public UiMenuStateGeneric {
 public:
  using UiMenuStateGeneric::UiMenuStateGeneric;
  bool OnEnter(int32_t from, int32_t to) override;
};

/// Waits for start (or passes straight on when the user manager is not busy); left alone for a
/// minute it shows the attract movie.
class UiMenuStatePressStart final : public UiMenuStateGeneric {
 public:
  static constexpr float kIdleSeconds = 60.0f;
  using UiMenuStateGeneric::UiMenuStateGeneric;
  bool OnEnter(int32_t from, int32_t to) override;
  bool OnExit(int32_t from, int32_t to) override;
  void OnButtonDown(int32_t code, int32_t value) override;
  void Update(float seconds) override;
  /// Asks the user manager to sign in; unless it is busy, on to profile load.
  void TryAdvance();

  float idleTimer = kIdleSeconds;
  SoundHandle startSounds[2];  ///< let go of with the screen

 private:
  void StopStartSounds();
};

/// Shows the loading panel at least a second, then the members prompt once (online, not yet
/// answered) or the DLC step.
class UiMenuStateProfileLoad final : public UiMenuStateGeneric {
 public:
  static constexpr float kMinShowSeconds = 1.0f;
  using UiMenuStateGeneric::UiMenuStateGeneric;
  bool OnEnter(int32_t from, int32_t to) override;
  bool OnExit(int32_t from, int32_t to) override;
  void Update(float seconds) override;

  float minShowTime = kMinShowSeconds;
  bool membersShown = false;
};

/// Asks for the main menu at once; after its wait, the main menu again (calibrated) or the
/// calibration screen.
class UiMenuStateMountDLC final : public UiMenuStateGeneric {
 public:
  static constexpr float kWaitSeconds = 2.0f;
  using UiMenuStateGeneric::UiMenuStateGeneric;
  bool OnEnter(int32_t from, int32_t to) override;
  void Update(float seconds) override;

  float waitTimer = kWaitSeconds;  ///< counted once, over every visit
};

/// Plays the attract movie; its end (or a skip) closes the menus and goes back to press start.
class UiMenuStateAttractMode final : public UiMenuStateGeneric, public MovieQueueListener {
 public:
  using UiMenuStateGeneric::UiMenuStateGeneric;
  bool OnEnter(int32_t from, int32_t to) override;
  void OnButtonDown(int32_t code, int32_t value) override;
  void Update(float seconds) override;
  void OnMoviePhase(int32_t phase) override;

  float startDelay = 0.0f;
};

/// The brightness (row 0) and contrast (row 1) sliders.
class UiMenuStateDisplayCalibration final : public UiMenuStateGeneric {
 public:
  using UiMenuStateGeneric::UiMenuStateGeneric;
  bool OnEnter(int32_t from, int32_t to) override;
  void OnButtonDown(int32_t code, int32_t value) override;
  void OnButtonRepeat(int32_t code, int32_t value) override;
  /// Every kind but the move sound plays as on any screen.
  void PlayMenuSound(int32_t kind) override;
  /// Moves the selected row's slider by `step`.
  void Step(int32_t step);

  float brightness = 1.0f;
  float contrast = 0.5f;
};

/// The safe-frame slider.
class UiMenuStateDisplaySafeFrame final : public UiMenuStateGeneric {
 public:
  using UiMenuStateGeneric::UiMenuStateGeneric;
  bool OnEnter(int32_t from, int32_t to) override;
  void OnButtonDown(int32_t code, int32_t value) override;
  void OnButtonRepeat(int32_t code, int32_t value) override;
  void PlayMenuSound(int32_t kind) override;
  void Step(int32_t step);

  float safeFrame = 1.0f;
};

/// Plays the new game's intro movie, then hands over to main to game.
class UiMenuStateIntroMovie final : public UiMenuStateGeneric, public MovieQueueListener {
 public:
  static constexpr int32_t kNoMovie = -1;
  using UiMenuStateGeneric::UiMenuStateGeneric;
  bool OnEnter(int32_t from, int32_t to) override;
  bool OnExit(int32_t from, int32_t to) override;
  void OnButtonDown(int32_t code, int32_t value) override;
  void Update(float seconds) override;
  void OnMoviePhase(int32_t phase) override;

  float startDelay = 0.0f;
  int32_t movieId = kNoMovie;
};

/// Starts play: loads the chosen save, a chapter or the new game's first level, and after two
/// seconds tells the main tracker the menus are done.
class UiMenuStateMain2Game final : public UiMenuStateGeneric {
 public:
  static constexpr float kHandoverSeconds = 2.0f;
  using UiMenuStateGeneric::UiMenuStateGeneric;
  bool OnEnter(int32_t from, int32_t to) override;
  void Update(float seconds) override;

  float handoverTimer = kHandoverSeconds;

 private:
  bool chapterRequested_ = false;
};

}  // namespace zyn
