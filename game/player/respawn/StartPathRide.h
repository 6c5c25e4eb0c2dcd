#pragma once
// The benchmark's walk: a local player born at a start point whose placement has a path rides
// that path. A path's play position is its placement's, so it has one rider: a start object
// whose instances ride their placement's path (one without the object flag that forbids it)
// stops riding when she takes it. A player comes back from a save as a moved instance, which
// keeps no path play of its own, so a restore puts her back on the path at its point nearest
// where she was saved.
//
//   if (shell.RidesStartPaths()) zyn::RideStartPath(*player->instance, *start);
//   after a restore's births:    zyn::RideStartPathsAgain();

#include <cstdint>

namespace zyn {

class Instance;
struct IntroRecord;

/// Hands the start placement's path to the rider: the placement's own instance stops riding
/// it, and the rider is placed on it. False, with nothing changed, when the placement has no
/// path.
bool RideStartPath(Instance& rider, const IntroRecord& start);

/// While the shell asks for start-path rides, every local player riding no path takes her
/// start point's path again (the start unit's start placement for her record's start index),
/// from its point nearest where she stands, without moving; how many do.
uint32_t RideStartPathsAgain();

}  // namespace zyn
