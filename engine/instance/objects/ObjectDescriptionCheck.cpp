/*
 * Works from the outside in: a record is shown to lie inside the section before a field of it is
 * read. The Find helpers return null or a fixed text, and FindObjectDescriptionFault stops at the
 * first text it gets, so later parts go untested once one has failed. The object data itself is
 * read here without a test, so the caller must already know that it is readable.
 * CountObjectCommands repeats the command walk without bounds and relies on the check having
 * returned null.
 */
#include "engine/instance/objects/ObjectDescriptionCheck.h"

#include <algorithm>

#include "engine/instance/events/FragmentCommands.h"
#include "engine/instance/objects/LoadedSpan.h"
#include "engine/instance/objects/SoftAccessoryRecords.h"
#include "engine/resource/AnimationTable.h"

namespace zyn {

namespace {

constexpr uint16_t kCommandListEnd = 0xFFFF;
// The top four bits of an entry's first word give its length less two: 0x3001 yields 3 + 2 = 5
// words, that first word included.
constexpr uint32_t kCommandLengthShift = 12;

// Words of an entry that opens with `first`.
uint32_t CommandWords(uint16_t first) { return (uint32_t{first} >> kCommandLengthShift) + 2u; }

const char* FindCommandListFault(const uint16_t* commands, const uint8_t* block, uint32_t size) {
  // Testing one element also proves the alignment and leaves a room of at least 1 below, so the
  // subtraction cannot wrap.
  if (!ElementsInsideSection(commands, 1, block, size)) return "its command list lies outside its section";
  // Every word read, the end marker included, lies inside the section.
  const uint64_t room = (block + size - reinterpret_cast<const uint8_t*>(commands)) / sizeof(uint16_t);
  uint64_t word = 0;
  // The bound is tested before the word is read, because an entry's length can carry the walk past
  // the room: with a room of 4, a 5-word entry at word 0 ends the loop at 5.
  while (word < room && commands[word] != kCommandListEnd) {
    if (word >= kMaxObjectCommandWords) return "its command list does not end";
    word += CommandWords(commands[word]);
  }
  return word < room ? nullptr : "its command list runs past its section without its end";
}

const char* FindSegmentListFault(const ObjectDescription& description, const uint8_t* block, uint32_t size) {
  const SegmentValueList* lists = description.segmentLists.Get();
  if (lists == nullptr || description.segmentListCount == 0) return nullptr;
  // Must come before the loop, which reads itemCount and items out of these records.
  if (!ElementsInsideSection(lists, description.segmentListCount, block, size))
    return "its segment value lists lie outside its section";
  for (uint32_t i = 0; i < description.segmentListCount; ++i) {
    // The items address of an empty list is not tested.
    if (lists[i].itemCount != 0 && !ElementsInsideSection(lists[i].items.Get(), lists[i].itemCount, block, size))
      return "a segment value list's items lie outside its section";
  }
  return nullptr;
}

const char* FindAnimationListFault(const AnimationListRecord* list, uint32_t count, const uint8_t* block, uint32_t size) {
  if (list == nullptr || count == 0 || ElementsInsideSection(list, count, block, size)) return nullptr;
  return "its animation list lies outside its section";
}

// The effect list is a fragment command list: 8-byte heads, not the description's entries.
const char* FindEffectListFault(const ObjectSectionData& data, const uint8_t* block, uint32_t size) {
  const uint16_t* list = data.effectList.Get();
  if (list == nullptr) return nullptr;
  constexpr const char* kFault = "its effect list does not lie and end inside its section";
  if (!ElementsInsideSection(list, 1, block, size)) return kFault;
  const uint64_t room = (block + size - reinterpret_cast<const uint8_t*>(list)) / sizeof(uint16_t);
  // The walk is given the smaller of the room and the word limit, and a result of 0 counts as
  // failure.
  return FragmentListWords(list, std::min<uint64_t>(room, kMostFragmentListWords)) != 0 ? nullptr : kFault;
}

// The release walk counts records in a byte: a longer list would never end.
const char* FindSoftAccessoryFault(const ObjectSectionData& data, const uint8_t* block, uint32_t size) {
  if (data.softAccessoryCount == 0) return nullptr;
  if (data.softAccessoryCount > kMaxSoftAccessoryRecords) return "it lists more than 255 soft accessories";
  // A null address with a nonzero count fails here, whereas the animation list accepts one.
  if (!ElementsInsideSection(data.softAccessories.Get(), data.softAccessoryCount, block, size))
    return "its soft accessory records lie outside its section";
  return nullptr;
}

}  // namespace

const char* FindObjectDescriptionFault(const ObjectSectionData& data, const uint8_t* block, uint32_t size) {
  if (const char* why = FindEffectListFault(data, block, size)) return why;
  if (const char* why = FindSoftAccessoryFault(data, block, size)) return why;
  const ObjectDescription* description = data.description.Get();
  // Without a description the object data's own animation list is the one resolved.
  if (description == nullptr) return FindAnimationListFault(data.animations.Get(), data.animationCount, block, size);
  if (!ElementsInsideSection(description, 1, block, size)) return "its description runs past its section";
  if (const char* why = FindSegmentListFault(*description, block, size)) return why;
  if (description->accessories != nullptr && description->accessoryCount != 0 &&
      !ElementsInsideSection(description->accessories.Get(), description->accessoryCount, block, size))
    return "its accessory pairs lie outside its section";
  if (const char* why = FindAnimationListFault(description->animations.Get(), description->animationCount, block, size))
    return why;
  if (description->commands != nullptr) return FindCommandListFault(description->commands.Get(), block, size);
  return nullptr;
}

// For example 0x0005, a, 0x1000, b, c, 0xFFFF steps over 2 and then 3 words and gives 2; an end
// marker in the first word gives 0.
uint32_t CountObjectCommands(const uint16_t* commands) {
  uint32_t count = 0;
  for (uint32_t word = 0; commands[word] != kCommandListEnd; word += CommandWords(commands[word])) ++count;
  return count;
}

}  // namespace zyn
