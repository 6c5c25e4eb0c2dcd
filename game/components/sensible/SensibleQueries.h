#pragma once
// The sensible component's answers: sensing range and second value with their overrides,
// the optional value, which kinds of points the data has, the nearest point of some kinds to
// a query point, the point nearest a segment's start that the segment passes through, and
// the current point.
//
//   float range = zyn::SenseRange(*sensible, -1);
//   const zyn::SensiblePoint* p = zyn::FindSensiblePointKind2(*sensible, npc, &eye);

#include <cstdint>

#include "engine/core/math/Vector.h"
#include "game/components/sensible/SensibleData.h"

namespace zyn {

class Instance;
class SensibleComponent;

/// The range and second value every index but -1 gets, and index -1 without data.
inline constexpr float kDefaultSenseRange = 160.0f;
inline constexpr float kDefaultSenseSecondValue = 2.0f;

/// Registers the instance with the sensing service unless something other than the player
/// controls it.
void RegisterSensible(Instance& instance);

/// Index -1: the override when set, else the data's value, else the default. Other indices:
/// the default.
float SenseRange(const SensibleComponent& component, int32_t index);
float SenseSecondValue(const SensibleComponent& component, int32_t index);
/// Only index -1 keeps an override.
void SetSenseRange(SensibleComponent& component, int32_t index, float value);
void SetSenseSecondValue(SensibleComponent& component, int32_t index, float value);
/// The optional value when one was set, else 0.
float OptionalValue(const SensibleComponent& component);
void SetOptionalValue(SensibleComponent& component, float value);

/// True when any point of the data has the kind bit.
bool SensibleHasEntryFlag1(const SensibleComponent& component);
bool SensibleHasEntryFlag2(const SensibleComponent& component);
bool SensibleHasEntryFlag8(const SensibleComponent& component);
/// The data's name, or null.
const char* SensibleDataName(const SensibleComponent& component);
/// True when the instance's sensible data marks it as a grapple point (byte 2 of its first
/// word), which grapples and grapple arrows hook into.
bool IsGrapplePoint(const Instance& instance);

/// Which kinds a point search asks for.
struct SensibleKinds {
  bool kind2;
  bool kind1;
  bool kind4;
  bool kind8;
};

/// The point of an asked kind nearest `queryPoint` by clearance (distance less radius), a
/// clearance of 0 broken by distance; without a query point (null or every coordinate within
/// 2^-14 of 0) the first such point. With the reach check, the querier must reach the query
/// point and each point is scored from where it reaches it. Null when none.
const SensiblePoint* FindNearestSensiblePoint(const SensibleComponent& component, Instance* querier,
                                              const Vector3* queryPoint, const SensibleKinds& kinds, bool reachCheck);
const SensiblePoint* FindSensiblePointKind1(const SensibleComponent& component, Instance* querier, const Vector3* queryPoint);
const SensiblePoint* FindSensiblePointKind2(const SensibleComponent& component, Instance* querier, const Vector3* queryPoint);
const SensiblePoint* FindSensiblePointKind4(const SensibleComponent& component, Instance* querier, const Vector3* queryPoint);

/// Among the points of a selection (1: kind 8, 2: kind 1, 3: kind 2, 4: kind 4, 5: kind 16,
/// 6: any) whose sphere the segment passes through, the one met nearest the start; null when
/// none or for another selection.
const SensiblePoint* FindSensiblePointNearSegment(const SensibleComponent& component, int32_t selection,
                                                  const Vector3& start, const Vector3& end);

/// The current point's anchor word: the list's current point when the data uses its list,
/// else its fixed point; false without usable data or a current point.
bool GetCurrentSensiblePoint(const SensibleComponent& component, uint32_t* anchor);
/// That anchor resolved for the owner (no height offset).
bool GetCurrentSensiblePointPosition(const SensibleComponent& component, Vector3* position);

/// The query the sensible component answers: the current point's position.
inline constexpr uint32_t kSensibleQueryCurrentPoint = 11;
/// Query 11: the current point's position as a vector in the query scratch buffer; 0 (none)
/// without a current point and for every other id.
uintptr_t SensibleQuery(const SensibleComponent& component, uint32_t queryId);

/// True when every byte set in `required` is set in `given`.
bool FlagSetIsSubset(const uint8_t* required, const uint8_t* given, uint32_t size);
void ClearFlagSet(uint8_t* set, uint32_t size);

}  // namespace zyn
