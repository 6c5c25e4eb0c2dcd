#pragma once
// What the menu-state manager and its screens ask of the game around them: the clock, the
// frame's length, the menu input codes held down, whether input may reach the menus at all,
// the mouse pointer's capture, the menu sounds, and the menu manager's movies (loading a
// screen's movie by number, finding one it keeps open, routing a movie's calls, localising
// captions). GameMenuStateHost answers from the running game; tests hand the manager their own.
//
//   zyn::GameMenuStateHost host;
//   zyn::UiMenuStateManagerImpl states(host);

#include <cstdint>

#include "platform/flash/KitValue.h"

namespace zyn {

class IScaleformMovieInstance;
class MenuScreenOperations;
class SoundHandle;

class MenuStateHost {
 public:
  virtual ~MenuStateHost() = default;
  /// The game clock in milliseconds.
  virtual uint64_t NowMs() = 0;
  /// The length of this frame in seconds (the frame time scale of a 30 Hz frame).
  virtual float FrameSeconds() = 0;
  /// True while input code `code` is held down on the first input device.
  virtual bool IsInputDown(int32_t code) = 0;
  /// False while something above the menus takes the input: the game run state 1, a
  /// notification, the text chat taking typed text, or no first input device.
  virtual bool MenusMayTakeInput() = 0;
  /// Captures the mouse pointer for play (true) or frees it for the menus (false).
  virtual void SetCursorCapture(bool captured) = 0;
  /// True while the first local player's HUD still shows a screen that keeps the pointer.
  virtual bool HudKeepsPointer() = 0;
  /// Plays entry `entry` of the global menu sounds; nothing when there is no such entry.
  virtual void PlayMenuSound(uint32_t entry) = 0;
  /// Starts entry `entry` of the global menu sounds held by `handle` (left empty when there is
  /// no such entry), so that it can be stopped.
  virtual void StartMenuSound(uint32_t entry, SoundHandle* handle) = 0;
  /// Starts the results music of a round outcome (1 win, 2 defeat, 3 draw) held by `handle`;
  /// the handle stays empty when there is none.
  virtual void StartResultsMusic(int32_t outcome, SoundHandle* handle) = 0;
  /// Stops the sound the handle holds for the reason; a handle whose sound has ended is let go.
  virtual void StopSound(SoundHandle* handle, int32_t reason) = 0;

  /// A new copy of the menu movie of that number; null when it has no definition or cannot
  /// be made.
  virtual IScaleformMovieInstance* LoadMenuMovie(int32_t movieNumber) = 0;
  /// The first running copy of the menu movie of that number that is open already; null for
  /// none.
  virtual IScaleformMovieInstance* FindOpenMenuMovie(int32_t movieNumber) = 0;
  /// A call a screen's movie made, for the screen (mouse events, commands); 1 taken, -1 not.
  virtual int32_t RouteMovieCall(IScaleformMovieInstance* movie, const char* method, const flashkit::Value* args,
                                 uint32_t count, MenuScreenOperations* screen) = 0;
  /// The text of a caption key of the menu string table; the key itself when it has none.
  virtual const char* LocalizeString(const char* key) = 0;
  /// Shows or hides a HUD element (by its movie number) of the player of that instance.
  virtual void SetHudElementVisible(uint32_t playerInstanceId, int32_t element, bool visible) = 0;
  /// Shows or hides the whole HUD of the player of that instance.
  virtual void SetPlayerHudVisible(uint32_t playerInstanceId, bool visible) = 0;
};

/// The host of the running game: its clock, frame time scale, the game services' input and
/// pointer, the menu manager's notification, HUD and movie services and the global sound data.
class GameMenuStateHost final : public MenuStateHost {
 public:
  uint64_t NowMs() override;
  float FrameSeconds() override;
  bool IsInputDown(int32_t code) override;
  bool MenusMayTakeInput() override;
  void SetCursorCapture(bool captured) override;
  bool HudKeepsPointer() override;
  void PlayMenuSound(uint32_t entry) override;
  void StartMenuSound(uint32_t entry, SoundHandle* handle) override;
  void StartResultsMusic(int32_t outcome, SoundHandle* handle) override;
  void StopSound(SoundHandle* handle, int32_t reason) override;
  IScaleformMovieInstance* LoadMenuMovie(int32_t movieNumber) override;
  IScaleformMovieInstance* FindOpenMenuMovie(int32_t movieNumber) override;
  int32_t RouteMovieCall(IScaleformMovieInstance* movie, const char* method, const flashkit::Value* args,
                         uint32_t count, MenuScreenOperations* screen) override;
  const char* LocalizeString(const char* key) override;
  void SetHudElementVisible(uint32_t playerInstanceId, int32_t element, bool visible) override;
  void SetPlayerHudVisible(uint32_t playerInstanceId, bool visible) override;
};

}  // namespace zyn
