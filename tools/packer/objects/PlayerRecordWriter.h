#pragma once
// Lays out the tagged record of the player object (family 130): its head with the count of
// its controllers and a pointer to their definitions, the named fields at their offsets in a
// record of the full player size, then the definitions with all they point at.
//
//   packer::PlayerRecordSource player;
//   player.controllers = ...;                                    // one per controller
//   player.fields.push_back({FindPlayerRecordField("alliance"), 4});
//   const packer::ByteLayout record = packer::PlayerRecord(player);

#include <vector>

#include "game/player/PlayerRecord.h"
#include "tools/packer/archives/ByteLayout.h"
#include "tools/packer/objects/StateControlWriter.h"

namespace packer {

/// One named field of the record and its value.
struct PlayerFieldValue {
  const zyn::PlayerRecordFieldName* field;
  double value;
};

struct PlayerRecordSource {
  std::vector<StateControlDefinitionSource> controllers;
  std::vector<PlayerFieldValue> fields;
};

/// The field of that name, or null.
const zyn::PlayerRecordFieldName* FindPlayerRecordField(const std::string& name);

ByteLayout PlayerRecord(const PlayerRecordSource& player);

}  // namespace packer
