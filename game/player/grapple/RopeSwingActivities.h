#pragma once
// The Update handlers of player controller 0 that drive the rope's user body while she hangs
// on the grapple's rope (her position follows that body): the rope tension's ease (entry 128),
// tracking the wall she hangs against (129), the wall-run swing held in the wall's plane with
// the stick pushing sideways (130, also its Enter) and the free rope swing that the stick pumps,
// reels and turns (135). They run in her frame update, outside the physics step; each does
// nothing without her grapple, and all but the wall run's Enter need what the rope is attached
// to.
//
//   Running(130, &zyn::Grapple_WallRunSwing_Enter, nullptr, &zyn::Grapple_EndRappel_Exit,
//           &zyn::Grapple_WallRunSwing_Update)

namespace zyn {

class StateControl;

/// Entry 128 Update: the pull on the anchor eases from the tuning's start tension to its end
/// tension over N frames (a cosine ease), scaled by the anchor's pull factor; N frames of a
/// still anchor, or a pull the rope cannot make, set the give-up flag 0x400.
void Grapple_RopeTensionEase(StateControl* ctx);
/// Entry 129 Update: her weight on the user body, the wall refound against the first slot (the
/// fifth miss in a row drops it), the wall under the swing in the third slot, and she hangs
/// from the rope turned toward the wall.
void Grapple_WallTrack(StateControl* ctx);
/// Entry 130 Enter: the reel stops, the user body is held in the plane of the first (else the
/// second) slot's wall, its velocity the grapple velocity's part in that plane (at most the
/// wall run's speed), and the flag word is the swing-limit latch 0x1000 alone.
void Grapple_WallRunSwing_Enter(StateControl* ctx);
/// Entry 130 Update: the push-back at the swing limit, the stick's sideways push or reel, the
/// stall push-back without input, and the held plane turned to face the selected wall.
void Grapple_WallRunSwing_Update(StateControl* ctx);
/// Entry 135 Update: the rope's drag beyond its angle, the speed cap, the stick's pump forward
/// or back, the reel from the stick or a pending length change, and her turn toward the stick.
void Grapple_RopeSwing(StateControl* ctx);

}  // namespace zyn
