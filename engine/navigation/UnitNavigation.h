#pragma once
// The navigation of streamed world units: a unit's meshes, link markups and obstacle markups
// become middleware objects as the unit and its parts switch on, go when they switch off or
// the unit leaves, and move with the world origin; NPC and level code ask about and switch
// the markup links and obstacles. Main thread only.
//
//   zyn::ActivateUnitNavigation(unit, -1);        // the unit itself: meshes and its markups
//   zyn::ActivateUnitNavigation(unit, 2);         // part 2's markups
//   zyn::ReleaseUnitNavigation(unit, true);       // the unit leaves with its meshes
//   zyn::CreateMarkupLink(rope, GetLinkTraversal().GetLinkTemplate(), 1);  // a markup object's link
//   zyn::RemoveMarkupObjectLinks(rope);           // the markup object goes

#include <cstdint>

#include "bfx/runtime/handles/ResourceHandle.h"
#include "engine/core/math/Vector.h"

namespace zyn {

class Instance;
struct Markup;
struct StreamUnit;
struct LinkMarkupRecord;
struct ObstacleMarkupRecord;
struct UnitNavigationData;

/// Instance slots a markup link keeps.
inline constexpr uint32_t kMarkupLinkInstanceSlots = 4;
/// The unit itself, as a part index.
inline constexpr int32_t kWholeUnitPart = -1;

/// The unit's navigation block, or null when its data has none.
const UnitNavigationData* GetUnitNavigationData(const StreamUnit& unit);

void ActivateUnitNavigation(StreamUnit& unit, int32_t part);
void DeactivateUnitPartNavigation(StreamUnit& unit, int32_t part);
void ReleaseUnitNavigation(StreamUnit& unit, bool removeResources);
/// Nothing when every component is within 2^-14 of 0.
void ShiftNavigationOrigin(const Vector3& offset);
/// Re-resolves the instances of every unit link after units were loaded or relocated.
void RefreshMarkupLinkInstances();

/// Links of a markup object from its first segment, at its ends moved 30 out to the side and
/// apart and snapped to `layer`, starting at the higher end, made from the template through
/// the unit link rules; false when there is no markup, data, template or segment, or no link
/// was made.
bool CreateMarkupLink(const Markup* markup, const LinkMarkupRecord* templateRecord, uint32_t layer);
/// Releases and removes every link made from the markup object.
void RemoveMarkupObjectLinks(const Markup* markup);

/// The link's two ends (segment midpoints for a strip); false when no entry has it.
bool GetMarkupLinkEnds(const bfx::ResourceHandle& link, Vector3* p, Vector3* q);
/// The record whose entry has the link, copying its first `count` instance slots; null when none.
const LinkMarkupRecord* GetMarkupLinkRecord(const bfx::ResourceHandle& link, uint32_t count, Instance** out);
/// The instances of the record's first jump link (link kind 1); false when it has none.
bool GetMarkupLinkInstancesIfJump(const LinkMarkupRecord* record, uint32_t count, Instance** out);
/// Copies up to `count` link handles of the record; the number found.
uint32_t CollectMarkupLinks(bfx::ResourceHandle* out, uint32_t count, const LinkMarkupRecord* record);
void SetMarkupLinksEnabled(const LinkMarkupRecord* record, bool on);
void SetMarkupObstacleEnabled(const ObstacleMarkupRecord* record, bool on);
/// The point put on the collision world below (or above) it, then on the closest area of the layer.
void SnapToNavMesh(Vector3* out, const Vector3& point, uint32_t layer);

/// What the registries hold, for the navigation log line and tests.
struct UnitNavigationCounts {
  uint32_t resources = 0;
  uint32_t links = 0;
  uint32_t obstacles = 0;
};
UnitNavigationCounts GetUnitNavigationCounts();

}  // namespace zyn
