#pragma once
// One sight or fire-line test from an NPC (or any looker) towards a target or a point: the
// caller fills the record on the stack, runs Test, and gets clear or blocked plus the point
// where the line ended. The test vetoes a line with a friendly character in it or a looker
// standing in fire, then casts a ray (or sweeps the NPC's body sphere) through the collision
// world: the target or anything carried by it counts as seen, world geometry blocks unless the
// hit is near the aimed point.
//
//   NpcSightQuery query;
//   query.Init(npc.instance, target);                // clears the options; start and point stay
//   query.flags |= NpcSightQuery::kNoJitter;
//   zyn::Vector3 end;
//   if (query.Test(&end)) ...                        // clear
//
// A query without a target or ExplicitTargetPoint, or with no start (no ExplicitStart, no muzzle
// marker and no looker), is refused as blocked without a cast.

#include <cstdint>

#include "engine/core/math/Matrix.h"
#include "engine/core/math/Vector.h"

class NpcComponent;

namespace zyn {
class Instance;
}

/// A named attachment of a weapon marker: its name and two ids.
struct MuzzleAttachment {
  const char* name = nullptr;
  uint32_t ids[2] = {0, 0};
};

/// What a weapon marker's definition gives: its base offset and its named attachments.
struct MuzzleMarkerDefinition {
  zyn::Vector3 baseOffset = {};
  const MuzzleAttachment* attachments = nullptr;
  uint32_t attachmentCount = 0;
};

/// The run-time marker of a weapon a line is shot from: its world matrix (translation in the
/// last row) and its definition (null: none). The owner refreshes the matrix before a test.
struct MuzzleMarker {
  zyn::Matrix world;
  const MuzzleMarkerDefinition* definition = nullptr;
};

struct NpcSightQuery {
  /// Option bits of `flags` (Init clears them).
  static constexpr uint8_t kExplicitStart = 0x01;
  static constexpr uint8_t kExplicitTargetPoint = 0x02;
  static constexpr uint8_t kStartAtHeadMarker = 0x04;
  static constexpr uint8_t kBodyShape = 0x08;
  static constexpr uint8_t kFriendlyFireOnly = 0x10;
  static constexpr uint8_t kNoJitter = 0x20;
  static constexpr uint8_t kCheckFriendliesInLine = 0x40;
  static constexpr uint8_t kOptionBits = 0x7F;
  /// The one bit of `flags` that outlives Init.
  static constexpr uint8_t kKeptFlag = 0x80;
  /// The start height above a looker without a marker.
  static constexpr float kDefaultEyeHeight = 150.0f;

  zyn::Vector3 start = {};        ///< used with kExplicitStart
  zyn::Vector3 targetPoint = {};  ///< used with kExplicitTargetPoint, and by the near-target allowance
  zyn::Instance* npc = nullptr;   ///< the looker; the cast ignores it
  NpcComponent* npcComponent = nullptr;  ///< the looker's NPC component, or null
  zyn::Instance* target = nullptr;
  zyn::Instance* nearTargetInstance = nullptr;  ///< may be hit within 75 of targetPoint
  const uint32_t* eyeMarker = nullptr;  ///< a marker word {kind, -, index}; null: the NPC's eye
  const MuzzleMarker* muzzleMarker = nullptr;
  int32_t muzzleIndex = -1;  ///< -1: the NPC's cover variation decides
  float eyeHeight = kDefaultEyeHeight;
  uint8_t flags = 0;

  /// A new test from `looker` towards `towards` (either may be null).
  void Init(zyn::Instance* looker, zyn::Instance* towards);
  /// The same from an NPC whose component the caller holds (no look-up of it).
  void Init(NpcComponent& looker, zyn::Instance* towards);
  /// Whether the query has a defined result: an aimed point and a start source.
  bool IsDefined() const;
  /// The point the test starts from.
  zyn::Vector3 GetStartPoint() const;
  /// True when the line is clear; `outPoint` (optional) receives the aimed point when clear
  /// or when a hit named no instance, else the blocking hit point.
  bool Test(zyn::Vector3* outPoint);

 private:
  void Start(zyn::Instance* looker, NpcComponent* component, zyn::Instance* towards);
};

/// The marker record of the cover point the NPC holds (its frame and position), so that a
/// line of fire starts from it; false while it holds none.
bool HeldCoverMarker(const NpcComponent& npc, MuzzleMarker* out);

/// `base` moved by the looker's eye: by the eye marker's offset from the looker's position when
/// the marker resolves, else `eyeHeight` up (null looker or marker: up).
zyn::Vector3 AtEyeOf(zyn::Vector3 base, zyn::Instance* looker, const uint32_t* marker, float eyeHeight);
/// Where an NPC's own sight starts: the start point of a query from it with no options, the
/// same point without building one (every listener of a stimulus asks it).
zyn::Vector3 NpcEyePoint(const NpcComponent& npc);

/// The world offset from a weapon marker's origin to its muzzle; false only without a marker,
/// or when it has no definition and there is no NPC component.
bool GetMuzzleOffset(const MuzzleMarker* marker, const NpcComponent* npc, zyn::Vector3* out, int32_t index);
/// The number of muzzle offsets (cover variations) of the NPC's table that matches the
/// marker's attachments; 0 without a definition or a match.
uint32_t CountMuzzleOffsets(const MuzzleMarker& marker, const NpcComponent& npc);

/// The position of a marker word of the instance {8-bit kind 0 signed bone, 1 bone, 2 model
/// marker; 16-bit index}; false for any other kind or a marker that does not resolve.
bool GetMarkerRefPosition(zyn::Instance& instance, uint32_t markerWord, zyn::Vector3* out);

/// True when no fighting character other than `exclude` stands within 50 (plus an NPC's
/// character radius) of the segment from `from`'s position to `to`.
bool IsSegmentClearOfCharacters(const zyn::Instance* exclude, const zyn::Instance& from, const zyn::Vector3& to);

/// What the sight tests counted this run (for the main job's senses line).
struct SightTestCounts {
  uint32_t tests = 0;
  uint32_t clear = 0;
};
SightTestCounts& GetSightTestCounts();
