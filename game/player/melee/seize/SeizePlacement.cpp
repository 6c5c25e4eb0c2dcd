/*
 * Turns a placement record into the position, rotation, timing and flags that each character of a
 * seize publishes through its own variables. ApplySeizePlacement chooses the order of the two
 * sides and PlaceSeizeParticipant works through one side: anchor, offset, height, facing, then the
 * variables. The second side can build on the first through the shared `previous` anchor, so the
 * order changes the result. The code here moves a character directly only in height; a floated
 * height keeps its step and end time in two variables on the character between frames. The
 * correction and the event come after the sides are placed.
 */
#include "game/player/melee/seize/SeizePlacement.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/core/events/EventManager.h"
#include "engine/core/events/EventSystem.h"
#include "engine/core/math/Quaternion.h"
#include "engine/core/math/Scalar.h"
#include "engine/core/symbols/Symbol.h"
#include "engine/core/variables/VariableRef.h"
#include "engine/instance/Instance.h"
#include "engine/instance/InstanceOrientation.h"
#include "game/components/neighbours/ShellNeighbour.h"
#include "game/player/activities/ActivityAccess.h"
#include "game/player/melee/MeleeAttack.h"
#include "game/player/melee/MeleeData.h"
#include "game/player/melee/seize/SeizeAnchors.h"
#include "game/player/melee/seize/SeizeCorrection.h"
#include "game/player/melee/seize/SeizeGround.h"
#include "game/player/services/objects/FamilyElements.h"
#include "platform/processor/PortableMath.h"

namespace zyn {

namespace {
constexpr Vector3 kPlacementUp{0.0f, 0.0f, 1.0f, 0.0f};
// The facing rotation carries this local +Y axis onto the chosen direction, so local -Y ends up
// pointing the opposite way.
constexpr Vector3 kLocalBackward{0.0f, 1.0f, 0.0f, 0.0f};
constexpr Vector3 kNoDirection = {};
constexpr float kPlacementFramesPerSecond = 30.0f;
constexpr float kPlacementMsPerFrame = 1000.0f / 30.0f;

enum SeizeHeightKind : uint32_t {
  kHeightPosition = 0,
  kHeightGroundBelow = 1,
  kHeightElement = 2,
  kHeightCharacter = 3,
  kHeightHigherGround = 4,
  kHeightBetweenGrounds = 5,
  kHeightPartner = 6,
};
enum SeizeHeightMode : uint32_t { kHeightPublished = 0, kHeightAtOnce = 1, kHeightFloated = 2 };
enum SeizeOffsetFrame : int32_t { kOffsetAnchorFrame = 0, kOffsetFacingFrame = 1 };
enum SeizeFacingMode : int32_t { kFacingAlongTarget = 0, kFacingFromTarget = 1, kFacingFixed = 2 };
constexpr uint32_t kPlacedOnApplyOnly = 0;
constexpr uint32_t kPlacedWithCorrection = 1;

VariableRef PlacementVariable(Instance& owner, uint16_t symbol) { return VariableRef(owner, Symbol::FromId(symbol)); }
// Height added on each floating frame: StartHeight writes it, HeightStep reads it back.
VariableRef FloatZStep(Instance& owner) { return VariableRef::MakeInstanceVariable(owner, "fFloatZPerFrame"); }
// Game clock ms at which the float stops. Zero or less means no float is running, which is why
// HeightStep stores -1 when it finishes.
VariableRef FloatZEnd(Instance& owner) { return VariableRef::MakeInstanceVariable(owner, "fFloatZPerFrameEndTime"); }

uint32_t PlacementClock() { return GetShellNeighbour().GameClockMs(); }

void SetHeight(Instance& character, float z) {
  SetInstancePosition(character, {character.position.x, character.position.y, z, 0.0f});
}

Vector3 PlacementAdd(const Vector3& a, const Vector3& b) { return {a.x + b.x, a.y + b.y, a.z + b.z, 0.0f}; }
Vector3 PlacementSub(const Vector3& a, const Vector3& b) { return {a.x - b.x, a.y - b.y, a.z - b.z, 0.0f}; }

bool IsAnyOffset(const SeizePlacementSide& side) {
  return side.offsetUsed != 0 && (side.offset[0] != 0 || side.offset[1] != 0 || side.offset[2] != 0);
}

/// The offset of the side turned into the frame it names.
Vector3 TurnedOffset(const SeizePlacementSide& side, const SeizeAnchor& anchor, Instance& character, Instance* linked) {
  const Vector3 offset{static_cast<float>(side.offset[0]), static_cast<float>(side.offset[1]),
                       static_cast<float>(side.offset[2]), 0.0f};
  if (side.offsetFrame == kOffsetAnchorFrame) return TransformVector(offset, anchor.frame);
  // A frame value other than 0 or 1 leaves the offset along the world axes.
  if (side.offsetFrame != kOffsetFacingFrame) return offset;
  // When the side is anchored on the character itself, or on a linked instance that is absent, the
  // character's own forward sets the frame instead of the line from the anchor to the character.
  const bool ownAxis = side.anchorKind == kAnchorSelf || (side.anchorKind == kAnchorLinked && linked == nullptr);
  const Vector3 own = activity::ForwardOf(character);
  Vector3 toward = PlacementSub(character.position, anchor.position);
  // Without ground alignment the vertical part is dropped, so a height difference to the anchor
  // does not tip the offset.
  if (side.groundAlign == 0) toward.z = 0.0f;
  const Vector3 forward = ownAxis ? own : UnitOr(toward, own);
  return TransformVector(offset, FrameFacing(forward, kNoDirection));
}

/// The facing of a ground-aligned side tilted by the slope between the two ground points.
Quaternion TiltedRotation(const Vector3& facing, Instance& character, Instance* partner, bool reverse) {
  const Vector3 own{character.position.x, character.position.y, GroundHeightBelow(&character, partner), 0.0f};
  const Vector3 other = partner != nullptr
                            ? Vector3{partner->position.x, partner->position.y, GroundHeightBelow(partner, &character), 0.0f}
                            : own;
  const Vector3 slope = UnitOr(PlacementSub(own, other), kNoDirection);
  // The clamp matters because rounding can push the dot product of two unit vectors just past 1,
  // where acos returns NaN. Example: partner ground at (0, 0, 0) and own ground at (4, 0, 3) give
  // slope (0.8, 0, 0.6); a facing of (1, 0, 0) yields acos(0.8), about 36.9 degrees, and is tilted
  // up onto the slope.
  float angle = std::acos(ClampFloat(Dot3(facing, slope), -1.0f, 1.0f));
  // The reversed facing points the other way along the slope, so it has to tilt down where the
  // plain one tilts up; a falling slope flips the sign once more.
  if (reverse) angle = -angle;
  if (slope.z < 0.0f) angle = -angle;
  const Vector3 turned = reverse ? Vector3{-facing.x, -facing.y, facing.z, 0.0f} : facing;
  // A vertical facing has no cross product with up, so the X axis stands in for it.
  const Vector3 axis = UnitOr(Cross(turned, kPlacementUp), {1.0f, 0.0f, 0.0f, 0.0f});
  const Vector3 tilted = QuaternionRotate(Quaternion::FromAxisAngle(axis, angle), turned);
  Quaternion q;
  // The tilted direction belongs to the backward axis, so the frame is built to face its negation.
  q.FromMatrix(FrameFacing({-tilted.x, -tilted.y, -tilted.z, 0.0f}, kNoDirection));
  return q;
}

/// The direction the side's local backward axis turns onto; zero when the mode names none.
Vector3 SideFacingDirection(const SeizeAnchorContext& context, const SeizePlacementSide& side) {
  if (side.facingMode == kFacingFixed) {
    const float a = side.facingAngle * kRadiansPerDegree;
    // Angle 0 gives (0, -1, 0) and 90 degrees gives (1, 0, 0).
    return {Sin(a), -Cos(a), 0.0f, 0.0f};
  }
  if (side.facingMode != kFacingAlongTarget && side.facingMode != kFacingFromTarget) return kNoDirection;
  const SeizeAnchor target =
      ResolveSeizeAnchor(context, static_cast<uint32_t>(side.facingTargetKind), side.facingElement, side);
  if (side.facingMode == kFacingAlongTarget) {
    // This is the target's own Y axis; turning the character's Y axis onto it gives both the same
    // heading.
    return {target.frame.m[1][0], target.frame.m[1][1], target.frame.m[1][2], 0.0f};
  }
  // Runs from the target to the character. As the backward axis is laid on it, the character's
  // local -Y looks at the target.
  return PlacementSub(context.character->position, target.position);
}

Quaternion SideFacingRotation(const Vector3& direction, const SeizePlacementSide& side, Instance& character,
                          Instance* partner) {
  Vector3 d = direction;
  if (side.horizontalFacing != 0) d.z = 0.0f;
  Vector3 unit = UnitOr(d, kNoDirection);
  // No direction is left when the mode names none, when the character stands on the target, or
  // when a vertical direction was flattened above. The current rotation is then kept.
  if (unit.x == 0.0f && unit.y == 0.0f && unit.z == 0.0f) return character.GetRotationQuaternion();
  // The tilt handles the reversal itself, so this return must stay ahead of the negation below or
  // the facing would be reversed twice.
  if (side.groundAlign != 0) return TiltedRotation(unit, character, partner, side.reverseFacing != 0);
  if (side.reverseFacing != 0) unit = {-unit.x, -unit.y, -unit.z, 0.0f};
  Quaternion q;
  q.FromTwoVectors(kLocalBackward, unit);
  return q;
}

/// The per-frame height of a mode-0 side: at once, or the float over frames.
void HeightStep(Instance& character, Instance* partner, const SeizePlacementSide& side, const SeizePlacement& placement) {
  if (side.heightMode == kHeightAtOnce) {
    SetHeight(character, GetSeizePlacementHeight(side, &character, partner, placement, character.position));
    return;
  }
  if (side.heightMode != kHeightFloated) return;
  const float end = FloatZEnd(character).GetFloat();
  // Written as a negation so that a NaN end time also counts as no float.
  if (!(end > 0.0f)) return;
  const double clock = static_cast<double>(PlacementClock());
  if (clock < end) {
    SetHeight(character, character.position.z + FloatZStep(character).GetFloat());
  } else if (clock > end) {
    // The finished float snaps to the partner's height whatever the side's height kind; without a
    // partner the last stepped height stays. A clock exactly equal to the end neither steps nor
    // finishes, leaving that to a later reading.
    if (partner != nullptr) SetHeight(character, partner->position.z);
    FloatZEnd(character).SetFloat(-1.0f);
  }
}

/// Height mode 1 sets the height at once; mode 2 starts the float and keeps the character's
/// own height in what is published.
void StartHeight(Instance& character, const SeizePlacementSide& side, float height, Vector3* published) {
  if (side.heightMode == kHeightAtOnce) {
    SetHeight(character, height);
  } else if (side.heightMode == kHeightFloated) {
    const float rise = height - character.position.z;
    const float duration = side.floatDuration;
    // The duration counts frames: a rise of 50 over 10 frames steps by 5. A duration of zero or
    // less puts the whole rise into one step.
    FloatZStep(character).SetFloat(duration > 0.0f ? rise / duration : rise);
    // The end lies one frame short of the full duration: 10 frames end 9 * 33.3 = 300 ms from now.
    FloatZEnd(character).SetFloat(static_cast<float>(PlacementClock()) + (duration - 1.0f) * kPlacementMsPerFrame);
    // Publishing the final height here would ask for the whole rise at once while the float is
    // still climbing.
    published->z = character.position.z;
  }
}
}  // namespace

float GetSeizePlacementHeight(const SeizePlacementSide& side, Instance* character, Instance* partner,
                              const SeizePlacement& placement, const Vector3& position) {
  switch (side.heightKind) {
    case kHeightPosition:
      return position.z;
    case kHeightGroundBelow:
      return GroundHeightBelow(character, partner);
    case kHeightElement: {
      FamilyElement element;
      // An element that is not found falls back to the height of the position passed in.
      return GetFamilyElement(SeizeElementOwner(placement, character, partner), side.facingElement, &element)
                 ? element.position.z
                 : position.z;
    }
    case kHeightCharacter:
      return character != nullptr ? character->position.z : position.z;
    case kHeightHigherGround:
      if (partner == nullptr) return GroundHeightBelow(character, nullptr);
      return std::max(GroundHeightBelow(character, partner), GroundHeightBelow(partner, character));
    case kHeightBetweenGrounds:
      if (partner == nullptr) return position.z;
      // Moves the position by half the step from the character's ground to the partner's: position
      // 10 with grounds at 0 and 4 gives 12.
      return position.z + 0.5f * (GroundHeightBelow(partner, character) - GroundHeightBelow(character, partner));
    case kHeightPartner:
      return partner != nullptr ? partner->position.z : position.z;
    default:
      return 0.0f;
  }
}

void PlaceSeizeParticipant(Instance* linked, Instance* character, Instance* partner, const SeizePlacementSide& side,
                           const SeizePlacement& placement, bool applying, SeizeAnchor* previous) {
  if (character == nullptr) return;
  if (side.mode == kPlacedOnApplyOnly && !applying) {
    HeightStep(*character, partner, side, placement);
    return;
  }
  // Kind 6 names the side placed before this one, also for the facing below.
  const SeizeAnchor before = *previous;
  // The context points at the copy because `*previous` is overwritten below, before the facing is
  // resolved through this same context.
  const SeizeAnchorContext context{character, partner, linked, &placement, &before};
  uint16_t element = 0;
  // Copies the two bytes out, since the raw parameter need not be aligned for a 16-bit read.
  memcpy(&element, side.anchorParameter, sizeof element);
  SeizeAnchor anchor = ResolveSeizeAnchor(context, side.anchorKind, element, side);
  // Only anchors on one of the two characters are dropped to the ground; other kinds keep the
  // height they resolved to. A partner anchor without a partner uses the character's own ground.
  if (side.groundAlign != 0 && (side.anchorKind == kAnchorSelf || side.anchorKind == kAnchorPartner)) {
    Instance* on = side.anchorKind == kAnchorSelf || partner == nullptr ? character : partner;
    anchor.position.z = GroundHeightBelow(on, on == character ? partner : character);
  }
  Vector3 position = anchor.position;
  if (IsAnyOffset(side)) position = PlacementAdd(position, TurnedOffset(side, anchor, *character, linked));
  *previous = anchor;
  // The next side sees this position with the offset but before the height kind is applied, so it
  // inherits the offset and not the lift. The frame's translation is updated with it to keep the
  // two in agreement.
  previous->position = position;
  previous->frame.SetTranslation(position);
  previous->valid = true;

  const float height = GetSeizePlacementHeight(side, character, partner, placement, position);
  position.z = height;
  // An at-once height moves the character here, before the facing below reads its position, so a
  // facing taken from the target already includes the new height.
  StartHeight(*character, side, height, &position);
  const Quaternion rotation = SideFacingRotation(SideFacingDirection(context, side), side, *character, partner);

  PlacementVariable(*character, side.positionSymbol).SetVector(position.x, position.y, position.z);
  PlacementVariable(*character, side.rotationSymbol).SetQuaternion(rotation.x, rotation.y, rotation.z, rotation.w);
  // Converted to frames at 30 per second: a placement time of 0.5 is published as 15.
  PlacementVariable(*character, side.timeSymbol).SetFloat(side.placementTime * kPlacementFramesPerSecond);
  PlacementVariable(*character, side.waitSymbol).SetBool(side.waitValue);
  // The ids are written only at the start, so per-frame calls leave them as they are.
  if (applying) {
    PlacementVariable(*character, side.idSymbol).SetInt(side.idUsed != 0 ? side.idValue : kSeizeUnsetId);
    PlacementVariable(*character, side.alignmentSymbol).SetInt(side.groundAlign != 0 ? side.alignmentValue : kSeizeUnsetId);
  }
}

void ApplySeizePlacement(Instance* attacker, Instance* defender, const SeizePlacement* placement, bool applying,
                         Instance* linked) {
  if (placement == nullptr) return;
  const SeizePlacementSide& first = placement->attacker;
  const SeizePlacementSide& second = placement->defender;
  SeizeAnchor previous;
  if (attacker != nullptr && defender != nullptr) {
    // The attacker's half refers to the previous side, so the defender must be placed first;
    // otherwise `previous` would not yet hold its result.
    if (first.anchorKind == kAnchorPreviousSide || first.facingTargetKind == static_cast<int32_t>(kAnchorPreviousSide)) {
      PlaceSeizeParticipant(linked, defender, attacker, second, *placement, applying, &previous);
      PlaceSeizeParticipant(linked, attacker, defender, first, *placement, applying, &previous);
    } else {
      PlaceSeizeParticipant(linked, attacker, defender, first, *placement, applying, &previous);
      PlaceSeizeParticipant(linked, defender, attacker, second, *placement, applying, &previous);
    }
  } else if (attacker != nullptr) {
    PlaceSeizeParticipant(linked, attacker, nullptr, first, *placement, applying, &previous);
  } else if (defender != nullptr) {
    PlaceSeizeParticipant(linked, defender, nullptr, second, *placement, applying, &previous);
  }
  const bool correctionWanted = first.mode == kPlacedWithCorrection || second.mode == kPlacedWithCorrection;
  if (attacker != nullptr) {
    // Per-frame calls go on only when a side is in mode 1. Returning early loses no event, as
    // events are sent only when applying.
    if (!applying && !correctionWanted) return;
    // One vector is computed from the whole placement and handed to both sides, so it has to
    // follow the placing of both.
    const Vector3 c = ComputeSeizeCorrection(*placement, MeleeData::Of(attacker), attacker, defender);
    ApplyPlacementCorrection(attacker, first, c, !applying);
    ApplyPlacementCorrection(defender, second, c, !applying);
  }
  // The event is read from the attacker's half alone and sent to whichever characters are present;
  // zero means none.
  if (!applying || first.event == 0) return;
  if (attacker != nullptr) GetEventManager()->Send(first.event, attacker, 0, nullptr, 0);
  if (defender != nullptr) GetEventManager()->Send(first.event, defender, 0, nullptr, 0);
}

}  // namespace zyn
