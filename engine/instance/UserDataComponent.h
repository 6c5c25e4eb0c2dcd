#pragma once
// Game-side records an instance carries (player, portable object, squad member, uber object
// state): each is an InstanceUserData on the list its UserDataComponent heads. The component
// lives on the game heap, is made on first use and goes with the instance, list and all.
//
//   zyn::UserDataComponent& data = zyn::GetOrCreateUserDataComponent(*instance);
//   data.Push(new PortableRecord());

#include <cstdint>

#include "engine/instance/SavableComponent.h"

namespace zyn {

class Instance;

/// Base of every instance user-data record.
class InstanceUserData {
 public:
  virtual ~InstanceUserData() = default;
  InstanceUserData* next = nullptr;  ///< the next record of the instance's list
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

  Instance* owner;
  InstanceUserData* head = nullptr;
};

/// The instance's component, made on first use and stored in the instance.
UserDataComponent& GetOrCreateUserDataComponent(Instance& instance);
/// Deletes the instance's component and its records; clears the pointer first.
void DestroyUserDataComponent(Instance& instance);

}  // namespace zyn
