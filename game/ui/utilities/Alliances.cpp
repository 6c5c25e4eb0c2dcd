/*
 * Answers friend and foe from the first alliance's table entry alone, so the answer for (a, b) can
 * differ from that for (b, a). Both queries can be false for a pair, which leaves it neutral.
 */
#include "game/ui/utilities/Alliances.h"

namespace zyn {
namespace {

constexpr uint32_t kNoAlliance = 0;

const AllianceRelation* FindRelation(const AllianceRelationTable* table, uint32_t alliance) {
  if (table == nullptr) return nullptr;
  for (uint16_t i = 0; i < table->count; ++i)
    if (table->entries.Get()[i].allianceId == alliance) return &table->entries.Get()[i];
  return nullptr;
}

bool Lists(const AllianceIdList& list, uint32_t alliance) {
  for (uint32_t i = 0; i < list.count; ++i)
    if (list.ids.Get()[i] == alliance) return true;
  return false;
}

}  // namespace

bool AreAlliancesFriendly(uint32_t a, uint32_t b, const AllianceRelations& relations) {
  if (relations.networkRivals) return false;
  const AllianceRelation* relation = FindRelation(relations.table, a);
  if (relation == nullptr) return a == b && a != kNoAlliance;
  // Without this flag, an alliance that has an entry is its own friend only when its friends list
  // names it.
  if (a == b && (relation->flags & kAllianceFriendlyToItself) != 0) return true;
  if (b == kNoAlliance && (relation->flags & kAllianceIgnoresNone) != 0) return false;
  return Lists(relation->friends, b);
}

bool AreAlliancesHostile(uint32_t a, uint32_t b, const AllianceRelations& relations) {
  if (relations.networkRivals) return true;
  const AllianceRelation* relation = FindRelation(relations.table, a);
  if (relation == nullptr) return a != b && a != kNoAlliance && b != kNoAlliance;
  if (b == kNoAlliance && (relation->flags & kAllianceIgnoresNone) != 0) return false;
  // With friends {6} and neutrals {7}, alliance 5 is hostile to 8 but not to 6 or 7; the enemies
  // list is not read on this path.
  if (a != b && (relation->flags & kAllianceHostileToAllButListed) != 0)
    return !Lists(relation->friends, b) && !Lists(relation->neutrals, b);
  return Lists(relation->enemies, b);
}

}  // namespace zyn
