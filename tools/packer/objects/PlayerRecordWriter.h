#pragma once
// Lays out the tagged record of the player object (family 130): its head with the count of
// its controllers and a pointer to their definitions, the named fields at their offsets in a
// record of the full player size, then her attack table (named by an address word and a count
// of the record), then the definitions with all they point at, then the senses' definition
// blocks (the record names them by their offsets from its start), then her prediction
// requests (an address word and a count of the record). Her stick frames lie inside the
// record, the first the default one.
//
//   packer::PlayerRecordSource player;
//   player.controllers = ...;                                    // one per controller
//   player.fields.push_back({FindPlayerRecordField("alliance"), 4});
//   const packer::ByteLayout record = packer::PlayerRecord(player);

#include <vector>

#include "game/player/records/PlayerRecord.h"
#include "game/player/animation/PlayerLimbLockDefinition.h"
#include "game/player/hair/HairSettings.h"
#include "game/player/senses/SenseDefinition.h"
#include "game/player/stick/StickFrameDesc.h"
#include "game/player/traversal/TraversalRecords.h"
#include "tools/packer/archives/ByteLayout.h"
#include "tools/packer/objects/combat/MeleeAttackWriter.h"
#include "tools/packer/objects/StateControlWriter.h"

namespace packer {

/// One named field of the record and its value.
struct PlayerFieldValue {
  const zyn::PlayerRecordFieldName* field;
  double value;
};

/// A band of a sense definition: whether it is measured from the eyes, and its conditions.
struct SenseBandSource {
  bool eyeFrame = false;
  std::vector<zyn::SenseCondition> conditions;
};
/// A sense definition: its two flag words and its bands in priority order.
struct SenseDefinitionSource {
  bool present = false;
  uint32_t flags = 0;
  uint32_t secondFlags = 0;
  std::vector<SenseBandSource> bands;
};

/// The jump profile every markup kind of the record shares: the reach capsule, the apex
/// allowance, how the arc meets a markup and the grab-offset ids.
struct JumpProfileSource {
  bool present = false;
  float capsuleLength = 0.0f;
  float capsuleRadius = 0.0f;
  float apexAllowance = 0.0f;
  int32_t intersectionKind = 0;
  std::vector<int32_t> grabOffsetIds;
};

/// Her adrenaline meter's data ("adrenaline-meter" line); the event names are empty for none.
struct AdrenalineMeterSource {
  bool present = false;
  zyn::StoredAdrenalineMeter values{};  ///< the numbers; the event words are written from the names
  std::string activationEvent;
  std::string cooldownEvent;
};

struct PlayerRecordSource {
  std::vector<StateControlDefinitionSource> controllers;
  std::vector<PlayerFieldValue> fields;
  SenseDefinitionSource senses[zyn::kSenseCount];
  std::vector<MeleeAttackSource> attacks;  ///< her attack table; attack values point into it
  JumpProfileSource jumpProfile;
  /// Her prediction requests, without rule sets, rules or scoring terms.
  std::vector<zyn::PredictionRequest> predictionRequests;
  /// Her limb-lock definitions, without further chains or overrides.
  std::vector<zyn::PlayerLimbLockDefinition> limbLocks;
  /// Her stick frames (at most the record's four); the first is her default one.
  std::vector<zyn::StickFrameDesc> stickFrames;
  AdrenalineMeterSource adrenalineMeter;
  /// Her hair profiles' sections, four to a profile, and the two section templates.
  std::vector<zyn::HairProfileRecord> hairSections;
  zyn::HairTemplate hairTemplates[zyn::kHairTemplateChoices] = {};
};

/// A sense definition's stored block: its head, then each band's head and conditions.
std::vector<uint8_t> SenseDefinitionBlock(const SenseDefinitionSource& sense);

/// The field of that name, or null.
const zyn::PlayerRecordFieldName* FindPlayerRecordField(const std::string& name);

ByteLayout PlayerRecord(const PlayerRecordSource& player);

}  // namespace packer
