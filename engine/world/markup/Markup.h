#pragma once
// A markup: authored or run-time hint geometry in the world (a polyline, a closed loop, a
// point or a box) with a type the game's rules interpret. Markups are records of the markup
// manager's pool (MarkupManager.h); their points come from a data record, either in a
// model's markup table (the markup follows one of its owner's bones) or built from a unit's
// markup record (world positions).
//
//   zyn::Vector3 a, b;
//   if (markup->IsActive() && markup->GetSegment(2, &a, &b)) { ... }
//   const zyn::MarkupCache& cache = markup->GetCache(t, zyn::MarkupCache::kNormal);

#include <cstdint>

#include "engine/core/math/Matrix.h"
#include "engine/core/math/Vector.h"
#include "engine/world/markup/MarkupRecords.h"

namespace zyn {

class Instance;
struct MarkupVolume;
struct StreamUnit;

/// Derived data of one segment, kept until the markup changes.
struct MarkupCache {
  /// Levels: the segment is chosen; its length and direction; its horizontal normal.
  static constexpr int32_t kSegment = 1;
  static constexpr int32_t kDirection = 2;
  static constexpr int32_t kNormal = 3;

  uint32_t stamp = 0;  // the world frame it was filled in
  int32_t level = 0;
  int32_t segment = 0;
  float length = 0.0f;
  Vector3 direction = {};
  Vector3 normal = {};
};

struct Markup {
  /// Inactive (freed, switched off, or an unusable type).
  static constexpr uint32_t kDisabled = 0x80000000u;
  /// A box (game type 10): no points; the data's centre is a world position.
  static constexpr uint32_t kBoxMarkup = 0x00100000u;
  /// Game type 11: the owner supplies the single segment.
  static constexpr uint32_t kOwnerSegment = 0x00080000u;
  /// The data record was built from a unit markup record.
  static constexpr uint32_t kFromUnitRecord = 0x8u;
  /// The first and last points coincide.
  static constexpr uint32_t kClosedLoop = 0x4u;
  /// Built with a point block.
  static constexpr uint32_t kHasSegments = 0x1u;

  /// False when disabled or when the owner's state hides its markups.
  bool IsActive() const;
  /// The unit record's type, else the data's, else 0.
  int8_t GetTypeByte() const;
  /// The type byte equals `type` (false without data).
  bool HasType(int8_t type) const;
  /// The owner's segment matrix of the data's bone, else the unit record's placement, else
  /// the identity.
  Matrix GetFrame() const;
  /// World position of a local point: through the frame (or its yaw-only form) for attached
  /// markups, unchanged otherwise.
  Vector3 TransformPoint(const Vector3& local) const;
  /// The same for a direction (rotation only).
  Vector3 TransformDirection(const Vector3& local) const;
  /// Point `index` in the world. An index outside 0 to segmentCount is reported and
  /// answered with the nearest end point; a markup without points answers the origin.
  Vector3 GetWorldPoint(int32_t index) const;
  /// The segment's two points (the last segment for an index past it); false without
  /// segments.
  bool GetSegment(int32_t index, Vector3* first, Vector3* second) const;
  /// GetSegment with the ends swapped when `sense` is not 1.
  bool GetSegmentOrdered(int32_t index, float sense, Vector3* first, Vector3* second) const;
  /// Linear interpolation along the segment floor(t) by the fraction of t.
  Vector3 GetPointAt(float t) const;
  /// The point at parameter t; false outside the segments (t = segmentCount is the last point).
  bool GetPointAtParameter(float t, Vector3* out) const;
  /// Unit vector from point i to i+1 (i clamped to the last segment), turned by the frame
  /// for attached markups, then about z by `angle`.
  Vector3 GetSegmentDirection(int32_t index, float angle) const;
  /// The facing direction of the segment (the manager's rule).
  Vector3 GetNormal(int32_t segment) const;
  /// The frame along the markup at position t (segment floor(t), clamped to the segments):
  /// its Y axis runs along the segment (GetSegmentDirection) and its Z axis is the segment's
  /// facing direction (GetNormal). Zero without segments.
  Vector3 GetFrameYAt(float t) const;
  Vector3 GetFrameZAt(float t) const;
  /// Angle between the frame's z axis and world up; 0 for world markups.
  float GetTiltAngle() const;
  /// The tilt scaled by how far `direction` runs along the frame's lean; 0 for world markups.
  float GetSlopeAlong(const Vector3& direction) const;
  /// Point i of the unit record through the frame, plus the unit's scene offset.
  Vector3 GetRecordPoint(int32_t index) const;
  /// Fills the cache up to `level` for segment floor(t); returns the level reached.
  int32_t UpdateCache(float t, int32_t level);
  /// UpdateCache, then the cache.
  const MarkupCache& GetCache(float t, int32_t level);

  /// Clears (on) or sets (off) kDisabled; a change goes to the network mirror.
  void SetEnabled(bool on);
  /// Stores both; offline or on the host the mirror takes them.
  void SetUserValues(uint32_t value, uint32_t state);
  /// SetEnabled, only offline or on the host.
  void SetEnabledMirrored(bool on);
  /// SetUserValues, only offline or on the host.
  void SetUserValuesMirrored(uint32_t value, uint32_t state);
  /// Gives every volume back to the volume tree.
  void ReleaseVolumes();

  /// The data's point block, or null.
  const MarkupPointBlock* Points() const { return data != nullptr ? data->points.Get() : nullptr; }
  /// The yaw-only bit of the unit record (when there is one) or of the data.
  bool UsesYawOnlyFrame() const;

  Markup* prev = nullptr;  // links of the manager list the markup is on
  Markup* next = nullptr;
  MarkupVolume* volumes = nullptr;  // the first volume; the rest chain through the index
  Instance* owner = nullptr;
  Vector3 velocity = {};  // the owner bone's motion per 30 Hz frame, sweeping the volumes
  MarkupData* data = nullptr;
  UnitMarkupRecord* unitRecord = nullptr;
  uint32_t flags = 0;
  uint8_t attached = 0;  // 1: points in the owner's bone space; on the attached list
  uint8_t volatileCache = 0;  // 1: the cache is never reused
  uint32_t reserved1 = 0, reserved2 = 0;
  uint32_t userValue = 0, userState = 0;
  uint64_t disabledUntilMs = 0;  // a zipline's: not to be used before this game time (0: usable)
  int32_t segmentCount = 0;  // points are numbered 0 to segmentCount
  Markup** holder = nullptr;  // the game's handle on a run-time markup; cleared when it goes
  StreamUnit* unit = nullptr;
  MarkupCache cache;
  uint32_t stamp = 0;  // world frame of creation, the last move or re-box
};

/// The segment after `segment` in `direction` (below 0 backward, 0 the same, above 0
/// forward), running round a closed loop; -1 past an end or for a markup of type 9
/// (flag 0x400000), whose segments never lead on.
int32_t GetNextMarkupSegment(const Markup& markup, int32_t segment, float direction);

}  // namespace zyn
