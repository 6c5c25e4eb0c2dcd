#pragma once
// The loaded object data of an uber composite: the family record (family 2) that lists the
// sections, the tables of the places NPCs use it at and of its section links, the order some
// sections are built in, and the joint tables; and the 84-byte descriptor of one section,
// whose entry and link references point into the two tables.
//
//   const zyn::UberFamilyRecord* record = zyn::UberRecordOf(instance.objectRecord);
//   const zyn::UberSectionDescriptor& first = record->descriptors.Get()[0];

#include <cstdint>
#include <span>

#include "engine/core/Ptr32.h"
#include "engine/instance/componentcore/ComponentRegistry.h"
#include "engine/instance/objects/ObjectFamilyHandlers.h"

namespace zyn {

struct SectionUseEntry;

/// A record of the composite's 12-byte table: where NPCs use the object.
struct UberInteractionPoint {
  uint32_t words[3];
};
static_assert(sizeof(UberInteractionPoint) == 12, "loaded interaction point record");

/// A record of the composite's 8-byte link table.
struct UberSectionLink {
  uint32_t words[2];
};
static_assert(sizeof(UberSectionLink) == 8, "loaded section link record");

/// One section of a composite, as loaded.
struct UberSectionDescriptor {
  Ptr32<const void> actionGraph;  ///< the section's action graph, or null
  uint32_t reserved04;
  Ptr32<const void> script;  ///< the section's script (read by the script layer), or null
  uint32_t componentCount;
  Ptr32<const ComponentDefinitionEntry> components;
  uint8_t reserved14[28];
  uint32_t attachFlag;        ///< non-zero: attached to another section when scripts start
  int32_t attachSection;      ///< the section it attaches to
  int16_t attachBone;         ///< that section's bone; negative means 0
  int16_t modelSegment;       ///< the model segment whose matrix places the section; negative for none
  uint8_t useFlags;           ///< kSectionRestricted, kSectionAwareness
  uint8_t reserved3D[3];
  uint32_t useEntryCount;
  Ptr32<const Ptr32<const SectionUseEntry>> useEntries;  ///< what NPCs may do with the section
  Ptr32<const UberInteractionPoint> entryRef;            ///< a record of the composite's 12-byte table, or null
  Ptr32<const UberSectionLink> linkRef;                  ///< a record of the composite's 8-byte table, or null
  uint32_t reserved50;
};
static_assert(sizeof(UberSectionDescriptor) == 84, "loaded section descriptor");
static_assert(offsetof(UberSectionDescriptor, components) == 16);
static_assert(offsetof(UberSectionDescriptor, attachFlag) == 48);
static_assert(offsetof(UberSectionDescriptor, attachBone) == 56);
static_assert(offsetof(UberSectionDescriptor, modelSegment) == 58 && offsetof(UberSectionDescriptor, useFlags) == 60);
static_assert(offsetof(UberSectionDescriptor, useEntryCount) == 64 && offsetof(UberSectionDescriptor, useEntries) == 68);
static_assert(offsetof(UberSectionDescriptor, entryRef) == 72 && offsetof(UberSectionDescriptor, linkRef) == 76);

/// Bits of UberSectionDescriptor::useFlags: NPCs need leave to use the section; the section
/// registers on the NPC awareness list rather than the sensed-object list.
inline constexpr uint8_t kSectionRestricted = 0x1;
inline constexpr uint8_t kSectionAwareness = 0x2;

/// A use entry of a section: the action it offers, and the NPC ids (or, negative, NPC groups)
/// it is offered to. Per-action limits the NPC code reads follow the key list.
struct SectionUseEntry {
  int32_t value;
  uint32_t keyCount;
  Ptr32<const int32_t> keys;
};
static_assert(sizeof(SectionUseEntry) == 12, "loaded section use entry");

/// A joint range of the object data: switched on for a section, it reports its limit
/// reached and left through the composite's rigid body.
struct UberJointRange {
  uint8_t type;  ///< the kind of joint it applies to
  uint8_t reserved01[15];
};
static_assert(sizeof(UberJointRange) == 16, "loaded joint range record");

/// The sizes of the records the joint tables hold.
inline constexpr uint32_t kJointMotorRecordSize = 72;
inline constexpr uint32_t kJointLimitRecordSize = 32;
inline constexpr uint32_t kJointProfileRecordSize = 32;

/// The composite family's record (the object's tagged record, family 2).
struct UberFamilyRecord {
  ObjectFamilyTag head;
  uint16_t reserved06;
  uint32_t sectionCount;
  Ptr32<const UberSectionDescriptor> descriptors;
  Ptr32<const UberInteractionPoint> entryTable;  ///< the 12-byte records (base, then count)
  uint32_t entryCount;
  Ptr32<const UberSectionLink> linkTable;  ///< the 8-byte records (base, then count)
  uint32_t linkCount;
  uint32_t priorityCount;
  Ptr32<const int32_t> priority;  ///< section indices built before the others
  uint8_t reserved28[8];
  uint32_t jointCount;
  Ptr32<const void> joints;  ///< the joint definitions, 224 bytes each
  uint32_t motorCount;
  Ptr32<const void> motors;  ///< joint motor records, 72 bytes each
  uint32_t limitCount;
  Ptr32<const void> limits;  ///< joint limit records, 32 bytes each
  uint32_t profileCount;
  Ptr32<const void> profiles;  ///< joint range profiles (drive records), 32 bytes each
  uint32_t rangeCount;
  Ptr32<const UberJointRange> ranges;  ///< the joint range records
};
static_assert(sizeof(UberFamilyRecord) == 88, "loaded composite family record");
static_assert(offsetof(UberFamilyRecord, jointCount) == 48 && offsetof(UberFamilyRecord, joints) == 52);
static_assert(offsetof(UberFamilyRecord, motors) == 60 && offsetof(UberFamilyRecord, limits) == 68 &&
              offsetof(UberFamilyRecord, profiles) == 76);
static_assert(offsetof(UberFamilyRecord, rangeCount) == 80 && offsetof(UberFamilyRecord, ranges) == 84);
static_assert(offsetof(UberFamilyRecord, sectionCount) == 8);
static_assert(offsetof(UberFamilyRecord, descriptors) == 12);
static_assert(offsetof(UberFamilyRecord, entryTable) == 16 && offsetof(UberFamilyRecord, entryCount) == 20);
static_assert(offsetof(UberFamilyRecord, linkTable) == 24 && offsetof(UberFamilyRecord, linkCount) == 28);
static_assert(offsetof(UberFamilyRecord, priorityCount) == 32);
static_assert(offsetof(UberFamilyRecord, priority) == 36);

/// The composite's 12-byte and 8-byte tables; empty for a null record or a table it lacks.
inline std::span<const UberInteractionPoint> InteractionPointTable(const UberFamilyRecord* record) {
  if (record == nullptr || record->entryTable == nullptr) return {};
  return {record->entryTable.Get(), record->entryCount};
}
inline std::span<const UberSectionLink> SectionLinkTable(const UberFamilyRecord* record) {
  if (record == nullptr || record->linkTable == nullptr) return {};
  return {record->linkTable.Get(), record->linkCount};
}

/// The record when it is tagged and of the composite family, else null.
inline const UberFamilyRecord* UberRecordOf(const void* familyRecord) {
  constexpr uint32_t kCompositeFamily = 2;
  return FamilyOfRecord(familyRecord) == kCompositeFamily ? static_cast<const UberFamilyRecord*>(familyRecord)
                                                          : nullptr;
}

}  // namespace zyn
