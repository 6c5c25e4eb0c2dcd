#pragma once
// The game's side of instance birth and removal: the game notifier hears of births and
// removals, the save system's birth waiters run when the instance they wait for is born and
// are dropped with the instance that waits, and the saved state answers whether a
// placement's id is taken. Installed by the instance-system start-up;
// births start the animated component of objects with a graph set and removal destroys it;
// the steps of subsystems not built yet stay empty.
//
//   zyn::InstallGameInstanceSteps();     // InitInstanceSystem

namespace zyn {

/// Installs the game's birth and removal steps, saved intro state and component parts for good.
void InstallGameInstanceSteps();

}  // namespace zyn
