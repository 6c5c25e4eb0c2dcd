#pragma once
// The soft accessory component: an instance whose object data lists soft accessory records
// gets one at birth (extension 16). It keeps the shared accessory records it uses and, when it
// is destroyed, gives back its uses of them and walks the object's records, releasing their
// sections in order until one stays (pinned, or holding none).
//
//   zyn::CreateSoftAccessoryComponent(instance);    // birth: none without records
//   ...
//   zyn::DestroySoftAccessoryComponent(instance);   // removal: uses given back, sections released

#include <cstdint>

#include "engine/core/containers/Array.h"
#include "engine/instance/componentcore/SavableComponent.h"

namespace zyn {

class Instance;

/// An accessory record several instances share, counted by use.
struct SharedAccessoryRecord {
  uint16_t useCount = 0;
};

class SoftAccessoryComponent final : public ISavableComponent {
 public:
  /// Owned by `owner`, with no accessory in use.
  explicit SoftAccessoryComponent(Instance* owner);
  /// Gives back every use, then releases the object's accessory sections.
  ~SoftAccessoryComponent() override;

  /// Takes a use of the shared record and keeps it until the component goes.
  void KeepAccessory(SharedAccessoryRecord& record);
  /// Releases the owner's object data records in order while each one before it was
  /// released; false once one stays (it and every later one keep their sections).
  bool ReleaseSoftAccessorySections();

  /// The shared records in use.
  const Array<SharedAccessoryRecord*>& Accessories() const { return accessories_; }

 private:
  Instance* owner_;
  Array<SharedAccessoryRecord*> accessories_;
};

/// The instance's component (extension 16), or null.
SoftAccessoryComponent* GetSoftAccessoryComponent(const Instance& instance);
/// Creates it as extension 16 when the object data lists soft accessories and it has none.
void CreateSoftAccessoryComponent(Instance& instance);
/// Removes it from the extensions and deletes it; nothing without one.
void DestroySoftAccessoryComponent(Instance& instance);

}  // namespace zyn
