#pragma once
// Object family 42: a markup anchor gives the markup manager an entry (kind 0x1000000) keyed
// by its placement's intro id, when its placement's family record says so (type word 1035).
//
//   zyn::RegisterMarkupAnchorFamily();   // birth and removal: MarkupAnchorInit; each frame: Update

#include <cstdint>

#include "game/physics/FamilyState.h"

namespace zyn {

class Instance;

class MarkupAnchorState final : public FamilyState {
 public:
  static constexpr uint32_t kInitialFlags = 0x1001;
  /// The type word of a placement's family record that asks for an entry.
  static constexpr uint32_t kAnchorRecordType = 1035;

  int16_t words[2] = {-1, -1};
  void* entry = nullptr;  ///< the markup manager's entry, null while none is held
};

void MarkupAnchorInit(Instance* instance, void* frameTiming);
void MarkupAnchorUpdate(Instance* instance, void* frameTiming);
/// Takes an entry when the record asks for one; releases a held one when there is no record.
void MarkupAnchorRegister(Instance& instance);
uintptr_t MarkupAnchorMessageHandler(Instance* instance, const StateMessage& message);
void RegisterMarkupAnchorFamily();

}  // namespace zyn
