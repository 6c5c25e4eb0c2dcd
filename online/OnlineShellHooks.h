#pragma once
// What the online layer needs of the game shell, which lies above it: the main tracker's
// state and its return to the main menu, the network-play flags, the game clock and the
// visual effects' slot reset. The shell installs its own; the least answers "not at the
// menu", does nothing and reads a clock of 0.
//
//   zyn::OnlineShellHooksSlot().Install(shellHooks);      // game start-up
//   if (zyn::GetOnlineShellHooks().MainTrackerState() == zyn::OnlineShellHooks::kMenuState) ...

#include <cstdint>

#include "engine/core/statics/Service.h"

namespace zyn {

class OnlineShellHooks {
 public:
  /// The main tracker's state word at the main menu.
  static constexpr int32_t kMenuState = 3;

  virtual ~OnlineShellHooks() = default;
  virtual int32_t MainTrackerState() = 0;
  /// Leaves the current game for the main menu (the tracker defers it while it must).
  virtual void ReturnToMainMenu(int32_t reason, int32_t second) = 0;
  /// Clears the shell's network-play flag and the main tracker's two network flags.
  virtual void ClearNetworkFlags() = 0;
  /// The game clock in milliseconds (advanced each frame by the frame's milliseconds).
  virtual uint32_t GameClockMilliseconds() = 0;
  /// Resets the visual effects' twelve-entry slot table.
  virtual void ResetEffectSlots() = 0;
};

ServiceSlot<OnlineShellHooks>& OnlineShellHooksSlot();
/// OnlineShellHooksSlot().Get().
OnlineShellHooks& GetOnlineShellHooks();

}  // namespace zyn
