#pragma once
// The attach set-ups that entry 25's PreEnter runs by attach kind before a move onto a markup
// begins (232 the candidate taken as it is, 234 approach align, 235 wall-crawl pose, 627 offset pose, 628 segment attach, 629
// joint step), the ground attach that starts a jump without a target, and the frame a pole
// attach aligns her to. Each set-up takes the state control and whether the kind came from
// entry 133 (only kind 628 reads it).
//
//   if (zyn::AttachSetup setup = zyn::FindAttachSetup(628)) setup(ctx, true);
//   zyn::Vector3 x, y, z;
//   zyn::PoleAttachFrame(*hero, &x, &y, &z, offset);

#include <cstdint>

#include "engine/core/math/Quaternion.h"
#include "engine/core/math/Vector.h"

namespace zyn {

class Instance;
class Player;
class StateControl;
struct Markup;

/// Kind 232: she takes her candidate as her target and nothing more: her end pose and animation
/// target stay as the state left them, for a move whose animation alone carries her on.
void SetUpTakeCandidate(StateControl* ctx, bool modeFrom133);
/// Kind 234: for a state playing an animation (mode 1), the animation's end placed the tuning
/// stand-off short of her approach point (a ledge candidate's point, of target kind 5 to 7),
/// facing against her approach direction (the ledge's outward direction there).
void SetUpApproachAlign(StateControl* ctx, bool modeFrom133);
/// Kind 235: her end pose on the wall-crawl surface point at her height, the tuning stand-off
/// out along the surface's horizontal normal, facing the surface; a network-driven player takes
/// her own +y axis as the normal.
void SetUpWallCrawlPose(StateControl* ctx, bool modeFrom133);
/// Kind 627: her end pose entry 66 out along the candidate's outward direction from the
/// candidate point (her attach point without authority), turned by entry 69 (degrees); the
/// candidate acquired with that offset, and her heading offset against the attach direction.
void SetUpOffsetAttachPose(StateControl* ctx, bool modeFrom133);
/// Kind 628: her attach record on the segment under her parameter (the attach parameter when the
/// kind came from entry 133, else the candidate's) of her flagged current target or the
/// candidate; her first layer mirrored to the side she faces while entry 28 holds true; her
/// animation target at the attach point. No markup attaches her to none.
void SetUpSegmentAttach(StateControl* ctx, bool reattach);
/// Kind 629: her animation target the tuning step along the segment from the joint nearest her
/// attach parameter (from its far end, mirrored), facing square to the segment.
void SetUpJointStepAttach(StateControl* ctx, bool modeFrom133);

/// The false branch of entry 141's on-set: her candidate becomes a free jump along her heading
/// from where she stands, committed at that heading, with the pending attach -1 and the attach
/// word 0 (alias Player::StartGroundAttach).
void StartGroundAttach(StateControl* ctx);

/// The markup becomes her current target, with its owner's handle (alias
/// Player::SetAttachedMarkup); null drops it.
void SetAttachedMarkup(Player& player, Markup* markup);
/// The outward direction of a markup at a segment, unit; without a markup her own +y axis
/// (alias Player::GetAttachNormal).
Vector3 GetAttachNormal(const Instance& instance, const Markup* markup, int32_t segment, const Vector3& point);
/// Her animation target placed so that a root motion (rotation q, translation t) ends at
/// `position` with `rotation` (alias Player::AlignAnimEndPose).
void AlignAnimEndPose(Player& player, const Quaternion& rotation, const Vector3& position, const Quaternion& q,
                      const Vector3& t);
/// The pole attach frame at the point of her current target's first segment nearest her
/// position + t: z against the pole's direction; on a vertical pole y the horizontal unit
/// direction from that point to her (her facing when she stands on the pole's line), else x
/// her world x axis made level; the third axis completes the right-handed frame. The identity
/// axes without a target.
void PoleAttachFrame(const Instance& instance, Vector3* x, Vector3* y, Vector3* z, const Vector3& t);

}  // namespace zyn
