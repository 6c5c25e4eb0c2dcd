#pragma once
// Game-side records an instance carries (player, portable object, squad member, uber object
// state): each is an InstanceUserData on the list its UserDataComponent heads. The component
// lives on the game heap, is made on first use and goes with the instance, list and all.
//
//   zyn::UserDataComponent& data = zyn::GetOrCreateUserDataComponent(*instance);
//   data.Push(new PortableRecord());
//   zyn::SetStateHandler(*instance, &DoorClosed, 0);   // leave the old state, enter the new

#include <cstdint>

#include "engine/instance/componentcore/SavableComponent.h"

namespace zyn {

class Instance;

/// A message to an instance's state handler: an event id and its argument.
struct StateMessage {
  uint32_t id;
  uintptr_t argument;
};
/// The state handler most families deliver their messages through; its answer is the
/// handler's own.
using InstanceStateHandler = uintptr_t (*)(Instance* instance, const StateMessage& message);

/// Base of every instance user-data record. A new record's header (InstanceUserData::
/// InstanceUserData) is all 0 with its eight slots empty; a state sets its own bits in the
/// flag word after.
class InstanceUserData {
 public:
  static constexpr uint32_t kSlotCount = 8;
  /// The key of an empty slot.
  static constexpr uint16_t kEmptySlot = 0xFFFF;
  /// One keyed slot of the header.
  struct Slot {
    uint16_t key = kEmptySlot;
    uint16_t word = 0;
    uint32_t value = 0;
  };

  virtual ~InstanceUserData() = default;
  InstanceUserData* next = nullptr;       ///< the next record of the instance's list
  InstanceStateHandler stateHandler = nullptr;  ///< the instance's state handler (first record only)
  uint32_t flags = 0;                     ///< the state's own bits
  uint32_t secondWord = 0;
  float value = 0.0f;
  Slot slots[kSlotCount];
};

class UserDataComponent final : public ISavableComponent {
 public:
  explicit UserDataComponent(Instance* ownerInstance) : owner(ownerInstance) {}
  /// Deletes every record of the list.
  ~UserDataComponent() override;
  UserDataComponent(const UserDataComponent&) = delete;
  UserDataComponent& operator=(const UserDataComponent&) = delete;

  /// Puts a record (owned from now on) at the head of the list.
  void Push(InstanceUserData* record);
  /// Takes a record off the list without deleting it (its owner does); nothing when absent.
  void Unlink(InstanceUserData* record);

  Instance* owner;
  InstanceUserData* head = nullptr;
};

/// The instance's component, made on first use and stored in the instance.
UserDataComponent& GetOrCreateUserDataComponent(Instance& instance);
/// Deletes the instance's component and its records; clears the pointer first.
void DestroyUserDataComponent(Instance& instance);
/// Switches the state handler held by the instance's first user-data record: the old one
/// (if any) gets "evControlDeInit", the new one "evControlInit" with `value`, whose answer
/// is returned. 0 (and nothing called) when the instance has no user-data record.
uintptr_t SetStateHandler(Instance& instance, InstanceStateHandler handler, uintptr_t value);

}  // namespace zyn
