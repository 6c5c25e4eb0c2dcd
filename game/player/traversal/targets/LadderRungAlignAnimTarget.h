#pragma once
// The ladder's animation target: a step onto a ladder plays an animation whose root motion
// was authored for an ideal rung, and the target moves the end of that motion onto the rung
// the ladder offers nearest where the animation would take her (clamped to the rungs she may
// target), the stand-off distance out from the ladder and centred between its rails.
// Entry 74's PreEnter and PreContinue align her at once (alignment mode 1) or give her this
// target (mode 2) for the animation script to apply.
//
//   player.SetAnimTarget(new zyn::LadderRungAlignAnimTarget());   // entry 74, mode 2
//   ... the layer's script fills choice 0 and applies it: target->Apply(layer);

#include "engine/anim/layered/AnimTarget.h"
#include "engine/core/math/Quaternion.h"
#include "engine/core/math/Vector.h"

namespace zyn {

class Player;
class StateControl;
struct Markup;

class LadderRungAlignAnimTarget final : public AnimTarget {
 public:
  /// Aligns the root motion of choice 0's first request (mirrored with the layer) onto the
  /// rung of her target ladder, keeps the pose as her last end pose and plays choice 0 as it
  /// stands. Nothing without a player, a request, or a ladder the rungs can be measured on.
  void Apply(AnimLayer& layer) override;
};

namespace Ladder {

/// Where the root ends on the ladder for a root motion that rises by `rise`: the rung at her
/// height moved by the rungs the motion climbs (truncated toward zero from half a rung),
/// clamped to [0, rung count - untargetable rungs], centred between the rails and the
/// stand-off out from the ladder; `normal` is the ladder's. False (nothing written) for a
/// ladder of fewer than three points, coincident points, or a rung spacing of 0 or less.
bool RungDestination(const Player& player, const Markup& ladder, float rise, Vector3* destination, Vector3* normal);

}  // namespace Ladder

/// Entry 74 PreEnter and PreContinue (controller 0): by the alignment mode of the state's
/// animation record, mode 1 aligns the state's own animation onto the rung at once (no
/// mirroring, nothing stored or played; nothing for an animation her table does not hold),
/// mode 2 gives her a new ladder target, other modes nothing.
void Ladder_AlignToRung(StateControl* ctx);

}  // namespace zyn
