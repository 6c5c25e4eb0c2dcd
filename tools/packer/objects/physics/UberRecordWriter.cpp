/*
 * Builds the bytes of an uber record: a fixed head, a run of section descriptors, and the tables
 * and component data they refer to. UberRecord drives the work, and the helpers append a block at
 * the end of the layout and note the reference to it. Blocks are known by offset, so a block has
 * to be appended before something can point at it. JointBetween and RopeBetween make single joint
 * records of the type the record's joint table holds.
 */
#include "tools/packer/objects/physics/UberRecordWriter.h"

#include <cstddef>
#include <cstring>

#include "engine/instance/componentcore/ComponentRegistry.h"
#include "engine/instance/objects/ObjectFamilyHandlers.h"
#include "engine/instance/uber/UberFamilyRecord.h"

namespace packer {

namespace {

constexpr uint16_t kCompositeFamily = 2;
// A section's Drawable data: its model word and a second word of flags.
constexpr size_t kDrawableBytes = 8;

// The list's count and commands, the definition at `definition` pointing at them.
void AppendJointCommands(ByteLayout& out, uint32_t definition, const std::vector<uint8_t>& commands) {
  // Without commands nothing is appended and the joint's command word is left alone.
  if (commands.empty()) return;
  // Header and commands share one block, so the commands start right behind the header. For 5
  // command bytes the block is the header size plus 5, and byteCount is 5.
  const uint32_t list = out.Append(sizeof(zyn::UberJointCommandList) + commands.size());
  out.Put<uint32_t>(list + offsetof(zyn::UberJointCommandList, byteCount), static_cast<uint32_t>(commands.size()));
  // The data pointer is taken after Append, since growing the buffer can move it.
  std::memcpy(out.bytes.data() + list + sizeof(zyn::UberJointCommandList), commands.data(), commands.size());
  out.Point(definition + offsetof(zyn::UberJointDefinition, fragmentCommands), list);
}

// The descriptor at `descriptor` points at its use entries: a pointer per entry, then each
// entry with its keys.
void AppendUseEntries(ByteLayout& out, uint32_t descriptor, const std::vector<UberUseEntryContents>& entries) {
  using zyn::SectionUseEntry;
  using zyn::UberSectionDescriptor;
  out.Put<uint32_t>(descriptor + offsetof(UberSectionDescriptor, useEntryCount), static_cast<uint32_t>(entries.size()));
  if (entries.empty()) return;
  // The pointer words are reserved in one run first, because the entries and their keys follow at
  // uneven distances. The word for entry 2 is at `pointers` + 8.
  const uint32_t pointers = out.Append(sizeof(uint32_t) * entries.size());
  out.Point(descriptor + offsetof(UberSectionDescriptor, useEntries), pointers);
  for (size_t i = 0; i < entries.size(); ++i) {
    const uint32_t entry = out.Append(sizeof(SectionUseEntry));
    out.Point(pointers + static_cast<uint32_t>(i * sizeof(uint32_t)), entry);
    out.Put<int32_t>(entry + offsetof(SectionUseEntry, value), entries[i].value);
    out.Put<uint32_t>(entry + offsetof(SectionUseEntry, keyCount), static_cast<uint32_t>(entries[i].keys.size()));
    if (!entries[i].keys.empty()) out.Point(entry + offsetof(SectionUseEntry, keys), out.AppendArray(entries[i].keys));
  }
}

// The table's records, its base and count in the words at `baseAt` and `countAt`; the table's
// offset in the layout (0 for an empty table, which has no base).
template <typename T>
uint32_t AppendTable(ByteLayout& out, uint32_t baseAt, uint32_t countAt, const std::vector<T>& records) {
  // The count is written for an empty table too, as 0.
  out.Put<uint32_t>(countAt, static_cast<uint32_t>(records.size()));
  if (records.empty()) return 0;
  const uint32_t table = out.AppendArray(records);
  out.Point(baseAt, table);
  return table;
}

// The reference word at `at` points at record `index` of the table, or stays null.
template <typename T>
void PointAtRecord(ByteLayout& out, uint32_t at, uint32_t table, const std::vector<T>& records, int32_t index) {
  // A negative index means no record. An empty table fails here for whatever index is given, so
  // the 0 that AppendTable returned for it is never used as a base.
  if (index < 0 || static_cast<size_t>(index) >= records.size()) return;
  // `records` must be the vector the table was written from, since its element size is the step:
  // index 2 lies 2 * sizeof(T) past the table.
  out.Point(at, table + static_cast<uint32_t>(index * sizeof(T)));
}

}  // namespace

// Fields other than the kind and the two sections stay zeroed.
zyn::UberJointDefinition JointBetween(uint8_t kind, int32_t sectionA, int32_t sectionB) {
  zyn::UberJointDefinition joint = {};
  joint.kind = kind;
  joint.sectionA = sectionA;
  joint.sectionB = sectionB;
  return joint;
}

zyn::UberJointDefinition RopeBetween(const UberRopeEnd& a, const UberRopeEnd& b, const zyn::RopeVisualSettings& rope) {
  using zyn::UberRopeLayout;
  zyn::UberJointDefinition joint = {};
  joint.kind = zyn::UberJointDefinition::kRopeBetweenSections;
  // A rope joint places its ends at UberRopeLayout's offsets within the same record, so they are
  // written as bytes; memcpy also avoids any alignment demand on the section numbers.
  auto* bytes = reinterpret_cast<uint8_t*>(&joint);
  std::memcpy(bytes + UberRopeLayout::kSectionA, &a.section, sizeof(a.section));
  bytes[UberRopeLayout::kGroupA] = a.model;
  bytes[UberRopeLayout::kIndexA] = a.marker;
  std::memcpy(bytes + UberRopeLayout::kSectionB, &b.section, sizeof(b.section));
  bytes[UberRopeLayout::kGroupB] = b.model;
  bytes[UberRopeLayout::kIndexB] = b.marker;
  // The settings are copied as raw bytes, so RopeVisualSettings must keep the layout that the
  // record's reader expects.
  std::memcpy(joint.settings + zyn::kRopeDescriptionSettingsOffset, &rope, sizeof(rope));
  return joint;
}

ByteLayout UberRecord(const UberRecordContents& contents) {
  using zyn::UberFamilyRecord;
  using zyn::UberSectionDescriptor;
  ByteLayout out;
  const uint32_t record = out.Append(sizeof(UberFamilyRecord));
  out.Put<uint16_t>(record + offsetof(UberFamilyRecord, head) + offsetof(zyn::ObjectFamilyTag, familyId),
                    kCompositeFamily);
  out.Put<uint16_t>(record + offsetof(UberFamilyRecord, head) + offsetof(zyn::ObjectFamilyTag, tag),
                    zyn::ObjectFamilyTag::kTag);
  out.Put<uint32_t>(record + offsetof(UberFamilyRecord, sectionCount), static_cast<uint32_t>(contents.sections.size()));
  // The descriptors are reserved as one array before any section data, so section `i` is found by
  // its index while its own blocks land further on.
  const uint32_t descriptors = out.Append(sizeof(UberSectionDescriptor) * contents.sections.size());
  out.Point(record + offsetof(UberFamilyRecord, descriptors), descriptors);
  // Both tables are written before the section loop, which needs their offsets for each section's
  // entry and link references.
  const uint32_t entries = AppendTable(out, record + offsetof(UberFamilyRecord, entryTable),
                                       record + offsetof(UberFamilyRecord, entryCount), contents.interactionPoints);
  const uint32_t links = AppendTable(out, record + offsetof(UberFamilyRecord, linkTable),
                                     record + offsetof(UberFamilyRecord, linkCount), contents.sectionLinks);
  // The physical definition is appended once, and the sections with a body share it. The 0 used
  // when there is none is never pointed at, as `withBody` is then false.
  const uint32_t physical = contents.sectionPhysical ? AppendPhysicalDefinition(out, *contents.sectionPhysical) : 0;
  for (size_t i = 0; i < contents.sections.size(); ++i) {
    const UberSectionContents& section = contents.sections[i];
    const uint32_t drawable = out.Append(kDrawableBytes);
    out.Put<uint32_t>(drawable, section.model);
    // A section that asks for a body gets one only when the contents also carry a physical
    // definition.
    const bool withBody = section.physical && contents.sectionPhysical.has_value();
    const uint32_t entryCount = withBody ? 2 : 1;
    // Both component entries come from one Append because the descriptor holds a single pointer
    // and a count; the second must directly follow the first.
    const uint32_t entry = out.Append(sizeof(zyn::ComponentDefinitionEntry) * entryCount);
    out.Put<uint32_t>(entry + offsetof(zyn::ComponentDefinitionEntry, key), zyn::ComponentKey("DrawableComponent"));
    out.Point(entry + offsetof(zyn::ComponentDefinitionEntry, data), drawable);
    if (withBody) {
      const uint32_t second = entry + static_cast<uint32_t>(sizeof(zyn::ComponentDefinitionEntry));
      out.Put<uint32_t>(second + offsetof(zyn::ComponentDefinitionEntry, key), zyn::ComponentKey("PhysicalComponent"));
      out.Point(second + offsetof(zyn::ComponentDefinitionEntry, data), physical);
    }
    const uint32_t at = descriptors + static_cast<uint32_t>(i * sizeof(UberSectionDescriptor));
    out.Put<uint32_t>(at + offsetof(UberSectionDescriptor, componentCount), entryCount);
    out.Point(at + offsetof(UberSectionDescriptor, components), entry);
    out.Put<uint32_t>(at + offsetof(UberSectionDescriptor, attachFlag), section.attach ? 1 : 0);
    out.Put<int32_t>(at + offsetof(UberSectionDescriptor, attachSection), section.attachSection);
    out.Put<int16_t>(at + offsetof(UberSectionDescriptor, attachBone), section.attachBone);
    out.Put<int16_t>(at + offsetof(UberSectionDescriptor, modelSegment), section.modelSegment);
    out.Put<uint8_t>(at + offsetof(UberSectionDescriptor, useFlags), section.useFlags);
    AppendUseEntries(out, at, section.useEntries);
    // An index outside its table leaves the reference null, so a section without an entry or link
    // needs no special case.
    PointAtRecord(out, at + offsetof(UberSectionDescriptor, entryRef), entries, contents.interactionPoints, section.entry);
    PointAtRecord(out, at + offsetof(UberSectionDescriptor, linkRef), links, contents.sectionLinks, section.link);
  }
  out.Put<uint32_t>(record + offsetof(UberFamilyRecord, priorityCount), static_cast<uint32_t>(contents.priority.size()));
  if (!contents.priority.empty()) out.Point(record + offsetof(UberFamilyRecord, priority), out.AppendArray(contents.priority));
  out.Put<uint32_t>(record + offsetof(UberFamilyRecord, jointCount), static_cast<uint32_t>(contents.joints.size()));
  if (!contents.joints.empty()) {
    // The joints are copied into the layout first; the command pointers are then set in those
    // copies, and `contents` is left unchanged.
    const uint32_t joints = out.AppendArray(contents.joints);
    out.Point(record + offsetof(UberFamilyRecord, joints), joints);
    // Command lists are matched to joints by index, and the shorter of the two ends the loop. With
    // 3 joints and 1 list only joint 0 gets commands, and lists beyond the last joint are ignored.
    for (size_t i = 0; i < contents.jointCommands.size() && i < contents.joints.size(); ++i)
      AppendJointCommands(out, joints + static_cast<uint32_t>(i * sizeof(zyn::UberJointDefinition)),
                          contents.jointCommands[i]);
  }
  // Writes a count in each case but a pointer only for a table with records. The offsets are
  // relative to the start of the record.
  const auto table = [&](size_t countAt, size_t pointerAt, const auto& records) {
    out.Put<uint32_t>(record + static_cast<uint32_t>(countAt), static_cast<uint32_t>(records.size()));
    if (!records.empty()) out.Point(record + static_cast<uint32_t>(pointerAt), out.AppendArray(records));
  };
  table(offsetof(UberFamilyRecord, motorCount), offsetof(UberFamilyRecord, motors), contents.motors);
  table(offsetof(UberFamilyRecord, limitCount), offsetof(UberFamilyRecord, limits), contents.limits);
  table(offsetof(UberFamilyRecord, profileCount), offsetof(UberFamilyRecord, profiles), contents.profiles);
  table(offsetof(UberFamilyRecord, rangeCount), offsetof(UberFamilyRecord, ranges), contents.ranges);
  return out;
}

}  // namespace packer
