#pragma once
// An object family's handler set: registered once per family in the object registry and
// copied into the object component of each instance of the family.

#include <cstdint>
#include <cstring>

namespace zyn {

class Instance;

struct ObjectFamilyHandlers {
  /// The frame timing record the shell passes to every family callback.
  using Callback = void (*)(Instance* instance, void* frameTiming);
  using QueryHandler = uintptr_t (*)(Instance* instance, uint32_t queryId);
  using MessageHandler = void (*)(Instance* instance, uint32_t messageId, const void* data);

  Callback birth = nullptr;
  Callback removal = nullptr;
  Callback update = nullptr;
  Callback fourth = nullptr;  ///< registered by some families, never called here
  Callback lateUpdate = nullptr;
  QueryHandler query = nullptr;
  MessageHandler message = nullptr;
  uintptr_t spare = 0;
};

/// The head of the tagged record an object's data may carry: the family the object's
/// instances belong to; without the tag the object has no family.
struct ObjectFamilyTag {
  static constexpr uint16_t kTag = 0xB00B;
  uint16_t leading;
  uint16_t familyId;
  uint16_t tag;
};
static_assert(sizeof(ObjectFamilyTag) == 6);

/// The family named by a tagged record; 0 for none (null or untagged). The record may lie at
/// any address: its head is copied out, not read in place.
inline uint32_t FamilyOfRecord(const void* record) {
  if (record == nullptr) return 0;
  ObjectFamilyTag head;
  std::memcpy(&head, record, sizeof head);
  return head.tag == ObjectFamilyTag::kTag ? head.familyId : 0;
}

}  // namespace zyn
