#pragma once
// The gear kinds table: one row per gear kind (the number at byte 536 of a gear item's tagged
// record) with its name and its init, per-frame, message and query routines. Family 35's
// routines forward to the row of the item's kind; a row naming none, or naming the family's
// own routine of that column, leaves the family's routine to do the work alone.
//
//   const zyn::GearKindRow& row = zyn::GearKindOf(kind);   // a kind out of range: row 0
//   if (zyn::GearInitRoutine init = zyn::OwnInit(row)) init(item, gameState);

#include <cstdint>

#include "engine/instance/componentcore/UserDataComponent.h"
#include "engine/instance/objects/ObjectFamilyHandlers.h"

namespace zyn {

class Instance;

/// Init and per-frame routines take the instance and the shell's frame timing record, as the
/// family's own callbacks do.
using GearInitRoutine = void (*)(Instance* instance, void* gameState);
using GearProcessRoutine = void (*)(Instance* instance, void* gameState);
using GearMessageRoutine = InstanceStateHandler;
using GearQueryRoutine = uintptr_t (*)(Instance* instance, uint32_t queryId);

struct GearKindRow {
  const char* name;
  GearInitRoutine init;
  GearProcessRoutine process;
  GearMessageRoutine message;
  GearQueryRoutine query;
};

inline constexpr uint32_t kGearKindCount = 23;
/// Kinds the family's routines single out.
inline constexpr uint32_t kGearHealthpack = 1;
inline constexpr uint32_t kGearGrapple = 2;
inline constexpr uint32_t kGearStickyBomb = 3;
inline constexpr uint32_t kGearPersonalLight = 4;
inline constexpr uint32_t kGearTorch = 7;
inline constexpr uint32_t kGearFood = 8;
inline constexpr uint32_t kGearBeartrap = 20;

/// The row of a kind; a kind outside the table (loaded data) takes row 0, "Unknown".
const GearKindRow& GearKindOf(uint32_t kind);

/// The row's routines of each column that are its own: null when the row names none or the
/// family's own routine of that column.
GearInitRoutine OwnInit(const GearKindRow& row);
GearProcessRoutine OwnProcess(const GearKindRow& row);
GearQueryRoutine OwnQuery(const GearKindRow& row);
/// The row's message handler, the default gear handler when it names none.
GearMessageRoutine MessageRoutine(const GearKindRow& row);

/// Does nothing: the routine of a column a kind fills without work.
void GearDoNothing(Instance* instance, void* gameState);

}  // namespace zyn
