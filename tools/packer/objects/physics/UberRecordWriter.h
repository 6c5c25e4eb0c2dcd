#pragma once
// Lays out the data record of an uber composite object (family 2): the family record with
// its section descriptors (each with a Drawable entry naming the section's model, and a
// physical definition for the sections that have bodies), the interaction point and section
// link tables the sections' entry and link references point into, the priority list, the
// joint definitions, the sections' NPC use entries and the joint tables (motor, limit and
// range-profile records, joint ranges), and the joints' fragment command lists.
//
//   packer::UberRecordContents tower;
//   tower.sections = {{.model = 0}, {.model = 1}};
//   tower.joints = {packer::JointBetween(1, 0, 1)};
//   packer::ByteLayout record = packer::UberRecord(tower);
//   object.record = record.bytes;  object.recordPointers = record.pointers;

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

#include "engine/instance/uber/UberFamilyRecord.h"
#include "engine/instance/components/uberjoints/UberJointDefinition.h"
#include "engine/physics/RopeSettingsRecord.h"
#include "tools/packer/archives/ByteLayout.h"
#include "tools/packer/archives/ObjectFileWriter.h"

namespace packer {

/// A use entry NPCs read: the action it offers and the NPC ids (negative: NPC groups) it is
/// offered to.
struct UberUseEntryContents {
  int32_t value = 0;
  std::vector<int32_t> keys;
};

struct UberSectionContents {
  uint32_t model = 0;
  bool physical = false;  ///< carries the record's section physical definition (a body of its own)
  bool attach = false;
  int32_t attachSection = -1;
  int16_t attachBone = 0;
  int16_t modelSegment = -1;  ///< the model segment that places the section; -1 for none
  uint8_t useFlags = 0;       ///< zyn::kSectionRestricted, zyn::kSectionAwareness
  std::vector<UberUseEntryContents> useEntries = {};
  /// The record of the composite's interaction point table and of its link table the section
  /// refers to; -1 (or an index past the table) writes a null reference.
  int32_t entry = -1;
  int32_t link = -1;
};

/// A record of one of the joint tables: its bytes as the engine reads them.
using UberMotorRecord = std::array<uint8_t, zyn::kJointMotorRecordSize>;
using UberLimitRecord = std::array<uint8_t, zyn::kJointLimitRecordSize>;
using UberProfileRecord = std::array<uint8_t, zyn::kJointProfileRecordSize>;

struct UberRecordContents {
  std::vector<UberSectionContents> sections;
  std::vector<zyn::UberInteractionPoint> interactionPoints;  ///< the 12-byte table
  std::vector<zyn::UberSectionLink> sectionLinks;            ///< the 8-byte table
  std::vector<int32_t> priority;
  std::vector<zyn::UberJointDefinition> joints;
  /// Per joint (by index, may be shorter): its fragment commands' bytes, written after a
  /// count of them; empty: the joint has no list.
  std::vector<std::vector<uint8_t>> jointCommands;
  std::vector<UberMotorRecord> motors;
  std::vector<UberLimitRecord> limits;
  std::vector<UberProfileRecord> profiles;
  std::vector<zyn::UberJointRange> ranges;
  /// The "PhysicalComponent" definition the physical sections carry beside their Drawable.
  std::optional<PhysicalDefinitionContents> sectionPhysical;
};

/// A joint definition of a kind between two sections (no thresholds).
zyn::UberJointDefinition JointBetween(uint8_t kind, int32_t sectionA, int32_t sectionB);

/// One end of a rope between sections: the section (-1 for none: the composite's marker)
/// and the marker (group = the model, index) it hangs from.
struct UberRopeEnd {
  int32_t section = -1;
  uint8_t model = 0;
  uint8_t marker = 0;
};
/// A rope between two sections' markers (kind 12, end A's frame the composite's when it has
/// no section), its settings block the rope description of the simulation's settings.
zyn::UberJointDefinition RopeBetween(const UberRopeEnd& a, const UberRopeEnd& b, const zyn::RopeVisualSettings& rope);
/// The composite's record, starting at offset 0.
ByteLayout UberRecord(const UberRecordContents& contents);

}  // namespace packer
