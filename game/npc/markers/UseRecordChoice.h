#pragma once
// Choosing a use record and one of its spots for an NPC: the record's exclusion list, a spot's
// place in the world, a {unit, record, spot} reference resolved to a place, and the tests of a
// free spot and of a record that is open to a kind now.
//
//   zyn::UseSpot* spot = nullptr;
//   if (zyn::IsUseRecordAvailable(*record, &spot, kind, false)) goTo(zyn::UseSpotWorldPosition(spot));

#include <cstdint>

#include "engine/core/math/Euler.h"
#include "engine/core/math/Vector.h"
#include "engine/instance/units/UnitAiData.h"

namespace zyn {

/// A use record, or one of its spots, by {stream unit id, use-record index, spot index}; a
/// negative spot names the record itself.
struct UseSpotRef {
  int16_t unitId = -1;
  int16_t index = -1;
  int32_t spot = -1;
};

/// True when the record excludes nothing; false when `kind` is one of its excluded ids or
/// belongs to a group (negative id) it excludes; true otherwise.
bool UseRecordAllowsKind(const UseRecord& record, int32_t kind);
/// The spot's local position in the frame of its record (the record's angles, its position
/// plus its unit's origin); the zero vector for a spot without an owning record.
Vector3 UseSpotWorldPosition(const UseSpot* spot);
/// The place a reference names: false when its unit is not loaded or its index is past the
/// unit's use records, or its spot is past the record's spots. A negative spot gives the
/// record's position, zero angles and the record's use value; a spot gives its own place,
/// angles and use value (the record's when its own is 0).
bool ResolveUseSpotRef(const UseSpotRef& ref, Vector3* outPosition, Euler* outAngles, uint32_t* outValue);
/// From a random start, the spots after it in turn (cyclic, the start itself last): the first
/// that is free and whose place has navigable ground of the record's layer near it; null when
/// none is, or the record has no spots.
UseSpot* PickFreeSpot(const UseRecord& record);
/// Whether the record may be used now by an NPC of `kind` (negative: any): enabled, past its
/// next-use time (unless `ignoreDelay`) and not excluding the kind; then a record with spots
/// needs a free spot (written to `outSpot` when given) and one without (spot null) needs
/// navigable ground near its position.
bool IsUseRecordAvailable(const UseRecord& record, UseSpot** outSpot, int32_t kind, bool ignoreDelay);

}  // namespace zyn
