#pragma once
// The menus' loading screen as the world code sees it: the screen object the shell's wait
// step opens while it pumps the file system, kept by the menus until closed. The menus sit
// above the world, so they implement this; the least one never has a screen open.
//
//   zyn::CloseLoadingScreen();   // deletes the open loading screen, if any, and forgets it
//
// Main thread only.

#include "engine/core/statics/Service.h"

namespace zyn {

class MenuLoadingScreen {
 public:
  virtual ~MenuLoadingScreen() = default;
  /// True while the loading screen object is open.
  virtual bool IsOpen() const = 0;
  /// Deletes the open screen object and forgets it; only called while one is open.
  virtual void DeleteOpen() = 0;
};
ServiceSlot<MenuLoadingScreen>& MenuLoadingScreenSlot();

/// When the menus' loading screen is open, deletes it and forgets it; otherwise nothing.
void CloseLoadingScreen();

}  // namespace zyn
