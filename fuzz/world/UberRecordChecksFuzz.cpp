// A fuzzed composite record (family 2) in an object section: the input is the section, placed
// in one low block, the record at its start with its family tag set; a word with its top bit
// set becomes an address in (or a little past) the block. The load-time check runs; a record
// it accepts has every part the composite reads taken: each section descriptor, its component
// definitions and the table records its entry and link references name, the interaction point
// and section link tables, the priority list, each joint record table, every joint definition
// and the fragment commands each one's list counts, walked as the joint events walk them.

#include <cstdint>
#include <cstring>

#include "engine/instance/componentcore/ComponentRegistry.h"
#include "engine/instance/events/FragmentCommands.h"
#include "engine/instance/objects/ObjectFamilyHandlers.h"
#include "engine/instance/uber/UberFamilyRecord.h"
#include "engine/instance/uber/UberRecordChecks.h"
#include "engine/instance/components/uberjoints/UberJointDefinition.h"
#include "fuzz/LowBlock.h"

namespace {

constexpr size_t kMaxObjectSection = 1 << 16;
constexpr uint32_t kAddressBit = 0x80000000u;
constexpr uint32_t kReachPastSection = 64;
constexpr uint16_t kCompositeFamily = 2;

uint32_t LastByteOf(const void* table, uint32_t count, uint32_t bytes) {
  return count == 0 ? 0 : static_cast<const uint8_t*>(table)[count * bytes - 1];
}

uint32_t ReadRecord(const zyn::UberFamilyRecord& record) {
  uint32_t sum = 0;
  for (uint32_t i = 0; i < record.sectionCount; ++i) {
    const zyn::UberSectionDescriptor& section = record.descriptors[i];
    sum += section.reserved50;
    for (uint32_t c = 0; c < section.componentCount; ++c) sum += section.components[c].key;
    if (const zyn::UberInteractionPoint* entry = section.entryRef.Get()) sum += entry->words[2];
    if (const zyn::UberSectionLink* link = section.linkRef.Get()) sum += link->words[1];
  }
  sum += LastByteOf(record.entryTable.Get(), record.entryCount, sizeof(zyn::UberInteractionPoint));
  sum += LastByteOf(record.linkTable.Get(), record.linkCount, sizeof(zyn::UberSectionLink));
  for (uint32_t i = 0; i < record.priorityCount; ++i) sum += static_cast<uint32_t>(record.priority[i]);
  sum += LastByteOf(record.motors.Get(), record.motorCount, zyn::kJointMotorRecordSize);
  sum += LastByteOf(record.limits.Get(), record.limitCount, zyn::kJointLimitRecordSize);
  sum += LastByteOf(record.profiles.Get(), record.profileCount, zyn::kJointProfileRecordSize);
  sum += LastByteOf(record.ranges.Get(), record.rangeCount, sizeof(zyn::UberJointRange));
  const auto* joints = static_cast<const zyn::UberJointDefinition*>(record.joints.Get());
  for (uint32_t i = 0; i < record.jointCount; ++i) {
    const zyn::UberJointCommandList* list = joints[i].fragmentCommands.Get();
    if (list == nullptr) continue;
    zyn::ForEachFragmentCommand({list->Commands(), list->byteCount}, [&](const zyn::FragmentCommandHead& command) {
      sum += command.eventType;
      if (command.BodyWords() != 0) sum += command.Body()[command.BodyWords() - 1];
      return true;
    });
  }
  return sum;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < sizeof(zyn::UberFamilyRecord) || size > kMaxObjectSection) return 0;
  const size_t sectionSize = size & ~size_t{3};
  const fuzz::LowBlock block(data, sectionSize);
  const auto base = static_cast<uint32_t>(reinterpret_cast<uintptr_t>(block.get()));
  for (size_t at = 0; at + 4 <= sectionSize; at += 4) {
    uint32_t word;
    std::memcpy(&word, block.get() + at, sizeof word);
    if ((word & kAddressBit) == 0) continue;
    word = base + (word & ~kAddressBit) % (static_cast<uint32_t>(sectionSize) + kReachPastSection);
    std::memcpy(block.get() + at, &word, sizeof word);
  }
  const zyn::ObjectFamilyTag tag = {0, kCompositeFamily, zyn::ObjectFamilyTag::kTag};
  std::memcpy(block.get(), &tag, sizeof tag);
  if (zyn::FindUberRecordFault(block.get(), block.get(), static_cast<uint32_t>(sectionSize)) == nullptr) {
    volatile uint32_t sink = ReadRecord(*reinterpret_cast<const zyn::UberFamilyRecord*>(block.get()));
    (void)sink;
  }
  return 0;
}
