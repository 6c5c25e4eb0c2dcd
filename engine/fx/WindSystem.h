#pragma once
// The wind: one table of up to 63 sources (unit-wide and unit-part winds of loaded units,
// placed wind volumes, effects that blow for a while), each a chain of up to 19 of the 63
// wind nodes. Every node animates gusts (strength and direction drift to random targets at
// random intervals, the strength ripples over space and time). A query sums the sources of
// a 64-bit mask (bit i = slot i, bit 63 = the mask is valid); instances cache theirs.
//
//   zyn::GetWindSystem().AddSource(-1, zyn::WindKind::kSphere, &data, nullptr, nullptr, points);
//   per effects frame: zyn::GetWindSystem().Advance(ticks);
//   zyn::Vector4 wind = zyn::GetWindAtInstance(*instance, nullptr);
//
// Registration, removal and the update belong to the main thread and never run while
// emitter jobs do; queries write nothing into the table, so jobs may sum wind concurrently.

#include <cstdint>

#include "engine/core/math/Vector.h"
#include "engine/core/statics/Service.h"
#include "engine/instance/units/WindSourceData.h"

namespace zyn {

class Instance;

enum class WindKind : uint8_t { kNone = 0, kUnitWide = 1, kUnitPart = 2, kSphere = 3, kPath = 4, kRing = 5 };

/// Owner keys of sources that are not a unit's.
inline constexpr int32_t kWindLevelKey = -1;
inline constexpr int32_t kWindEffectKey = -2;

/// What the wind needs of the world: which part of a loaded unit holds a point, and where a
/// part is. The world installs its own; the least one knows no parts.
class WindWorld {
 public:
  virtual ~WindWorld() = default;
  /// The part object of unit `unitId` that contains `position`, or null.
  virtual const void* PartAt(uint16_t unitId, const Vector3& position) = 0;
  /// The current position of a part object.
  virtual Vector3 PartPosition(const void* part) = 0;
  /// The part object of unit `unitId` with part id `partId`, or null.
  virtual const void* PartById(uint16_t unitId, uint32_t partId) = 0;
};
class LeastWindWorld final : public WindWorld {
 public:
  const void* PartAt(uint16_t, const Vector3&) override { return nullptr; }
  Vector3 PartPosition(const void*) override { return {}; }
  const void* PartById(uint16_t, uint32_t) override { return nullptr; }
};
ServiceSlot<WindWorld>& WindWorldSlot();

struct WindNode {
  static constexpr uint16_t kInUse = 0x1;
  static constexpr uint16_t kActive = 0x2;
  static constexpr uint16_t kReverse = 0x4;
  float gustCeiling;
  float gustFloor;
  float ripplePeriod;
  float rippleSpeed;
  float directionX;
  float directionY;
  Vector3 segmentDirection;
  Vector3 segmentMidpoint;
  float boundingRadiusSquared;
  float segmentLength;
  float innerRadius;
  float outerRadius;
  Vector3 position;
  uint16_t flags;
  int16_t next;  ///< -1: end of the chain
};

struct WindSource {
  int32_t ownerKey;
  WindSourceData* data;  ///< null: slot free
  const void* partObject;
  int16_t lastClock;
  uint16_t packed;  ///< bits 0-7 first node, 8-10 kind, 11-15 node count
  /// The node records and their count as registered: the records' state is written while
  /// they are registered, and loaded data may lay them over the source's own words.
  WindNodeRecord* nodes = nullptr;
  uint32_t nodeCount = 0;

  uint8_t FirstNode() const { return static_cast<uint8_t>(packed & 0xFF); }
  WindKind Kind() const { return static_cast<WindKind>((packed >> 8) & 0x7); }
  uint32_t NodeCount() const { return packed >> 11; }
};

class WindSystem {
 public:
  static constexpr int kSlotCount = 63;
  static constexpr int kNodeCount = 63;
  static constexpr int kKindCount = 6;
  static constexpr uint64_t kValidBit = 1ull << 63;
  /// Effects ticks per wind clock step (the clock counts 60 a second).
  static constexpr int32_t kTicksPerStep = 2048;

  /// Every slot and node free, wind on, the clock at 0.
  void Reset();
  /// Registers a source; its slot, or -1 when the table, the nodes or the count do not
  /// allow it. Node i sits at `shapePoints[i]` when given, else at the part's position, else
  /// at `position` (when given).
  int AddSource(int32_t ownerKey, WindKind kind, WindSourceData* data, const Vector3* position, const void* partObject,
                const Vector3* shapePoints);
  /// Removes every source of the key (and data, when given); always asks for a recompute.
  void RemoveSources(int32_t ownerKey, const WindSourceData* data);
  /// Adds effects ticks to the clock; updates the sources when it steps on.
  void Advance(int32_t ticks);
  /// Animates every source to `clock` and rebuilds the category masks.
  void Update(int32_t clock);
  /// The summed wind of the mask's sources at `position` (bit 63 ignored); zero when off.
  Vector4 SumWind(uint64_t mask, const Vector3& position) const;
  /// The mask of the sources acting at `position` for owner key `key` (bit 63 set).
  uint64_t FindSources(int32_t key, const Vector3& position) const;
  /// Effect winds whose first node reaches `position`.
  uint64_t FindEffectWinds(const Vector3& position) const;
  void RequestRecompute(int32_t value) { recompute = value; }

  const WindSource& Slot(int slot) const { return sources_[slot]; }
  const WindNode& Node(int node) const { return nodes_[node]; }
  uint64_t ActiveMask() const { return masks_[kMaskActive]; }
  uint64_t KindMask(WindKind kind) const { return masks_[kMaskKind0 + static_cast<int>(kind)]; }

  int32_t recompute = 0;
  int32_t enabled = 1;
  int32_t clock = 0;
  int32_t kindCounts[kKindCount] = {};
  int32_t usedSlots = 0;
  int32_t nodesInUse = 0;

 private:
  enum Mask { kMaskActive, kMaskEffect, kMaskOverridesAttached, kMaskOverridesPart, kMaskKind0, kMaskCount = kMaskKind0 + kKindCount };

  int AllocateNodes(uint32_t count);
  void UpdateSource(int slot, int32_t clock);
  void UpdateGust(int node, int previous, int32_t clock, WindNodeRecord& record, WindKind kind);
  Vector4 NodeWind(const WindNode& node, float directionX, float directionY, const Vector3& position) const;
  Vector4 SourceWind(const WindSource& source, const Vector3& position) const;
  Vector4 PathWind(const WindSource& source, const Vector3& position) const;
  bool PathReaches(const WindSource& source, const Vector3& position) const;
  uint64_t FindAttached(int32_t key) const;
  uint64_t FindPartAttached(int32_t key, const Vector3& position) const;
  uint64_t FindVolumes(const Vector3& position) const;
  uint64_t FilterMask(uint64_t mask) const;

  WindSource sources_[kSlotCount] = {};
  WindNode nodes_[kNodeCount] = {};
  uint64_t masks_[kMaskCount] = {};
  int32_t tickRemainder_ = 0;
};

/// The program's wind table (main thread writes, jobs read).
WindSystem& GetWindSystem();

/// The wind at the instance, or at `sample` (its first x, y, z) when given: zero when wind is
/// off, else the sum of the sources acting there, with z = 0. Rebuilds the instance's cached
/// source mask when it moved, when it is not valid or when a recompute is asked for.
/// The masks are kept per instance slot beside the table, stamped with the owner's id.
Vector4 GetWindAtInstance(const Instance& instance, const Vector3* sample);
/// The instance's cached source mask (bit 63: valid), for code that clears or reads it.
uint64_t& InstanceWindMask(const Instance& instance);

/// A placed wind volume (a sphere, path or ring) with node i at shape point i.
void AddObjectWind(WindKind shape, WindSourceData* data, const Vector3* shapePoints);
/// Removes the placed volume of that data.
void RemoveObjectWind(const WindSourceData* data);
/// An effect's sphere of wind at the instance, its nodes switched on.
void AddEffectWind(WindSourceData* data, const Instance& instance);
/// The unit's own wind, and a part wind for each part (null: none) the world knows.
void AddUnitWind(uint16_t unitId, WindSourceData* unitWind, WindSourceData* const* partWinds, const void* const* parts,
                 uint32_t partCount);
/// Removes every source of the unit.
void RemoveUnitWind(uint16_t unitId);

}  // namespace zyn
