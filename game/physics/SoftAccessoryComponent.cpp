/*
 * Binds an instance's use of soft accessories to the life of one extension object. Creation
 * depends on the object data; destruction gives back the counted uses and then releases the
 * sections.
 */
#include "game/physics/SoftAccessoryComponent.h"

#include "engine/instance/Instance.h"
#include "engine/instance/objects/SoftAccessoryRecords.h"

namespace zyn {

SoftAccessoryComponent::SoftAccessoryComponent(Instance* owner) : owner_(owner) {}

SoftAccessoryComponent::~SoftAccessoryComponent() {
  for (SharedAccessoryRecord* record : accessories_) --record->useCount;
  accessories_.Clear();
  ReleaseSoftAccessorySections();
}

void SoftAccessoryComponent::KeepAccessory(SharedAccessoryRecord& record) {
  // The record is held by pointer, so it must outlive the component. Keeping one record twice
  // counts two uses, and the destructor gives back both.
  ++record.useCount;
  accessories_.PushBack(&record);
}

bool SoftAccessoryComponent::ReleaseSoftAccessorySections() {
  const ObjectData* data = owner_ != nullptr ? owner_->objectData : nullptr;
  // Having nothing to release counts as success.
  if (data == nullptr || data->softAccessories == nullptr) return true;
  // The object check keeps the count within a byte's reach.
  for (uint32_t i = 0; i < data->softAccessoryCount && i < kMaxSoftAccessoryRecords; ++i) {
    // With three records of which the second stays, the first is released and the third is not
    // tried.
    if (!ReleaseSoftAccessoryRecord(data->softAccessories[i])) return false;
  }
  return true;
}

SoftAccessoryComponent* GetSoftAccessoryComponent(const Instance& instance) {
  return static_cast<SoftAccessoryComponent*>(instance.FindExtension(Instance::kSoftAccessoryExtension));
}

void CreateSoftAccessoryComponent(Instance& instance) {
  const ObjectData* data = instance.objectData;
  if (data == nullptr || data->softAccessoryCount == 0 || GetSoftAccessoryComponent(instance) != nullptr) return;
  instance.SetExtension(Instance::kSoftAccessoryExtension, new SoftAccessoryComponent(&instance));
}

void DestroySoftAccessoryComponent(Instance& instance) {
  SoftAccessoryComponent* component = GetSoftAccessoryComponent(instance);
  if (component == nullptr) return;
  // Taken off the instance before the delete, so no lookup can return a component that is being
  // destroyed.
  instance.RemoveExtension(Instance::kSoftAccessoryExtension);
  delete component;
}

}  // namespace zyn
