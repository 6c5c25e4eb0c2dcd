// The player's markup volumes and nearby object, her current markup and parameter with their
// replication, the press on a moving markup's owner, her grab points and the move along her
// current markup.
#include <cmath>

#include "engine/collision/geometry/RotatedBox.h"
#include "engine/core/containers/Array.h"
#include "engine/core/math/Euler.h"
#include "engine/core/math/Quaternion.h"
#include "engine/instance/GameInstanceUtilities.h"
#include "engine/instance/Instance.h"
#include "engine/instance/InstanceArray.h"
#include "engine/script/natives/world/MarkupTouches.h"
#include "engine/world/markup/MarkupManager.h"
#include "engine/world/markup/MarkupVolumeIndex.h"
#include "game/player/markup/MarkupLink.h"
#include "game/player/Player.h"
#include "game/player/handlers/markup/MarkupGeometry.h"
#include "game/player/traversal/markup/MarkupFacing.h"
#include "game/player/traversal/markup/PlayerMarkupReplication.h"
#include "game/player/traversal/search/SearchMath.h"
#include "game/player/traversal/targets/TraversalGrabPoints.h"
#include "game/player/services/network/PlayerNetwork.h"

namespace zyn {

// Both statics are built on the first call, the least form before the slot that refers to it, so
// the slot can be used from other static initialisers.
ServiceSlot<PlayerMarkupReplication>& PlayerMarkupReplicationSlot() {
  static LeastPlayerMarkupReplication least;
  static ServiceSlot<PlayerMarkupReplication> slot(least);
  return slot;
}

namespace current_markup {

// The surround volume reaches this far past her radius.
constexpr float kSurroundMargin = 5.0f;
// Markups that can be the nearby object: one of these flags, neither excluded one.
constexpr uint32_t kNearbyRequired = 0x100000 | 0x2;
constexpr uint32_t kNearbyExcluded = 0x80000000u | 0x1;
// The object an interactive markup's owner carries.
constexpr uint32_t kInteractiveObjectId = 33;
constexpr int16_t kLowestPriority = -9999;
// Her weight on an owner: mass x strength x this.
constexpr float kPressFactor = 0.9492f;
// Contact kinds of the press.
constexpr int32_t kPressLedge = 3;
constexpr int32_t kPressStanding = 1;
constexpr int32_t kPressLevel = 2;
constexpr int32_t kPressWater = 1;
constexpr int32_t kPressKind10000 = 13;
constexpr int32_t kPressOther = 11;
// The move along a markup: margins past the bounds, the largest fraction of a segment, the
// smallest step taken, and when a move is too small to store.
constexpr float kBoundMargin = 0.0001f;
constexpr float kLastFraction = 0.999999f;
constexpr float kSmallestStep = 0.0001f;
constexpr float kUnmovedDistance = 0.1f;
constexpr float kUnmovedParameter = 0.01f;
// The stored parameter stays this far inside the markup's ends.
constexpr float kEndMargin = 0.0001f;
// A corner markup of one segment shorter than this holds her in its middle.
constexpr float kShortCornerLength = 50.0f;
constexpr float kShortCornerParameter = 0.5f;
constexpr uint32_t kLedgeFlag = 0x40000000;
constexpr uint32_t kWaterFlag = 0x400000;
constexpr uint32_t kStandingFlag = 0x10;
constexpr uint32_t kLevelFlag = 0x1000000;
constexpr uint32_t kFlag10000 = 0x10000;

using search_math::AddScaled;
using search_math::Sub;
using search_math::UnitOrZero;
float Distance(const Vector3& a, const Vector3& b) { return Sub(a, b).Length(); }

// Takes the address of the player's field so that the first call can store the created volume
// there; later calls move that same volume.
void PlaceVolume(MarkupManager& manager, Markup** volume, const Vector3& centre, const Vector3& half) {
  if (*volume != nullptr) {
    manager.SetBoxVolume(*volume, centre, half);
  } else {
    *volume = manager.CreateBoxMarkup(centre, half, 0);
  }
}

// The centre and half extents of a grab or interaction volume from her object data.
void VolumeBox(const PlayerRecordView& data, uint32_t field, const Vector3& position, Vector3* centre, Vector3* half) {
  // Three 16-bit values lie in a row, two bytes apart: half width, half height and z offset. With
  // 40, 90 and 10 and her position at z 100, the centre is at z 110 and the box spans z 20 to 200.
  const float halfWidth = data.I16(field);
  const float halfHeight = data.I16(field + 2);
  const float zOffset = data.I16(field + 4);
  *centre = {position.x, position.y, position.z + zOffset, 0.0f};
  *half = {halfWidth, halfWidth, halfHeight, 0.0f};
}

RotatedBox TurnedBox(const Vector3& centre, const Vector3& half, float heading) {
  RotatedBox box;
  box.centre = centre;
  box.halfExtents = half;
  QuaternionFromEuler(&box.rotation, Euler{0.0f, 0.0f, heading, kEulerOrderDefault});
  return box;
}

// A turned owner's markup box must overlap her turned interaction volume.
bool OverlapsWhenTurned(const Player& player, const Markup& markup) {
  // The owner is read without a test, so callers must have ruled out a null one. A heading of
  // exactly 0 needs no turned test and rests on the overlap that collected the markup.
  const float ownerHeading = markup.owner->rotation.z;
  if (ownerHeading == 0.0f) return true;
  if (markup.data == nullptr) return false;
  const MarkupData& d = *markup.data;
  const Vector3 markupHalf = {(d.boxMaximum[0] - d.boxMinimum[0]) * 0.5f, (d.boxMaximum[1] - d.boxMinimum[1]) * 0.5f,
                              (d.boxMaximum[2] - d.boxMinimum[2]) * 0.5f, 0.0f};
  const Vector3 markupCentre = {d.centre[0], d.centre[1], d.centre[2], 0.0f};
  Vector3 centre, half;
  VolumeBox(PlayerRecordView(player.instance), PlayerRecordField::kInteractionVolume, player.instance->position,
            &centre, &half);
  return OrientedBoxesOverlap(TurnedBox(markupCentre, markupHalf, ownerHeading),
                              TurnedBox(centre, half, player.instance->rotation.z));
}

// Compares priority first, then the first value, then the second. The comparison is strict, so of
// two equal ranks the one found earlier stays.
bool Outranks(const InteractionRank& a, const InteractionRank& b) {
  if (a.priority != b.priority) return a.priority > b.priority;
  if (a.first != b.first) return a.first > b.first;
  return a.second > b.second;
}

// The order of the tests decides for a markup that fits several kinds: one with both the ledge and
// the water flag gives 3, not 1. Grab region and steepness are tested before flatness and the
// remaining flags.
int32_t PressKind(Player& player, const Markup& markup) {
  const uint32_t flags = markup.flags;
  if ((flags & kLedgeFlag) != 0) return kPressLedge;
  if (GetTraversalGrabPoints().InMarkupRegion(*player.instance, markup) || MarkupGeometry::IsVerticalEnough(markup) ||
      (flags & kStandingFlag) != 0)
    return kPressStanding;
  if (MarkupGeometry::IsFlatEnough(markup) || (flags & kLevelFlag) != 0) return kPressLevel;
  if ((flags & kWaterFlag) != 0) return kPressWater;
  return (flags & kFlag10000) != 0 ? kPressKind10000 : kPressOther;
}

// The last segment a parameter may lie on: the markup's count word, one less for a markup
// whose segments never lead on.
float ParameterCount(const Markup& markup) {
  return static_cast<float>(markup.segmentCount - ((markup.flags & kWaterFlag) != 0 ? 1 : 0));
}

float ClampStoredParameter(const Markup& markup, float parameter, float segmentLength) {
  const float n = ParameterCount(markup);
  if (parameter >= n) parameter = n - kEndMargin;
  if (parameter < 0.0f) parameter = kEndMargin;
  // The count comes from a whole number, so the exact comparison with 1 holds. A single ledge
  // segment 30 units long gives 0.5 whatever parameter came in.
  if ((markup.flags & kLedgeFlag) != 0 && n == 1.0f && segmentLength < kShortCornerLength)
    parameter = kShortCornerParameter;
  return parameter;
}

}  // namespace current_markup

void ReleasePlayerMarkupVolumes(PlayerMarkupVolumes& volumes) {
  MarkupManager* manager = GetMarkupManager();
  for (Markup** volume : {&volumes.grab, &volumes.interaction, &volumes.surround}) {
    // The pointer is cleared below even when nothing is freed, so a second release does nothing.
    if (manager != nullptr && *volume != nullptr && manager->GetPoolIndex(*volume) < MarkupManager::kCapacity)
      manager->FreeMarkup(*volume);
    *volume = nullptr;
  }
}

// Places the three volumes around her present position, then picks the nearby object. The pick
// comes last because it collects markups through the interaction volume placed here.
void Player::UpdateMarkupVolumes(bool refresh) {
  namespace cm = current_markup;
  MarkupManager* manager = GetMarkupManager();
  if (manager == nullptr || instance == nullptr) return;
  const PlayerRecordView data(instance);
  const Vector3 position = instance->position;
  Vector3 centre, half;
  cm::VolumeBox(data, PlayerRecordField::kGrabVolume, position, &centre, &half);
  cm::PlaceVolume(*manager, &markupVolumes.grab, centre, half);
  cm::VolumeBox(data, PlayerRecordField::kInteractionVolume, position, &centre, &half);
  cm::PlaceVolume(*manager, &markupVolumes.interaction, centre, half);
  // A radius of 30 gives a cube reaching 35 units from her position on each axis.
  const float reach = data.F32(PlayerRecordField::kSurroundRadius) + cm::kSurroundMargin;
  cm::PlaceVolume(*manager, &markupVolumes.surround, {position.x, position.y, position.z, 0.0f},
                  {reach, reach, reach, 0.0f});
  if (refresh) MarkupVolumeIndexSlot().Get().UpdateIfUsed();
  PickNearbyObject();
}

void Player::PickNearbyObject() {
  namespace cm = current_markup;
  // Reset before any early return, so a missing manager or volume leaves no nearby object instead
  // of the previous one.
  nearbyObject = PlayerNearbyObject{};
  MarkupManager* manager = GetMarkupManager();
  const Markup* volume = markupVolumes.interaction;
  if (manager == nullptr || volume == nullptr || volume->volumes == nullptr) return;
  Array<Markup*> found;
  // The exclusion mask goes in before the required one. One required flag is enough, and one
  // excluded flag is enough to drop a markup.
  manager->CollectOverlappingMarkups(found, volume->volumes, cm::kNearbyExcluded, cm::kNearbyRequired);
  PlayerMarkupReplication& owners = GetPlayerMarkupReplication();
  InteractionRank best;
  // The starting rank is a floor: a priority above -9999 beats it outright, and a priority equal
  // to it must win on the first or second value.
  best.priority = cm::kLowestPriority;
  best.first = PlayerNearbyObject::kNoRank;
  best.second = PlayerNearbyObject::kNoRank;
  for (uint32_t i = 0; i < found.Count(); ++i) {
    Markup* markup = found[i];
    Instance* owner = markup->owner;
    if (owner == nullptr || markup->attached != 0 || !IsInstanceOfObject(owner, cm::kInteractiveObjectId)) continue;
    InteractionRank rank;
    // The rank is filled in only when the owner has an interaction record, so its flags are read
    // after that answer.
    if (!owners.OwnerInteractionRank(*owner, &rank) || (rank.dataFlags & kInteractionNotNearby) != 0) continue;
    if (!cm::OverlapsWhenTurned(*this, *markup) || !cm::Outranks(rank, best)) continue;
    best = rank;
    // Only the first value of the rank is kept; GetNearbyObjectFlag asks the owner again for its
    // flag byte.
    nearbyObject = {markup, owner, rank.first};
  }
}

// A set override answers even when there is no nearby object.
bool Player::GetNearbyObjectFlag() const {
  if (nearbyFlagOverride.set) return nearbyFlagOverride.value;
  InteractionRank rank;
  return nearbyObject.owner != nullptr && GetPlayerMarkupReplication().OwnerInteractionRank(*nearbyObject.owner, &rank) &&
         (rank.dataFlags & kInteractionNearbyFlag) != 0;
}

// On a machine that does not control her markup the argument is ignored and the replicated markup
// is stored instead, so callers must not assume that the current markup equals what they passed.
void Player::SetCurrentMarkup(Markup* next) {
  PlayerMarkupReplication& net = GetPlayerMarkupReplication();
  if (!net.ControlsMarkup(*instance)) {
    next = net.ReplicatedMarkup(*instance);
  } else if (GetPlayerNetwork().HasNetPlayer(*instance)) {
    net.SendMarkup(*instance, next);
  }
  markupAttachment.current = next;
  // The owner's handle is kept beside the markup so that later code can tell when the owner has
  // gone; PressOnCurrentMarkupObject checks it first.
  markupAttachment.owner = next != nullptr && next->owner != nullptr ? next->owner->handle : InstanceHandle{0, 0};
}

// A controller stores the value and sends it if she has a network player. Elsewhere the value is
// dropped and the replicated parameter taken.
void Player::SetMarkupParameter(float value) {
  PlayerMarkupReplication& net = GetPlayerMarkupReplication();
  if (net.ControlsMarkup(*instance)) {
    markupAttachment.parameter = value;
    if (GetPlayerNetwork().HasNetPlayer(*instance)) net.SendParameter(*instance, value);
    return;
  }
  markupAttachment.parameter = net.ReplicatedParameter(*instance);
  // A null replicated markup leaves the current one in place here, unlike in SetCurrentMarkup,
  // which stores the null.
  if (Markup* replicated = net.ReplicatedMarkup(*instance)) markupAttachment.current = replicated;
}

bool Player::NotifyMarkupChange() {
  PlayerMarkupReplication& net = GetPlayerMarkupReplication();
  return GetPlayerNetwork().HasNetPlayer(*instance) && net.NotifyMarkup(*instance);
}

void Player::ClearTargetRecord(TraversalTargetRecord& record) {
  record.markup = nullptr;
  record.jumpRecord = nullptr;
  record.segment = 0;
  record.flagWords[0] = 0;
  record.parameter = 0.0f;
  record.blend = 0.0f;
  // The timer belongs to the player, not to the record, so clearing any of her records resets it.
  jumpRingTimer = -1.0f;
}

// True means that the clear was made by the controlling machine or taken over by her replicated
// player; false means that only the local record was cleared.
bool Player::ClearTraversalTarget(TraversalTargetRecord& record) {
  PlayerMarkupReplication& net = GetPlayerMarkupReplication();
  if (!net.ControlsMarkup(*instance)) {
    if (net.ReplicatedClearTarget(*instance, record)) return true;
    ClearTargetRecord(record);
    return false;
  }
  // Cleared before sending, so the record handed to the network already holds the empty values.
  ClearTargetRecord(record);
  if (GetPlayerNetwork().HasNetPlayer(*instance)) net.SendTargetClear(*instance, record);
  return true;
}

void Player::PressOnCurrentMarkupObject(float strength) {
  namespace cm = current_markup;
  const InstanceHandle owner = markupAttachment.owner;
  // A set handle whose instance has gone ends the press before the markup or its owner pointer is
  // read.
  if (owner.IsSet() && GetInstance(owner) == nullptr) return;
  const Markup* current = markupAttachment.current;
  // Only attached markups pass the press on, the reverse of PickNearbyObject, which skips them.
  if (current == nullptr || current->attached == 0 || current->owner == nullptr) return;
  const int32_t kind = cm::PressKind(*this, *current);
  // A mass of 70 at strength 1 gives about 66.4. A zero or negative product presses nothing.
  const float force = PlayerRecordView(instance).F32(PlayerRecordField::kMass) * strength * cm::kPressFactor;
  if (force <= 0.0f) return;
  GetPlayerMarkupReplication().PressOnOwner(kind, *instance, *current->owner, force, markupContactPoint);
}

Vector3 Player::GetGrabPoint(int32_t segment, const Vector3& point, const Markup* markup, const Vector3& velocity) const {
  return ComputeGrabPoint(segment, point, markup, velocity, kOwnGrabMode, 0.0f);
}

// Chooses the grab point by the markup's kind; without a markup, or for a kind not listed, the
// point comes back unchanged.
Vector3 Player::ResolveGrabPoint(int32_t segment, const Vector3& point, const Markup* markup,
                                 const Vector3& velocity) const {
  if (markup == nullptr) return point;
  TraversalGrabPoints& points = GetTraversalGrabPoints();
  switch (MarkupKindOf(*markup)) {
    case 0x400000:
      // This kind takes its point from her candidate target; the point and segment passed in play
      // no part.
      return points.TraversalTargetPoint(*instance, candidateTarget.point);
    case 0x80000:
      return {point.x, point.y,
              point.z + PlayerRecordView(instance).I16(PlayerRecordField::kZiplineGrabHeight), 0.0f};
    case 0x4000000:
      return points.WallGrabPoint(*instance, segment, point, *markup, velocity);
    case 0x8000000:
      // Flatness is tested first, so a flat markup returns the plain point even inside a grab
      // region; the wall rule is what remains.
      if (MarkupGeometry::IsFlatEnough(*markup)) return point;
      if (points.InMarkupRegion(*instance, *markup))
        return points.RegionGrabPoint(*instance, segment, point, *markup, velocity);
      return points.WallGrabPoint(*instance, segment, point, *markup, velocity);
    case 0x10:
      return {};
    default:
      return point;
  }
}

// The parameter is a segment index plus a fraction along it: 2.25 is a quarter of the way along
// segment 2. The displacement is projected onto the stored direction, turned into a change of that
// fraction, and carried over at most one segment end per call. Every path returns true, so the
// result does not tell whether she moved.
bool Player::MoveAlongMarkup(Markup* markup, bool transfer, bool inset, MarkupLink* link, const Vector3& displacement) {
  namespace cm = current_markup;
  if (markup == nullptr || markup->segmentCount <= 0) return true;
  // 1: the segment at her parameter (held inside the markup) and its length.
  const float parameter = markupAttachment.parameter;
  int32_t i = static_cast<int32_t>(std::floor(parameter));
  if (i < 0) i = 0;
  // A parameter of 3.0 on three segments falls on index 2 with a fraction of 1, the end of the
  // last segment.
  if (i > markup->segmentCount - 1) i = markup->segmentCount - 1;
  Vector3 a, b;
  if (!markup->GetSegment(i, &a, &b)) return true;
  float length = cm::Distance(a, b);
  // Moving divides by the segment's length: a segment whose two ends coincide keeps her
  // parameter and point.
  if (length <= kNearZeroLane) return true;
  Vector3 insetA = a, insetB = b;
  if (inset) InsetSegmentEnds(*markup, i, &insetA, &insetB);
  const float movedA = cm::Distance(insetA, a);
  const float movedB = cm::Distance(insetB, b);
  const float insetLength = cm::Distance(insetB, insetA);
  // 2: the bounds of the fraction.
  const float lo = movedA / length - cm::kBoundMargin;
  // On a segment 100 units long with its ends inset by 10 and 20, the fraction is held between
  // 0.0999 and 0.8001.
  const float hi = 1.0f - movedB / length + cm::kBoundMargin;
  float f = parameter - static_cast<float>(i);
  // 3, 4: the room left in the direction of travel.
  const float s = Dot3(displacement, markupAttachment.direction);
  const bool forwards = s >= 0.0f;
  // At fraction 0.75 with an inset length of 100, there are just under 25 units of room forwards
  // and 75 backwards.
  const float room = (forwards ? cm::kLastFraction - f : f) * insetLength;
  if (std::fabs(s) <= room) {
    // The length test prevents a division by zero when the insets use up the whole segment.
    if (insetLength > kNearZeroLane && std::fabs(s / insetLength) > cm::kSmallestStep) f += s / insetLength;
  } else {
    // 5: past the end, onto the next segment (or the linked markup).
    const float leftover = s - (forwards ? room : -room);
    int32_t next = GetNextMarkupSegment(*markup, i, forwards ? 1.0f : -1.0f);
    // A link back to the same markup is no transfer; the ordinary next segment is used then.
    if (transfer && link != nullptr && link->markup != nullptr && link->markup != markup) {
      if (Markup* target = GetTarget()) OnMarkupTouch(target, instance, false);
      Markup* linked = link->markup;
      TouchMarkup(linked);
      SetCurrentMarkup(linked);
      NotifyMarkupChange();
      // The cast drops the fraction, so a link position of 2.7 enters segment 2.
      next = static_cast<int32_t>(link->position);
      // Clearing the link makes it good for one transfer. The local markup changes too, because
      // the segment lookup and the final clamp below must work on the linked one.
      link->markup = nullptr;
      markup = linked;
    }
    // The fraction that stands when there is no next segment, or when the leftover is as long as
    // the next segment or longer: she is held at the end she was heading for.
    f = forwards ? hi : lo;
    Vector3 nextA, nextB;
    if (next >= 0 && markup->GetSegment(next, &nextA, &nextB)) {
      // Start, direction, index and length change together, since the point and the new parameter
      // below are computed from all four.
      a = nextA;
      markupAttachment.direction = cm::UnitOrZero(cm::Sub(nextB, nextA));
      markupFacing = GetMarkupFacing(*instance, markup, next, instance->position);
      i = next;
      length = cm::Distance(nextA, nextB);
      if (std::fabs(leftover) < length) {
        const float along = std::fabs(leftover) / length;
        // A leftover of 15 on a segment of 60 gives 0.25 going forwards, and 0.75 going backwards
        // because she enters at its far end.
        f = forwards ? along : 1.0f - along;
      }
    }
  }
  // 6, 7: held in the bounds; a move too small to see is not stored.
  f = std::fmin(std::fmax(f, lo), hi);
  const Vector3 point = cm::AddScaled(a, markupAttachment.direction, f * length);
  const float moved = static_cast<float>(i) + f;
  // Both measures must be small to skip the store; on a very long segment a visible move may
  // change the parameter by less than 0.01.
  if (cm::Distance(point, markupAttachment.point) <= cm::kUnmovedDistance &&
      std::fabs(parameter - moved) <= cm::kUnmovedParameter)
    return true;
  // 8: stored, then held inside the markup's ends.
  SetMarkupParameter(moved);
  // The clamp starts from the stored parameter, not from the local value, because on a replica the
  // call above has put the replicated one there.
  SetMarkupParameter(cm::ClampStoredParameter(*markup, markupAttachment.parameter, length));
  return true;
}

}  // namespace zyn
