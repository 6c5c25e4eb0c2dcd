#pragma once
// What the Flash UI asks of the layers above it (menu manager, menu states, game flow, shell
// input and screen): one interface, filled by those layers; until they install theirs the
// least default answers as a game with no menus, no pause, no input and a 720-line screen.
//
//   zyn::GetFlashUiHooks().LocalizeString("$MENU_START");
//   FakeHooks fake;  zyn::ScopedService<zyn::FlashUiHooks> use(zyn::FlashUiHooksSlot(), fake);

#include <cstdint>

#include "engine/core/statics/Service.h"
#include "game/ui/flash/ScaleformMovieDesc.h"

namespace zyn {

class IScaleformMovieInstance;

/// The device's display area (Part of the render device): letterboxing and sizes in pixels.
struct FlashDisplayArea {
  bool letterboxed = false;
  int32_t left = 0, top = 0, width = 1280, height = 720;
  int32_t fullWidth = 1280, fullHeight = 720;
};

/// The UI band the 2D pass gives the render device.
struct FlashUiBand {
  bool enabled = false;
  int32_t left = 0, right = 0, top = 0, bottom = 0;
};

class FlashUiHooks {
 public:
  virtual ~FlashUiHooks() = default;

  // Menus.
  /// The movie record of a UI movie definition by name, or null.
  virtual const ScaleformMovieDesc* FindMovieDefinitionByName(const char* name) = 0;
  /// The menu manager forgets a movie instance that is going.
  virtual void ForgetMovie(IScaleformMovieInstance* instance) = 0;
  /// Whether the menu manager's string table is loaded.
  virtual bool HasStringTable() = 0;
  /// The localised text of a "$" key; the key itself when unknown.
  virtual const char* LocalizeString(const char* key) = 0;
  /// The current menu state (-1 none).
  virtual int32_t CurrentMenuStateId() = 0;
  /// Whether the main tracker's current state is the main menu (masks of world movies are
  /// drawn only there).
  virtual bool InMainMenuState() = 0;
  /// The menu state of a name (exact), -1 when unknown.
  virtual int32_t FindMenuStateId(const char* name) = 0;
  /// Stores the selection pair of the loadout edit screen.
  virtual void SetSkillSelection(int32_t first, int32_t second) = 0;
  /// Whether the local player's HUD shows its status menu or a full-screen state, or a
  /// full-screen movie or cinematic plays (the pickup prompts hide then).
  virtual bool FullScreenUiActive() = 0;
  /// Requests the object that carries a font movie; its record once the object is resident.
  virtual const ScaleformMovieDesc* RequestFontMovie(uint16_t objectId) = 0;
  /// The general bank's font configuration, font movie record and its data id (null, null, 0 before).
  virtual const ScaleformFontConfiguration* FontConfiguration() = 0;
  virtual const ScaleformMovieDesc* FontMovieRecord() = 0;

  // Game flow.
  virtual void SetLevelLoadBlocked(bool blocked) = 0;
  virtual void RequestStateTransition() = 0;
  /// Whether the pause manager has paused the game (movies suspended while paused stop).
  virtual bool IsPauseActive() = 0;
  /// Whether the pause manager holds a pause; a movie that pauses the game adds and removes one.
  virtual bool IsPauseHeld() = 0;
  virtual void AddPauseHold() = 0;
  virtual void RemovePauseHold() = 0;
  /// The game's own pause (movies that stop while paused).
  virtual bool IsGamePaused() = 0;
  /// The game frame's time in frame units (1/30 s).
  virtual float GameFrameUnits() = 0;
  /// Whether the network layer is online.
  virtual bool IsOnline() = 0;

  // Input and screen.
  virtual bool MouseKeyboardActive() = 0;
  virtual bool TextPromptsEnabled() = 0;
  virtual bool InputSuspended() = 0;
  /// The cursor in the window, 0..1 each way.
  virtual void CursorPosition(float* u, float* v) = 0;
  /// An analog input value (269-272 the sticks) of an input slot.
  virtual float InputValue(int32_t slot, int32_t input) = 0;
  virtual bool InputDevicePresent(int32_t slot) = 0;
  virtual void SetSeizePromptFlag(bool on) = 0;
  /// "<font ...>[control]</font>" of an input action's binding into out.
  virtual void ButtonDisplayText(int32_t action, char* out, uint32_t capacity) = 0;
  virtual int32_t BackBufferHeight() = 0;
  virtual float DisplayAspectRatio() = 0;
  virtual FlashDisplayArea DisplayArea() = 0;
  virtual void SetUiBand(const FlashUiBand& band) = 0;

  // Post-process overrides the movies drive.
  virtual void SetColorCorrection(const char* name, float time, int32_t curve, int32_t slot) = 0;
  virtual void ReleaseColorCorrection(float time, int32_t curve, int32_t slot) = 0;
  virtual void SetBlurVignette(float a, float b, float c, float time, int32_t curve, int32_t slot) = 0;
  virtual void ReleaseBlurVignette(float time, int32_t curve, int32_t slot) = 0;
  virtual void ApplyGraphicsOverride(const char* name, float time, int32_t curve) = 0;
};

/// The hooks in force.
ServiceSlot<FlashUiHooks>& FlashUiHooksSlot();
FlashUiHooks& GetFlashUiHooks();

}  // namespace zyn
