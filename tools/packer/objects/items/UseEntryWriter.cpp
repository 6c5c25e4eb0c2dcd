/*
 * Turns a use entry held as plain fields and vectors into its packed form: fixed words inside the
 * record, with the variable-length parts appended to the layout and pointed at. PutUseEntry copies
 * the plain words first, then writes the count and list words over them. Positions are byte
 * offsets into the layout, not pointers, so they stay good while appends make it grow.
 */
#include "tools/packer/objects/items/UseEntryWriter.h"

#include <cstring>

#include "tools/packer/objects/LoadedListWriter.h"

namespace packer {

namespace {

using zyn::InteractUseEntry;

/// The entry's words after the interaction record's header.
constexpr size_t kFirstUseWord = offsetof(InteractUseEntry, reserved10);

// `list` is the offset of the InteractIdList itself, so its count and ids are placed relative to
// it.
void PutIdList(ByteLayout& out, uint32_t list, const std::vector<int32_t>& ids) {
  PutCount(out, list + offsetof(zyn::InteractIdList, count), ids.size());
  PutList(out, list + offsetof(zyn::InteractIdList, ids), ids);
}

}  // namespace

void PutUseConditions(ByteLayout& out, uint32_t countWord, uint32_t listWord,
                      const std::vector<UseConditionSource>& conditions) {
  using zyn::StoredUseCondition;
  PutCount(out, countWord, conditions.size());
  // Room for all the rows is taken before any name is appended, which keeps the rows contiguous
  // and puts the texts behind them.
  const uint32_t rows = AppendRows(out, listWord, conditions.size(), sizeof(StoredUseCondition));
  for (size_t i = 0; i < conditions.size(); ++i) {
    const auto row = static_cast<uint32_t>(rows + i * sizeof(StoredUseCondition));
    const AssignmentSource& variable = conditions[i].variable;
    out.Put<int32_t>(row + offsetof(StoredUseCondition, scope), variable.scope);
    out.Put<int32_t>(row + offsetof(StoredUseCondition, kind), variable.kind);
    out.Put<int32_t>(row + offsetof(StoredUseCondition, op), conditions[i].op);
    out.Put<zyn::VariableRecordValue>(row + offsetof(StoredUseCondition, value), variable.value);
    out.Point(row + offsetof(StoredUseCondition, name), out.AppendText(variable.name));
  }
}

// Indexed by UseAnimationList: entry i must describe the list kept in `animations[i]`, since
// PutUseEntry and the use-animations statement both pair the two by index.
const std::array<UseAnimationListName, kUseAnimationLists> kUseAnimationListNames = {{
    {"enter", offsetof(InteractUseEntry, enterAnimations)},
    {"exit", offsetof(InteractUseEntry, exitAnimations)},
    {"use", offsetof(InteractUseEntry, useAnimations)},
    {"wait", offsetof(InteractUseEntry, waitAnimations)},
    {"reload", offsetof(InteractUseEntry, reloadAnimations)},
    {"turn", offsetof(InteractUseEntry, turnAnimations)},
    {"aim-idle", offsetof(InteractUseEntry, aimIdleAnimations)},
    {"primary", offsetof(InteractUseEntry, primaryAnimations)},
    {"secondary", offsetof(InteractUseEntry, secondaryAnimations)},
}};

void PutUseEntry(ByteLayout& out, uint32_t record, const UseEntryContents& entry) {
  // Must come before the calls below: it also copies whatever `fields` holds in the count and list
  // words, and would wipe out counts and pointers already written. Starting at kFirstUseWord
  // leaves the caller's header untouched.
  memcpy(out.bytes.data() + record + kFirstUseWord, reinterpret_cast<const uint8_t*>(&entry.fields) + kFirstUseWord,
         sizeof(InteractUseEntry) - kFirstUseWord);
  PutCount(out, record + offsetof(InteractUseEntry, pointCount), entry.points.size());
  PutList(out, record + offsetof(InteractUseEntry, points), entry.points);
  for (size_t i = 0; i < kUseAnimationLists; ++i)
    PutIdList(out, record + static_cast<uint32_t>(kUseAnimationListNames[i].offset), entry.animations[i]);
  PutUseConditions(out, record + offsetof(InteractUseEntry, conditionCount),
                   record + offsetof(InteractUseEntry, conditions), entry.conditions);
  PutAssignments(out, record + offsetof(InteractUseEntry, firstUseCount), record + offsetof(InteractUseEntry, firstUse),
                 entry.firstUse);
  PutAssignments(out, record + offsetof(InteractUseEntry, lastUseCount), record + offsetof(InteractUseEntry, lastUse),
                 entry.lastUse);
}

}  // namespace packer
