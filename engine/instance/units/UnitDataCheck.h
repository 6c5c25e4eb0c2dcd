#pragma once
// Checks a unit's data, read in place from its untrusted section, before the world uses
// any of it: every pointer lies inside the section and every count and index stays within
// what it counts (links and their settings, cells, settings, parts, intros and their
// placement links, portals and their trees, emitters, lights, IMF records, part cell lists,
// movable parts, camera splines and their key kinds, cinematic names, winds and their nodes, AI markers),
// and the records whose positions the world moves share no bytes with any other record.
//
//   char reason[160];
//   if (!zyn::CheckUnitData(unitData, {section, size}, reason, sizeof reason))
//     zyn::FatalError("Bad data (%s) for unit %s.\n", reason, unitName);

#include <cstddef>

#include "engine/instance/units/SectionSpan.h"
#include "engine/instance/units/UnitData.h"
#include "engine/instance/units/UnitEnvironment.h"

namespace zyn {

/// Bytes of a placed light record (the world's light record).
inline constexpr uint32_t kUnitLightRecordSize = 800;
/// Bytes of a sound emitter record (a world sound object).
inline constexpr uint32_t kUnitSoundEmitterSize = sizeof(WorldSoundObject);
/// Bytes of a cell's collision item.
inline constexpr uint32_t kUnitCollisionItemSize = sizeof(UnitCollisionItem);
/// Sizes of the settings' tables.
inline constexpr uint32_t kUnitEnvironmentSize = 12;
inline constexpr uint32_t kUnitPortalBlendSize = sizeof(UnitPortalBlend);
inline constexpr uint32_t kUnitPartFlagSize = 36;
inline constexpr uint32_t kUnitPartSettingsSize = 3328;
// An environment is read in place from a part settings record and from the default part block.
static_assert(sizeof(UnitEnvironment) <= kUnitPartSettingsSize);
static_assert(sizeof(UnitSettings::partBlock) >= sizeof(UnitEnvironment));
inline constexpr uint32_t kPlacementLinkSize = 8;

/// A portal tree or a cell item's model (a collision model, the collision layer's record,
/// which asserts these) as the unit check reads it: the record, and for each of its three arrays the offsets of its
/// count and pointer and the size of an element. Vertices come as floats or, without them,
/// as quantised triples.
struct PortalTreeArray {
  uint32_t countAt;
  uint32_t pointerAt;
  uint32_t elementSize;
};
inline constexpr uint32_t kPortalTreeRecordSize = 88;
inline constexpr PortalTreeArray kPortalTreeTriangles = {4, 8, 20};
inline constexpr PortalTreeArray kPortalTreeFloatVertices = {12, 16, 12};
inline constexpr PortalTreeArray kPortalTreeQuantisedVertices = {12, 20, 6};
inline constexpr PortalTreeArray kPortalTreeNodes = {24, 28, 28};
/// A model's triangle begins with its three vertex indices (u32); a tree node keeps at this
/// byte its info word: the triangle count in the low byte (0: an inner node) and a leaf's
/// first triangle above it.
inline constexpr uint32_t kModelTriangleVertices = 3;
inline constexpr uint32_t kModelNodeInfoAt = 24;
inline constexpr uint32_t kModelNodeCountMask = 0xFF;
inline constexpr uint32_t kModelNodeFirstShift = 8;
/// Where a portal tree's triangle keeps the index of its portal id.
inline constexpr uint32_t kPortalTreeTriangleIndexAt = 14;
inline constexpr uint16_t kNoPortalIndex = 0xFFFF;

/// True when the unit's data fits its section; else false with the first fault in `reason`.
/// `appliedLists`: the section of a runnable the unit's current variable lists were pointed
/// into (null: none), which holds a current list that does not lie in the unit's own.
bool CheckUnitData(const UnitData* unit, const SectionSpan& section, char* reason, size_t reasonSize,
                   const SectionSpan* appliedLists = nullptr);
/// True when `count` scene entries at `entries` and the object record of each lie inside.
bool HoldsSceneEntries(const SectionSpan& section, const SceneCellEntry* entries, uint32_t count);

}  // namespace zyn
