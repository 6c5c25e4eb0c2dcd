#pragma once
// Builds the game's object model once, during the game start (after the notifier and the
// file-system layers, before the resource-type handlers and InitGame): the object-family
// registry with the engine's and the game's families, the clock accessor and the
// time-scale manager, the instance array and every component array in a fixed order, the
// game-wide managers beside the instances, and last the pause manager with the game's
// pause listener. The order is the contract: a component array must exist before any
// instance that carries the component, and family 2 must end with the game's handlers.
//
//   zyn::InitInstanceSystem();     // StartGame

namespace zyn {

/// Sets the object model up (main thread, once per process).
void InitInstanceSystem();

}  // namespace zyn
