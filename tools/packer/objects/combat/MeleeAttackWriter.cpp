/*
 * Turns attack and seize-move sources into fixed-size records in a byte layout, with their
 * variable-length lists appended behind the tables. AppendMeleeTables reserves both tables before
 * anything else, so a child or follow-up index converts to an offset even when the record it names
 * is not filled yet. For each record the plain fields are copied before the pointers and counts
 * that lie among them, because a later copy would overwrite those words. Indices must already lie
 * below the table size, which CheckMeleeTable and CheckSeizeTable establish; negative ones are
 * skipped here. Positions are passed around as offsets, which stay valid while the layout grows.
 */
#include "tools/packer/objects/combat/MeleeAttackWriter.h"

#include <cstddef>
#include <cstring>
#include <utility>

namespace packer {

namespace {
/// Appends a list and points the word at `pointerAt` at it, the count at `countAt`.
template <typename T>
void PutList(ByteLayout& out, uint32_t pointerAt, uint32_t countAt, const std::vector<T>& values) {
  // The count is written even when it is 0, but an empty list leaves the pointer word untouched. A
  // stale value in that word therefore has to be cleared beforehand.
  out.Put<uint32_t>(countAt, static_cast<uint32_t>(values.size()));
  if (!values.empty()) out.Point(pointerAt, out.AppendArray(values));
}

// Here `at` is the offset of the requirements embedded in a record, not of the record itself,
// which lets attacks and seize moves share this code.
void PutRequirements(ByteLayout& out, uint32_t at, const MeleeRequirementsSource& r) {
  PutList(out, at + offsetof(zyn::AttackRequirements, targetFilter), at + offsetof(zyn::AttackRequirements, targetFilterCount),
          r.targetFilter);
  PutList(out, at + offsetof(zyn::AttackRequirements, itemFilter), at + offsetof(zyn::AttackRequirements, itemFilterCount),
          r.itemFilter);
  PutList(out, at + offsetof(zyn::AttackRequirements, traits), at + offsetof(zyn::AttackRequirements, traitCount), r.traits);
  PutList(out, at + offsetof(zyn::AttackRequirements, conditions), at + offsetof(zyn::AttackRequirements, conditionCount),
          r.conditions);
  out.Put<uint8_t>(at + offsetof(zyn::AttackRequirements, killTest), r.killTest);
  out.Put<uint8_t>(at + offsetof(zyn::AttackRequirements, expectedKill), r.expectedKill);
}

/// The children of a record at `at`: a pointer table into the records of `table`.
void PutChildren(ByteLayout& out, uint32_t pointerAt, uint32_t countAt, const std::vector<int32_t>& children,
                 uint32_t table, size_t recordSize) {
  out.Put<uint32_t>(countAt, static_cast<uint32_t>(children.size()));
  if (children.empty()) return;
  // The whole pointer table is reserved first and its slots are filled afterwards, so it stays
  // contiguous and in the order of the children.
  const uint32_t list = out.Append(children.size() * sizeof(uint32_t));
  out.Point(pointerAt, list);
  for (size_t i = 0; i < children.size(); ++i) {
    const uint32_t slot = list + static_cast<uint32_t>(i * sizeof(uint32_t));
    // A negative index keeps its place in the list: {2, -1, 0} gives a count of 3 and three slots,
    // with no pointer set in the middle one.
    if (children[i] < 0) continue;
    // The index is scaled by the record size. With 364-byte attack records, child 2 points 728
    // bytes past the start of the table.
    out.Point(slot, table + static_cast<uint32_t>(static_cast<size_t>(children[i]) * recordSize));
  }
}

/// Award records without their conditions, pointed at by the word at `pointerAt`.
void PutAwards(ByteLayout& out, uint32_t pointerAt, uint32_t countAt, const std::vector<zyn::AwardProgressRecord>& source) {
  // Works on a copy because the source is const. The condition pointers are addresses in the
  // packer's own memory and would mean nothing in the output, so they are dropped together with
  // their counts.
  std::vector<zyn::AwardProgressRecord> awards = source;
  for (zyn::AwardProgressRecord& a : awards) {
    a.conditions = nullptr;
    a.conditionCount = 0;
  }
  // The record copy may have brought a pointer along, and PutList would leave it there for an
  // empty list.
  out.Put<uint32_t>(pointerAt, 0);
  PutList(out, pointerAt, countAt, awards);
}

/// A placement and its element lists, pointed at by the word at `pointerAt` (0 without one).
void PutSeizePlacement(ByteLayout& out, uint32_t pointerAt, const std::optional<SeizePlacementSource>& source) {
  // Cleared before the early return, so a record without a placement holds 0 and not a word copied
  // from its source.
  out.Put<uint32_t>(pointerAt, 0);
  if (!source.has_value()) return;
  zyn::SeizePlacement plain = source->record;
  plain.spreadElements = nullptr;
  plain.nearestElements = nullptr;
  const uint32_t placement = out.Append(sizeof(zyn::SeizePlacement));
  out.Put(placement, plain);
  out.Point(pointerAt, placement);
  // The lists can be written only after the placement record has been put down, since that copy
  // covers their pointer and count words.
  PutList(out, placement + offsetof(zyn::SeizePlacement, spreadElements),
          placement + offsetof(zyn::SeizePlacement, spreadCount), source->spreadElements);
  PutList(out, placement + offsetof(zyn::SeizePlacement, nearestElements),
          placement + offsetof(zyn::SeizePlacement, nearestCount), source->nearestElements);
}

/// The plain seize fields of a move, then its lists and follow-ups.
void PutSeizeFields(ByteLayout& out, uint32_t record, const SeizeMoveSource& source, uint32_t table) {
  // The copied range runs from activeId up to, but not including, group: offsets 36 to 355, or 320
  // bytes. AppendMeleeTables has already written the requirements, group flags and children, so
  // the range must not reach into them.
  constexpr size_t first = offsetof(zyn::SeizeMove, activeId);
  constexpr size_t end = offsetof(zyn::SeizeMove, group);
  // Has to precede the other writes in this function, which replace pointers and counts inside the
  // copied range.
  memcpy(out.bytes.data() + record + first, reinterpret_cast<const uint8_t*>(&source.record) + first, end - first);
  PutSeizePlacement(out, record + offsetof(zyn::SeizeMove, placement), source.placement);
  PutList(out, record + offsetof(zyn::SeizeMove, variables), record + offsetof(zyn::SeizeMove, variableCount),
          source.variables);
  const std::pair<size_t, const SeizeSideSource*> sides[] = {{offsetof(zyn::SeizeMove, defender), &source.defender},
                                                              {offsetof(zyn::SeizeMove, attacker), &source.attacker}};
  for (const auto& [offset, lists] : sides) {
    const uint32_t side = record + static_cast<uint32_t>(offset);
    const uint32_t input = side + offsetof(zyn::SeizeSide, input);
    PutAwards(out, side + offsetof(zyn::SeizeSide, awards), side + offsetof(zyn::SeizeSide, awardCount), lists->awards);
    PutList(out, input + offsetof(zyn::SeizeMeterInput, buttons), input + offsetof(zyn::SeizeMeterInput, buttonCount),
            lists->buttons);
    PutList(out, input + offsetof(zyn::SeizeMeterInput, axes), input + offsetof(zyn::SeizeMeterInput, axisCount),
            lists->axes);
    // Drops whatever address the block copy brought in, so a side without a follow-up ends with 0.
    out.Put<uint32_t>(side + offsetof(zyn::SeizeSide, followUp), 0);
    if (lists->followUp < 0) continue;
    out.Point(side + offsetof(zyn::SeizeSide, followUp),
              table + static_cast<uint32_t>(static_cast<size_t>(lists->followUp) * sizeof(zyn::SeizeMove)));
    uint32_t count = 0;
    // The count arrived with the block copy and is read back from the output. A record that gave 3
    // keeps 3, while 0 becomes 1 so that the follow-up just pointed at is counted.
    memcpy(&count, out.bytes.data() + side + offsetof(zyn::SeizeSide, followUpCount), sizeof count);
    if (count == 0) out.Put<uint32_t>(side + offsetof(zyn::SeizeSide, followUpCount), 1);
  }
}

/// The first record of a list of at most one, pointed at by the word at `pointerAt`.
template <typename T>
void PutOptional(ByteLayout& out, uint32_t pointerAt, const std::vector<T>& values) {
  // The record has a pointer but no count for this, so just the first element is written and
  // further ones are ignored. An empty list leaves the pointer word as it was.
  if (!values.empty()) out.Point(pointerAt, out.AppendArray(std::vector<T>(values.begin(), values.begin() + 1)));
}

/// A finisher's sync record, placement, start variables and awards of the attack at `record`.
void PutFinisherRecords(ByteLayout& out, uint32_t record, const MeleeAttackSource& source) {
  // Relies on the finisherSync word having been nulled in the record copy, as PutOptional does not
  // clear it.
  PutOptional(out, record + offsetof(zyn::MeleeAttack, finisherSync), source.finisherSync);
  PutSeizePlacement(out, record + offsetof(zyn::MeleeAttack, seizePlacement), source.placement);
  PutList(out, record + offsetof(zyn::MeleeAttack, startVariables), record + offsetof(zyn::MeleeAttack, startVariableCount),
          source.startVariables);
  PutAwards(out, record + offsetof(zyn::MeleeAttack, awards), record + offsetof(zyn::MeleeAttack, awardCount), source.awards);
}
}  // namespace

MeleeAttackSource MeleeLeaf(float damage, float minimumReach, float maximumReach) {
  MeleeAttackSource source;
  source.record.damage = damage;
  // Multipliers of 1 leave a value unchanged, whereas the zero of an empty record would wipe it
  // out. The hit group and target kind below are likewise set by name and not left to the record's
  // defaults.
  source.record.easyMultiplier = 1.0f;
  source.record.hardMultiplier = 1.0f;
  source.record.hitCollisionGroup = zyn::MeleeAttack::kNoHitGroup;
  source.record.minimumReach = minimumReach;
  source.record.maximumReach = maximumReach;
  source.record.targetKind = zyn::MeleeAttack::kAny;
  source.record.enabled = 1;
  return source;
}

MeleeAttackSource MeleeGroup(std::vector<int32_t> children, bool inOrder, bool rotate) {
  // Starts from a leaf so that a group is also enabled and has the same neutral multipliers, with
  // no damage or reach of its own.
  MeleeAttackSource source = MeleeLeaf(0.0f, 0.0f, 0.0f);
  source.record.group = 1;
  source.record.inOrder = inOrder ? 1 : 0;
  source.record.rotate = rotate ? 1 : 0;
  source.children = std::move(children);
  return source;
}

MeleeTableOffsets AppendMeleeTables(ByteLayout& out, const std::vector<MeleeAttackSource>& attacks,
                                    const std::vector<SeizeMoveSource>& seizeMoves) {
  MeleeTableOffsets at;
  // Both tables are reserved in one piece each before any list is appended. The offsets from
  // Attack and SeizeMove depend on the records being contiguous.
  at.attacks = out.Append(attacks.size() * sizeof(zyn::MeleeAttack));
  at.seizeMoves = out.Append(seizeMoves.size() * sizeof(zyn::SeizeMove));
  for (size_t i = 0; i < attacks.size(); ++i) {
    const MeleeAttackSource& source = attacks[i];
    const uint32_t record = at.Attack(i);
    zyn::MeleeAttack plain = source.record;
    // The address words come from the lists; whatever the source's record held there is dropped.
    plain.selections = nullptr;
    plain.finisherSync = nullptr;
    plain.seizePlacement = nullptr;
    plain.startVariables = nullptr;
    plain.children = nullptr;
    plain.awards = nullptr;
    // Cleared as a whole, because PutRequirements writes its lists, counts and kill bytes again
    // from the source's own requirements.
    plain.requirements = {};
    // Must come before the calls below: they write pointers and counts into this same record.
    out.Put(record, plain);
    PutRequirements(out, record + offsetof(zyn::MeleeAttack, requirements), source.requirements);
    PutList(out, record + offsetof(zyn::MeleeAttack, selections), record + offsetof(zyn::MeleeAttack, selectionCount),
            source.selections);
    PutChildren(out, record + offsetof(zyn::MeleeAttack, children), record + offsetof(zyn::MeleeAttack, childCount),
                source.children, at.attacks, sizeof(zyn::MeleeAttack));
    PutFinisherRecords(out, record, source);
  }
  for (size_t i = 0; i < seizeMoves.size(); ++i) {
    const SeizeMoveSource& source = seizeMoves[i];
    const uint32_t record = at.SeizeMove(i);
    // A seize move is never copied whole. Its requirements, flags and children come from the
    // source's own members, and PutSeizeFields then adds the block between them.
    PutRequirements(out, record + offsetof(zyn::SeizeMove, requirements), source.requirements);
    out.Put<uint8_t>(record + offsetof(zyn::SeizeMove, group), source.group ? 1 : 0);
    out.Put<uint8_t>(record + offsetof(zyn::SeizeMove, inOrder), source.inOrder ? 1 : 0);
    PutChildren(out, record + offsetof(zyn::SeizeMove, children), record + offsetof(zyn::SeizeMove, childCount),
                source.children, at.seizeMoves, sizeof(zyn::SeizeMove));
    PutSeizeFields(out, record, source, at.seizeMoves);
  }
  // With the default empty seize list, the seizeMoves offset has no record behind it.
  return at;
}

}  // namespace packer
