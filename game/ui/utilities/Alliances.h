#pragma once
// Who is friend or foe: the alliance relation table (stored with the battle conductor's data)
// and the two queries over it, with the rules that hold where no table or no entry is there.
//
//   zyn::AllianceRelations relations{table, inRivalNetworkSession};
//   if (zyn::AreAlliancesHostile(mine, theirs, relations)) ...

#include <cstdint>

#include "engine/core/Ptr32.h"

namespace zyn {

/// A list of alliance ids.
struct AllianceIdList {
  uint32_t count;
  Ptr32<const uint32_t> ids;
};
static_assert(sizeof(AllianceIdList) == 8);

/// Relation flags of an alliance.
enum AllianceRelationFlags : uint8_t {
  kAllianceFriendlyToItself = 1,
  kAllianceHostileToAllButListed = 2,  ///< hostile to every alliance not among its friends or neutrals
  kAllianceIgnoresNone = 4,            ///< never relates to alliance 0
};

/// One alliance's relations.
struct AllianceRelation {
  uint32_t allianceId;
  uint8_t flags;
  uint8_t pad[3];
  AllianceIdList friends;
  AllianceIdList neutrals;
  AllianceIdList enemies;
};
static_assert(sizeof(AllianceRelation) == 32);

struct AllianceRelationTable {
  uint16_t count;
  uint8_t pad[2];
  Ptr32<const AllianceRelation> entries;
};
static_assert(sizeof(AllianceRelationTable) == 8);

/// What the queries read: the table (null: none) and whether the game is a network session
/// whose rules leave the mode flag clear (then nobody is a friend and everybody a foe).
struct AllianceRelations {
  const AllianceRelationTable* table = nullptr;
  bool networkRivals = false;
};

bool AreAlliancesFriendly(uint32_t a, uint32_t b, const AllianceRelations& relations);
bool AreAlliancesHostile(uint32_t a, uint32_t b, const AllianceRelations& relations);

}  // namespace zyn
