#pragma once
// Lays out an object's interact block (game/components/interact/InteractData.h): interact
// profiles (160 bytes) with their range volumes, points of interest, keys, traits, slot keys
// and alignments, advertise profiles (32 bytes) with their volumes and keys, interactions
// (256 bytes) with their character types (a carry interaction's, a throwable source's or a
// use entry's fields behind them), and the user variables.
//
//   packer::InteractBlockContents door;
//   door.profiles.push_back({.name = "open", .volume = packer::SphereVolume(200.0f)});
//   uint32_t at = packer::AppendInteractBlock(layout, door);

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "game/components/interact/AttackInteraction.h"
#include "game/components/interact/CarryInteraction.h"
#include "game/components/interact/InteractData.h"
#include "game/components/interact/ThrowableSourceInteraction.h"
#include "tools/packer/archives/ByteLayout.h"
#include "tools/packer/objects/items/UseEntryWriter.h"
#include "tools/packer/script/VariableAssignmentWriter.h"

namespace packer {

struct PoiContents {
  uint8_t kind = 0;
  int16_t index = 0;
  float position[3] = {};
  float rotation[3] = {};
  bool headingOnly = false;
};

struct VolumeContents {
  uint32_t shape = 0;
  float dims[6] = {};
  std::optional<PoiContents> poi{};  ///< none: the owner's first model matrix
  uint32_t pointKind = 0;
  float facingAngle = 0.0f;
  float extraReach = 0.0f;
  float sightRadius = 0.0f;
  uint8_t flags = 0;
};

/// A sphere volume of the radius on the owner's own frame.
VolumeContents SphereVolume(float radius);

struct TypedAlignmentContents {
  int32_t characterType = 0;
  PoiContents record;
};

struct InteractProfileContents {
  std::string name;
  std::optional<VolumeContents> volume{};
  int32_t slot = 0;
  int32_t secondSlot = 0;
  bool startsEnabled = true;
  uint32_t endAction = 0;
  uint8_t placeCount = 0;
  uint8_t flags = zyn::InteractProfile::kBusyGated;
  std::vector<uint32_t> keys;
  uint32_t alignmentMode = 0;
  std::optional<PoiContents> alignment{};             ///< modes 1 and 3
  std::vector<TypedAlignmentContents> typedAlignments;  ///< mode 2
  zyn::AlignmentSettings settings = {};
  uint32_t animGoal = 0;
  std::vector<uint16_t> requiredTraits;
  std::vector<uint16_t> excludingTraits;
  std::vector<uint32_t> slotKeys;
  uint8_t lendAtStart = 0;
  uint8_t lendAtEnd = 0;
  uint32_t kind = 0;
  float speedLimit = -1.0f;
  uint8_t needsLighter = 0;
  /// What the user's interaction entry reads as it starts and holds.
  uint32_t waitDisabled = 0;
  float waitTime = 0.0f;
  int32_t syncMode = 0;
  float holdTime = 0.0f;
  float holdTimeMode2 = 0.0f;
  uint32_t holdEnabled = 0;
  uint32_t attachMode = 0;
  uint8_t attachKind = 0;
  uint16_t attachIndex = 0;
  uint8_t keepTakeOffMode1 = 0;
  uint8_t keepTakeOffMode23 = 0;
  uint32_t familyWord = 0;
  uint8_t entryFlags = 0;
};

struct AdvertiseProfileContents {
  std::string name;
  std::optional<VolumeContents> volume{};
  bool startsEnabled = true;
  std::vector<uint32_t> keys;
};

/// The carry fields of an interaction of kind 22 (zyn::CarryInteraction).
struct CarryContents {
  uint8_t pickupFlags = 0;
  float pickupSearchRadius = 0.0f;
  float pickupApproachMin = 0.0f;
  float pickupReach = 0.0f;
  float pickupFacingTolerance = 0.0f;
  float throwApproachSpeed = 1.0f;
  float throwReach = 0.0f;
  float throwBandMin = 0.0f;
  float throwBandMax = 0.0f;
  float throwFacingTolerance = 0.0f;
  float carryValue = 0.0f;
  std::vector<AssignmentSource> assignments;  ///< made on the carrier while it carries the object
  std::vector<int32_t> pickupAnimations;
  std::vector<int32_t> throwAnimations;
  std::vector<zyn::CarryPickupPoint> pickupPoints;
  std::vector<zyn::CarryAttachSegment> attachSegments;
};

/// What an attack interaction (kind 21) says about throws at it (zyn::AttackInteraction).
struct AttackThrowContents {
  int32_t alliance = 0;
  uint32_t objectCount = 0;
  std::vector<UseConditionSource> conditions;  ///< on the thrower
  std::string variable;                        ///< empty: none
  int32_t variableScope = 0;
};

/// The fields of a throwable source, kind 12 (zyn::ThrowableSourceInteraction).
struct ThrowableSourceContents {
  uint32_t sourceFlags = 0;
  std::vector<uint16_t> throwables;  ///< object ids
};

struct InteractionContents {
  uint32_t id = 0;
  bool startsDisabled = false;
  std::vector<int32_t> characterTypes;
  /// The carry fields, written after the header of a carry interaction; none: left zero.
  std::optional<CarryContents> carry{};
  /// The throwable source's fields, written after the header of a kind-12 interaction.
  std::optional<ThrowableSourceContents> throwableSource{};
  /// The use entry, written after the header of an interaction NPCs use; none: left zero.
  std::optional<UseEntryContents> use{};
  /// The throw words of an attack interaction, written after its use entry; none: left zero.
  std::optional<AttackThrowContents> attackThrows{};
};

struct InteractBlockContents {
  uint8_t flags = 0;
  std::vector<InteractProfileContents> profiles;
  std::vector<AdvertiseProfileContents> advertises;
  std::vector<InteractionContents> interactions;
  /// Written as the block's interaction count when set (a count beyond the records).
  std::optional<uint32_t> interactionCount{};
  std::vector<zyn::InteractUserVariable> userVariables;
};

/// Appends the block and what it points at; returns its offset.
uint32_t AppendInteractBlock(ByteLayout& out, const InteractBlockContents& block);

}  // namespace packer
