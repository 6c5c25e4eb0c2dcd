#pragma once
// Where the player steps off an edge: by the move direction entry 172 names, a ray down
// behind her (a step back off the edge) or ahead of her (a step forward down), and her
// step-off point on the floor it finds; and whether an object of kind 3 lies just ahead of
// her feet.
//
//   if (zyn::ProbeStepOffPoint(ctx)) ... player->stepOffPoint
//   if (zyn::HasKind3ObjectAhead(*hero)) ...

namespace zyn {

class Instance;
class StateControl;

/// Move-direction code 6: a ray down 5 behind her, as long as her step height and 10 more;
/// on a hit her step-off point is her place at the floor's height, 18 further back. Code 5:
/// a ray down from 48 ahead of her, raised by her step distance s and 2 s long; on a hit the
/// point is where it hit. Other codes probe nothing. True when the point was set (alias
/// Probe::StepOffPoint).
bool ProbeStepOffPoint(StateControl* ctx);
/// A ray straight down from her kind-3 probe height, her kind-3 probe distance ahead, over the
/// kind-3 probe length (tuning 2244, 2248, 2252): true when it meets a shape of an instance
/// whose object is of type 3 (alias Probe::HasKind3ObjectAhead); false for an instance that is
/// not a player.
bool HasKind3ObjectAhead(Instance& instance);

}  // namespace zyn
