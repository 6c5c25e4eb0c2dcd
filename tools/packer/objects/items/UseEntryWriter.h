#pragma once
// Lays out the use entry of an interaction record NPCs use (kinds 2, 20 and 21:
// game/components/interact/InteractUseEntry.h) behind the record's header: its plain words,
// then its interaction points, animation lists, conditions and assignments, each appended
// and pointed at (a null word for an empty list).
//
//   packer::UseEntryContents bench;
//   bench.fields.useRadius = 120.0f;
//   bench.Animations(packer::UseAnimationList::kUse).push_back(601);
//   packer::PutUseEntry(layout, record, bench);

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/variables/VariableRecords.h"
#include "game/components/interact/InteractUseEntry.h"
#include "tools/packer/archives/ByteLayout.h"
#include "tools/packer/script/VariableAssignmentWriter.h"

namespace packer {

/// The entry's animation lists, in the entry's order.
enum class UseAnimationList : uint8_t {
  kEnter, kExit, kUse, kWait, kReload, kTurn, kAimIdle, kPrimary, kSecondary, kCount
};
inline constexpr size_t kUseAnimationLists = static_cast<size_t>(UseAnimationList::kCount);

/// The list's name in sources ("enter", "aim-idle", ...) and its place in the entry.
struct UseAnimationListName {
  const char* name = nullptr;
  size_t offset = 0;
};
extern const std::array<UseAnimationListName, kUseAnimationLists> kUseAnimationListNames;

/// A condition the user must meet: the assignment's name, scope, kind and value, compared by
/// the operator (zyn::VariableCondition::Operator).
struct UseConditionSource {
  AssignmentSource variable = {};
  int32_t op = zyn::VariableCondition::kEqual;
};

struct UseEntryContents {
  /// The entry's plain words (the header and the list words are written from the rest).
  zyn::InteractUseEntry fields = {};
  std::vector<zyn::InteractUsePoint> points;
  std::array<std::vector<int32_t>, kUseAnimationLists> animations{};
  std::vector<UseConditionSource> conditions;
  std::vector<AssignmentSource> firstUse;  ///< applied at the first use
  std::vector<AssignmentSource> lastUse;   ///< applied after the last use

  std::vector<int32_t>& Animations(UseAnimationList list) { return animations[static_cast<size_t>(list)]; }
};

/// Writes the entry into the 256-byte interaction record at `record`, whose header (kind,
/// flags, character types) the caller writes.
void PutUseEntry(ByteLayout& out, uint32_t record, const UseEntryContents& entry);
/// Writes the conditions' count at `countWord` and appends their rows (zyn::StoredUseCondition)
/// with their names, pointed at from `listWord` (a null word for none).
void PutUseConditions(ByteLayout& out, uint32_t countWord, uint32_t listWord,
                      const std::vector<UseConditionSource>& conditions);

}  // namespace packer
