#pragma once
// How an instance follows the stream units, decided from its object's header: it follows
// the main unit, it stays in its unit, or (neither) it moves between units through portals.
//
//   zyn::ApplyStreamCreationRules(*stream, instance.objectData);   // at creation
//   zyn::ApplyFixedUnitRule(*stream, instance.objectData);         // after a detach
//   zyn::SetInstanceStreamUnit(instance, unitId);                  // it crossed into a unit

#include <cstdint>

namespace zyn {

class Instance;
class StreamComponent;
struct ObjectData;

/// Bits of the object header's first flag word: follows the main unit (the header's byte
/// 3, bit 0); stays in its unit.
inline constexpr uint32_t kHeaderFollowsMainUnit = 0x01000000;
inline constexpr uint32_t kHeaderFixedUnit = 0x02000000;
/// Bit of the header's second flag word: follows the main unit.
inline constexpr uint32_t kObjectFollowsMainUnit = 0x4000;

/// Sets FollowsMainUnit (asked by either header word, never for a player object) and, when
/// clear, FixedUnit as the first word asks; clears both otherwise.
void ApplyStreamCreationRules(StreamComponent& stream, const ObjectData* objectData);
/// FixedUnit as at creation: cleared with FollowsMainUnit or without the header's bit,
/// set otherwise.
void ApplyFixedUnitRule(StreamComponent& stream, const ObjectData* objectData);
/// Moves the instance into the unit: its stream component and its children's (the previous
/// unit kept), the parent it is attached to, and the scene entities into the unit's cell
/// group (the global one for objects that follow the main unit or placements marked global).
void SetInstanceStreamUnit(Instance& instance, uint16_t unitId);

}  // namespace zyn
