/*
 * Keeps the water volumes of instances and answers for their level, currents and saved state.
 * AddWaterVolume makes a volume with its levels at the base height; SetUpWaterVolume needs that
 * volume and fills it from the stored record. WaterVolumeMessage then changes levels, currents and
 * the electrify state, and WaterVolumeQuery reads them back. ComputeForce starts from the curve
 * flow and lets a current between unit markers replace it, using positions that
 * ResolveCurrentPoints cached. The flagged count is shared by the volumes, so a volume is
 * uncounted before it is removed.
 */
#include "game/physics/families/water/WaterVolume.h"

#include <cmath>
#include <cstring>

#include "engine/core/events/EventId.h"
#include "engine/core/events/EventManager.h"
#include "engine/core/events/EventSystem.h"
#include "engine/core/log/Log.h"
#include "engine/instance/events/DefaultDispatchers.h"
#include "engine/instance/Instance.h"
#include "engine/instance/lifecycle/IntroIds.h"
#include "engine/instance/componentcore/InstanceComponents.h"
#include "engine/instance/QueryScratchBuffer.h"
#include "engine/instance/streaming/StreamUnit.h"
#include "engine/instance/units/UnitData.h"
#include "engine/physics/PhysicsMath.h"
#include "game/physics/FamilyState.h"
#include "game/physics/ObjectFamilyBaseQuery.h"
#include "game/physics/WholeNumbers.h"
#include "game/physics/families/FamilyEvents.h"
#include "game/physics/families/water/WaterVolumeParts.h"

namespace zyn {

namespace {

constexpr EventId kObjectElectrify = MakeEventId("evObjectElectrify");

/// 60 pi: a wave period of n gives a frequency of this over n.
constexpr float kWaveFrequencyScale = 188.4955644607544f;
/// A level change at speed 0 reaches its target in a hundredth of a second.
constexpr float kInstantRate = 100.0f;
/// Nearer the surface than this, a current does not push up or down.
constexpr float kSurfaceBand = 64.0f;
constexpr uint32_t kWaterJobSlots = 16;
constexpr uintptr_t kWaterFamilyAnswer = 128;
// Byte offsets of two neighbouring 16-bit values in the swimmer's object data; GetSwimParameter
// chooses between them.
constexpr uint32_t kSwimValueFirst = 748;
constexpr uint32_t kSwimValueSecond = 750;

enum WaterQueryId : uint32_t {
  kQueryWaterSavedState = 23,
  kQueryLevel = 243,
  kQueryLevelAboveBase = 244,
  kQueryLevelRate = 245,
  kQueryElectrifyState = 246,
};

struct ElectrifyMessage {
  int16_t state;
  int16_t value;
};

/// The definition's buoyancy is in thousandths.
constexpr float kBuoyancyScale = 0.001f;

/// A water job slot: the wave job's record (its first two words cleared at start-up).
struct WaterJobSlot {
  uint32_t words[2];
};

struct WaterJobs {
  WaterJobSlot slots[kWaterJobSlots];
  uint32_t count = 0;
};

WaterJobs& Jobs() {
  static WaterJobs jobs;
  return jobs;
}

// One total for all volumes: SetUpWaterVolume raises it, UncountWaterVolume lowers it and
// InitWaterVolumeArray zeroes it.
uint32_t& FlaggedCount() {
  static uint32_t count = 0;
  return count;
}

using phys::Scale;
using phys::Sub;

/// The exact direction of v, zero for a zero vector.
Vector3 Direction(Vector3 v) {
  v.w = 0.0f;
  v.NormalizeOrZero();
  return v;
}

/// Full strength within the radius (or everywhere without one), falling off with the square
/// of the distance beyond it.
float StrengthAt(const WaterVolume& volume, float distance) {
  if (volume.currentRadius > 0.0f && volume.currentRadius < distance) {
    // With radius 100 and strength 8, a point 200 away gets a ratio of 0.5 and a strength of 2.
    // The test above also ensures the distance is not zero here.
    const float ratio = volume.currentRadius / distance;
    return volume.currentStrength * ratio * ratio;
  }
  return volume.currentStrength;
}

/// Near the surface the current does not push up or down.
Vector3 FlattenedNearSurface(const WaterVolume& volume, Vector3 v, const Vector3& point) {
  // A point above the surface gives a negative difference and is flattened as well.
  if (volume.level - point.z < kSurfaceBand) v.z = 0.0f;
  return v;
}

/// Both markers: along the axis, falling off with the distance from it beyond the radius.
Vector3 AxisCurrent(const WaterVolume& volume, const Vector3& point, bool* computed) {
  const Vector3 a = volume.currentPointA;
  const Vector3 b = volume.currentPointB;
  Vector3 axis = Sub(b, a);
  const float length = std::sqrt(axis.LengthSquared());
  // Coinciding markers give no axis. The computed flag stays false, which tells ComputeForce to
  // keep the curve flow.
  if (length == 0.0f) return {};
  axis = Scale(axis, 1.0f / length);
  *computed = true;
  const Vector3 h = Sub(point, a);
  const Vector3 r = Sub(b, point);
  // The distance along the axis from marker A: 0 at A, the full length at B, negative behind A.
  const float e = Dot3(h, axis);
  const float hh = h.LengthSquared();
  // Distance from the axis by Pythagoras: h = (3,4,0) on an x axis gives e = 3, hh = 25 and q = 4.
  // The comparison and the fmax keep rounding from putting a negative number under the root.
  const float q = e < std::sqrt(hh) ? std::sqrt(std::fmax(hh - e * e, 0.0f)) : 0.0f;
  // Within the radius, or without one, the flow is the same everywhere along the axis, also past
  // its ends.
  if (volume.currentRadius <= 0.0f || !(volume.currentRadius < q)) return Scale(axis, volume.currentStrength);
  const float ratio = volume.currentRadius / q;
  const float s = volume.currentStrength * ratio * ratio;
  Vector3 f{};
  // The share of marker A, 1 at A and 0 at B; above 1 the point lies behind A and is drawn back to
  // it at full s. Between the markers the two shares add up to 1: with length 10 and e = 2, t1 is
  // 0.8 and t2 is 0.2.
  const float t1 = 1.0f - e / length;
  if (t1 > 1.0f) {
    f = Scale(Direction(h), -s);
  } else if (t1 >= 0.0f) {
    f = Scale(Direction(FlattenedNearSurface(volume, h, point)), t1 * s);
  }
  Vector3 in{};
  // The same share for marker B. Beyond B it exceeds 1, and the negative scale pushes the point
  // further away from B; behind A it is negative and B adds nothing.
  const float t2 = 1.0f - Dot3(r, axis) / length;
  if (t2 > 1.0f) {
    in = Scale(Direction(FlattenedNearSurface(volume, r, point)), -s);
  } else if (t2 >= 0.0f) {
    in = Scale(Direction(r), t2 * s);
  }
  return {f.x + in.x, f.y + in.y, f.z + in.z, 0.0f};
}

/// The z of the last marker of the owner's unit with the id; false when none has it.
bool MarkerHeight(WaterVolume& volume, int32_t id, float* z) {
  if (volume.owner == nullptr) return false;
  // The search does not stop at a match, so with duplicate ids the last marker counts, as in
  // ResolveCurrentPoints.
  bool found = false;
  for (const UnitMarkerPoint& marker : WaterVolumePartsSlot().Get().UnitMarkers(*volume.owner)) {
    if (marker.id == id) {
      *z = marker.position.z;
      found = true;
    }
  }
  return found;
}

/// True when every level the volume keeps is a finite number.
bool FiniteLevels(float base, float level2, float level, float target) {
  return std::isfinite(base) && std::isfinite(level2) && std::isfinite(level) && std::isfinite(target);
}

bool FinitePoint(const Vector3& point) {
  return std::isfinite(point.x) && std::isfinite(point.y) && std::isfinite(point.z);
}

// Goes through the signed type so that a negative number is sign-extended to the width of the
// answer.
uintptr_t TruncatedWaterValue(float value) { return static_cast<uintptr_t>(static_cast<intptr_t>(TruncateToInt32(value))); }

/// Handles one message; false for ids the family leaves to the default dispatch.
bool HandleWaterMessage(Instance& instance, WaterVolume& volume, uint32_t messageId, const void* data) {
  if (messageId == kObjectEnable || messageId == kObjectDisable) {
    SetFamilyDisabled(instance, messageId == kObjectDisable);
  } else if (messageId == kRelocateLocal) {
    // Null data still counts as handled, so the message does not go on to the default dispatcher.
    // The other messages below that need data do the same.
    if (data == nullptr) return true;
    const Vector3 offset = *static_cast<const Vector3*>(data);
    // A move that leaves any level or current point not finite is refused whole.
    Vector3 a = volume.currentPointA, b = volume.currentPointB;
    a.x += offset.x, a.y += offset.y, a.z += offset.z;
    b.x += offset.x, b.y += offset.y, b.z += offset.z;
    if (!FiniteLevels(volume.baseHeight + offset.z, volume.level2 + offset.z, volume.level + offset.z,
                      volume.targetLevel + offset.z) ||
        !std::isfinite(volume.topLevel + offset.z) ||
        !FinitePoint(a) || !FinitePoint(b)) {
      Log("water volume %u: a relocation that is not finite is refused", instance.uniqueId);
      return true;
    }
    // All heights move by the same offset, so the distance from level to target stays and a level
    // change under way keeps its rate.
    volume.currentPointA = a;
    volume.currentPointB = b;
    volume.baseHeight += offset.z;
    volume.level2 += offset.z;
    volume.topLevel += offset.z;
    volume.level += offset.z;
    volume.targetLevel += offset.z;
  } else if (messageId == kObjectElectrify) {
    if (data == nullptr) return true;
    const auto& message = *static_cast<const ElectrifyMessage*>(data);
    volume.electrifyState = message.state;
    volume.electrifyValue = static_cast<float>(message.value);
    volume.dirty = 0;
  } else if (messageId == kControlSaveDataEvent) {
    const EventManager* events = GetEventManager();
    // The message carries only a pointer, so the length of the saved bytes comes from the event
    // manager. Without a manager, or with a negative size, it is 0.
    const int32_t size = events != nullptr ? events->CurrentPayloadSize() : 0;
    RestoreWaterVolume(volume, data, size > 0 ? static_cast<uint32_t>(size) : 0u);
  } else if (messageId == kWaterChangeLevel) {
    if (data == nullptr) return true;
    const auto& message = *static_cast<const WaterLevelChangeMessage*>(data);
    ChangeWaterLevel(volume, message.mode, message.value, message.speed);
  } else if (messageId == kWaterChangeCurrent) {
    if (data == nullptr) return true;
    const auto& message = *static_cast<const WaterCurrentChangeMessage*>(data);
    // A negative field leaves that setting alone. An id of 0 is stored, and ComputeForce takes it
    // as no marker.
    if (message.from >= 0) volume.currentFrom = message.from;
    if (message.to >= 0) volume.currentTo = message.to;
    if (message.strength >= 0) volume.currentStrength = static_cast<float>(message.strength);
    ResolveCurrentPoints(volume);
    volume.dirty = 0;
  } else {
    return false;
  }
  return true;
}

}  // namespace

WaterVolumeStore& WaterVolumeArray() {
  static WaterVolumeStore array;
  return array;
}

// Start-up step: constructs the store and clears the job slots and the flagged count.
void InitWaterVolumeArray() {
  WaterVolumeArray().Construct("WaterVolumeArray");
  WaterJobs& jobs = Jobs();
  jobs.count = 0;
  for (WaterJobSlot& slot : jobs.slots) slot.words[0] = slot.words[1] = 0;
  FlaggedCount() = 0;
}

uint32_t FlaggedWaterVolumeCount() { return FlaggedCount(); }

// May be called repeatedly, since the volume's own mark allows one decrement. The total is tested
// as well because InitWaterVolumeArray can zero it, and an unsigned count would wrap.
void UncountWaterVolume(WaterVolume& volume) {
  if (volume.counted == 0) return;
  volume.counted = 0;
  if (FlaggedCount() > 0) --FlaggedCount();
}

// Returns null when the store gives no volume. The levels start at the base height, which
// SetUpWaterVolume keeps when the record's initial level is 0.
WaterVolume* AddWaterVolume(Instance& owner, float baseHeight) {
  WaterVolume* volume = WaterVolumeArray().Add(owner.handle.slotIndex, owner.handle.uniqueId);
  if (volume == nullptr) return nullptr;
  volume->owner = &owner;
  volume->baseHeight = baseHeight;
  volume->level2 = volume->topLevel = volume->level = volume->targetLevel = baseHeight;
  return volume;
}

WaterVolume* FindWaterVolume(const Instance* owner) {
  if (owner == nullptr) return nullptr;
  return WaterVolumeArray().Find(owner->handle.slotIndex, owner->handle.uniqueId);
}

void RemoveWaterVolume(Instance& owner) {
  WaterVolume* volume = FindWaterVolume(&owner);
  if (volume == nullptr) return;
  // Must come before the removal, while the volume's counted mark can still be read.
  UncountWaterVolume(*volume);
  WaterVolumeArray().Remove(owner.handle.slotIndex);
}

bool SetUpWaterVolume(Instance& instance) {
  WaterVolume* volume = FindWaterVolume(&instance);
  if (volume == nullptr) return false;
  WaterVolumeParts& parts = WaterVolumePartsSlot().Get();
  WaterVolumeData data{};
  WaterCurrentSet currents;
  const char* why = nullptr;
  const std::span<const std::byte> record = parts.WaterData(instance);
  // Both reads go to locals, so a refused record leaves the volume unchanged and no surface is
  // created for it.
  if (!ReadWaterVolumeData(record, &data, &why) || !ReadWaterCurrents(record, &currents, &why)) {
    Log("water volume %u: %s", instance.uniqueId, why);
    return false;
  }
  parts.ApplyModelFragment(instance);
  volume->data = data;
  volume->currents = currents;
  // A repeated setup keeps the surface it already has.
  if (volume->surfaceBody == nullptr) parts.CreateSurface(*volume);
  // A negative initial level marks the volume as having none, and a positive one is measured from
  // the base: base 200 and initial 50 give 250. Zero, or a sum that is not finite, leaves the
  // level as it stands.
  if (data.initialLevel < 0.0f) volume->noLevel = 1;
  else if (data.initialLevel > 0.0f && std::isfinite(data.initialLevel + volume->baseHeight))
    volume->level = data.initialLevel + volume->baseHeight;
  // Target and level start equal with no rate, so the volume begins at rest.
  volume->targetLevel = volume->topLevel = volume->level;
  volume->levelRate = 0.0f;
  volume->currentFrom = data.currentFrom;
  volume->currentTo = data.currentTo;
  volume->currentStrength = data.currentStrength;
  volume->currentRadius = data.currentRadius;
  // Cleared before ResolveCurrentPoints runs below, so a marker id that the unit lacks leaves its
  // point at zero and not at an older position.
  volume->currentPointA = volume->currentPointB = Vector3{};
  volume->dirty = -1;
  volume->placementWord = data.placementWord;
  volume->buoyancy = data.buoyancy * kBuoyancyScale;
  volume->firstDrag = data.firstDrag;
  volume->secondDrag = data.secondDrag;
  volume->flowScale = 1.0f;
  volume->quietFrames = -1;
  // A period of 60 gives about 3.1416; a period of 0 gives frequency 0 and avoids the division.
  volume->waveFrequency = data.wavePeriod != 0 ? kWaveFrequencyScale / static_cast<float>(data.wavePeriod) : 0.0f;
  volume->waveScale = static_cast<float>(data.waveScale);
  volume->waveValue = data.waveValue;
  volume->waveFlag = (data.flags66 & WaterVolumeData::kWaveFlag) != 0 ? 1 : 0;
  ResolveCurrentPoints(*volume);
  volume->surfaceWord = 0;
  volume->surfaceValue = data.surfaceValue;
  if ((data.flags96 & WaterVolumeData::kSecondSetup) != 0) parts.SecondSetup(*volume);
  // The counted mark keeps a second setup from counting the same volume twice.
  if ((data.flags66 & WaterVolumeData::kCounted) != 0 && volume->counted == 0) {
    volume->counted = 1;
    ++FlaggedCount();
  }
  return true;
}

// Refreshes the cached marker positions and must run after either id changes. An id that no marker
// has keeps its previous point.
void ResolveCurrentPoints(WaterVolume& volume) {
  if (volume.owner == nullptr) return;
  for (const UnitMarkerPoint& marker : WaterVolumePartsSlot().Get().UnitMarkers(*volume.owner)) {
    if (marker.id == volume.currentFrom) volume.currentPointA = marker.position;
    if (marker.id == volume.currentTo) volume.currentPointB = marker.position;
  }
}

// Sets the target by the mode, then chooses a rate whose sign leads from the level to the target.
// An unknown mode or a missing marker keeps the old target, yet the rate is still worked out from
// it.
void ChangeWaterLevel(WaterVolume& volume, int32_t mode, int32_t value, int32_t speed) {
  switch (static_cast<WaterLevelMode>(mode)) {
    case WaterLevelMode::kAbsolute:
      volume.targetLevel = static_cast<float>(value);
      break;
    case WaterLevelMode::kAboveBase:
      volume.targetLevel = volume.baseHeight + static_cast<float>(value);
      break;
    case WaterLevelMode::kMarker: {
      float z = 0.0f;
      if (MarkerHeight(volume, value, &z)) {
        volume.targetLevel = z;
      } else {
        const int32_t intro = volume.owner != nullptr ? static_cast<uint16_t>(volume.owner->placementNumber) : 0;
        Log("Can't find marker %d for water volume %d\n", value, intro);
      }
      break;
    }
    case WaterLevelMode::kBy:
      volume.targetLevel += static_cast<float>(value);
      break;
    default:
      break;
  }
  // Positive when the water has to rise. The test below also covers the product with kInstantRate,
  // which can overflow even when the difference is finite.
  const float difference = volume.targetLevel - volume.level;
  // A target the level cannot move to in finite steps (a marker not finite, or too far to
  // measure) leaves the level where it is.
  if (!std::isfinite(difference) || !std::isfinite(difference * kInstantRate)) {
    Log("water volume: level target %f cannot be reached from %f; the level stays", volume.targetLevel, volume.level);
    volume.targetLevel = volume.level;
    volume.levelRate = 0.0f;
    volume.dirty = 0;
    return;
  }
  const float rate = static_cast<float>(speed);
  if (speed == 0) {
    // A difference of 3 becomes a rate of 300 per second.
    volume.levelRate = difference * kInstantRate;
  } else if (rate * difference > 0.0f) {
    volume.levelRate = rate;
  } else if (!(volume.levelRate * difference > 0.0f)) {
    // The speed points away from the target, so its sign is turned: level 100, target 40 and speed
    // 20 give -20. A rate that already leads to the target is kept.
    volume.levelRate = -rate;
  }
  volume.dirty = 0;
}

// Restores what the saved-state query wrote. The tests come before the first assignment, so
// refused data changes neither the volume nor the family state.
bool RestoreWaterVolume(WaterVolume& volume, const void* data, uint32_t bytes) {
  WaterVolumeSave saved{};
  const char* why = nullptr;
  if (data == nullptr || !ReadWaterVolumeSave({static_cast<const std::byte*>(data), bytes}, &saved, &why)) {
    Log("water volume: saved state refused (%s)", why != nullptr ? why : "no data");
    return false;
  }
  if (!std::isfinite(volume.baseHeight + saved.level) || !std::isfinite(volume.baseHeight + saved.targetLevel)) {
    Log("water volume: saved state refused (its levels are not finite over the base)");
    return false;
  }
  if (volume.owner != nullptr) {
    if (FamilyState* state = FindFamilyState(volume.owner)) state->stateFlags = saved.stateFlags;
  }
  // Saved levels are relative to the base, so they follow a volume that has been relocated: a
  // saved 60 over a base of 500 gives 560.
  volume.level = volume.baseHeight + saved.level;
  volume.targetLevel = volume.baseHeight + saved.targetLevel;
  volume.levelRate = saved.levelRate;
  volume.currentFrom = saved.currentFrom;
  volume.currentTo = saved.currentTo;
  volume.currentStrength = saved.currentStrength;
  volume.currentRadius = saved.currentRadius;
  // Marker positions are not part of the save, so they are looked up again from the restored ids.
  ResolveCurrentPoints(volume);
  volume.dirty = 0;
  return true;
}

void WaterVolumeMessage(Instance* instance, uint32_t messageId, const void* data) {
  if (instance == nullptr) return;
  WaterVolume* volume = FindWaterVolume(instance);
  // An instance without a volume, and an id that HandleWaterMessage does not know, both fall
  // through to the default dispatcher.
  if (volume != nullptr && HandleWaterMessage(*instance, *volume, messageId, data)) return;
  DefaultMessageDispatcher(instance, messageId, data);
}

uintptr_t WaterVolumeQuery(Instance* instance, uint32_t queryId) {
  // These two answers are the same for every instance and need no volume, so they come before the
  // lookup.
  if (queryId == kQueryFamilyTagged) return kWaterFamilyAnswer;
  if (queryId == kQueryTakesDamage) return 0;
  const WaterVolume* volume = FindWaterVolume(instance);
  if (volume != nullptr) {
    switch (queryId) {
      case kQueryWaterSavedState: {
        // Answered as every family's save data is, {length, pointer to the bytes}: the save
        // records copy the bytes from it.
        static StateBlob answer;
        auto* blob = static_cast<WaterVolumeSave*>(QueryScratchBuffer::Alloc(sizeof(WaterVolumeSave)));
        const FamilyState* state = FindFamilyState(instance);
        *blob = WaterVolumeSave{state != nullptr ? state->stateFlags : 0u,
                                volume->level - volume->baseHeight,
                                volume->targetLevel - volume->baseHeight,
                                volume->levelRate,
                                volume->currentFrom,
                                volume->currentTo,
                                volume->currentStrength,
                                volume->currentRadius};
        // The answer is a static, so its address stays valid after the return, but the next
        // saved-state query overwrites it. Callers must copy the bytes before that.
        answer = StateBlob{sizeof(WaterVolumeSave), blob};
        return reinterpret_cast<uintptr_t>(&answer);
      }
      case kQueryLevel:
        return TruncatedWaterValue(volume->level);
      case kQueryLevelAboveBase:
        return TruncatedWaterValue(volume->level - volume->baseHeight);
      case kQueryLevelRate:
        return TruncatedWaterValue(volume->levelRate);
      case kQueryElectrifyState:
        return static_cast<uintptr_t>(static_cast<intptr_t>(volume->electrifyState));
      default:
        break;
    }
  }
  return ObjectFamilyBaseQuery(instance, queryId);
}

// Sums the active currents that the volume's indices name. The curves are placed in the unit's
// space, so the unit origin is subtracted from the position first.
Vector3 WaterVolume::FlowAt(const Vector3& position, const Vector3& origin) const {
  const Vector3 local = {position.x - origin.x, position.y - origin.y, position.z - origin.z, position.w - origin.w};
  Vector3 sum{};
  for (uint32_t index : currents.indices) {
    // ReadWaterCurrents has already refused indices outside the current list.
    const WaterCurrent& current = currents.currents[index];
    if (current.active != 0) sum += WaterCurrent::FlowAt(current, local);
  }
  return sum;
}

// Begins with the curve flow. A marker current replaces that flow and is not added to it: away
// from A with only a from marker, towards B with only a to marker, along the axis with both.
Vector3 WaterVolume::ComputeForce(const Vector3& position, const Vector3& origin) const {
  Vector3 out = data.hasCurrents != 0 ? FlowAt(position, origin) : Vector3{};
  // Only ids above 0 name a marker; equal ids or a zero strength also leave just the curve flow.
  const bool hasFrom = currentFrom > 0;
  const bool hasTo = currentTo > 0;
  if (currentStrength == 0.0f || currentFrom == currentTo || (!hasFrom && !hasTo)) return out;
  bool computed = true;
  if (!hasFrom) {
    const Vector3 v = Sub(currentPointB, position);
    out = Scale(Direction(v), StrengthAt(*this, std::sqrt(v.LengthSquared())));
  } else if (!hasTo) {
    const Vector3 v = FlattenedNearSurface(*this, Sub(position, currentPointA), position);
    out = Scale(Direction(v), StrengthAt(*this, std::sqrt(v.LengthSquared())));
  } else {
    // Stays false when the markers coincide, and then the curve flow is returned.
    computed = false;
    const Vector3 force = AxisCurrent(*this, position, &computed);
    if (computed) out = force;
  }
  // Flattens the marker current only; curve flow has its own horizontalOnly setting for each
  // current.
  if (computed && (data.flags66 & WaterVolumeData::kHorizontalCurrent) != 0) out.z = 0.0f;
  return out;
}

// Follows the owner's stream component to its current unit and that unit's origin. A break at any
// step gives the zero vector, with which FlowAt takes positions unshifted.
Vector3 WaterVolumeUnitOrigin(const WaterVolume& volume) {
  const StreamComponent* stream = GetStreamComponent(volume.owner);
  const StreamUnit* unit = stream != nullptr ? FindStreamUnit(stream->currentUnitId) : nullptr;
  const StoredVector* origin = unit != nullptr ? GetUnitOrigin(*unit) : nullptr;
  return origin != nullptr ? Vector3{origin->x, origin->y, origin->z, 0.0f} : Vector3{};
}

float GetSwimParameter(Instance& swimmer, Instance& volumeInstance) {
  const WaterVolume* volume = FindWaterVolume(&volumeInstance);
  // A missing volume counts as one without the kSecondSetup flag, so the second value is read.
  const bool first = volume != nullptr && (volume->data.flags96 & WaterVolumeData::kSecondSetup) != 0;
  const uint32_t at = first ? kSwimValueFirst : kSwimValueSecond;
  const std::span<const std::byte> data = WaterVolumePartsSlot().Get().SwimmerObjectData(swimmer);
  // The whole 16-bit value must fit: the offsets 748 and 750 need at least 750 and 752 bytes.
  // Shorter data gives 0.
  if (data.size() < at + sizeof(int16_t)) return 0.0f;
  int16_t value = 0;
  std::memcpy(&value, data.data() + at, sizeof(value));
  return static_cast<float>(value);
}

// Returns a reference to the one clock shared by all volumes, so callers both read and advance it
// through this function.
float& WaveClock() {
  static float clock = 0.0f;
  return clock;
}

void ResetWaveClock() { WaveClock() = 0.0f; }

}  // namespace zyn
