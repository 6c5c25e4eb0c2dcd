/*
 * Stores portable components by instance handle and leaves the carrying behaviour to the installed
 * rules service. Creation adds the component, fills in its owner and data, finds the collision
 * description and then calls the rules' Init; destruction releases the carrying state and then the
 * navigation objects. The update functions walk the used slots and hand each component to the
 * rules.
 */
#include "engine/instance/components/PortableComponent.h"

#include <cstring>

#include "engine/core/Ptr32.h"
#include "engine/instance/Instance.h"

namespace zyn {

namespace {

// The physical definition's collision description and the flag that puts it behind a word.
constexpr uint32_t kCollisionDescriptionOffset = 76;
constexpr uint32_t kPhysicalFlagsOffset = 136;
constexpr uint8_t kCollisionThroughWord = 0x8;

class CarryNothing final : public PortableRules {
 public:
  void ResetCarrying(PortableComponent& /*component*/) override {}
  void Init(PortableComponent& /*component*/, const void* /*portableData*/, Instance& /*instance*/,
            const void* /*collisionDescription*/) override {}
  void Step(PortableComponent& /*component*/) override {}
  void HighlightStep(PortableComponent& /*component*/) override {}
  void ReleaseCarrying(PortableComponent& /*component*/) override {}
  const uint8_t* RigidBodyPhysicalDefinition(Instance& /*instance*/) override { return nullptr; }
  // Returning the message id matches the answer PortableComponent::HandleMessage gives for a null
  // instance.
  uintptr_t HandleMessage(Instance& /*instance*/, const StateMessage& message) override { return message.id; }
  void CreateNetObject(PortableComponent& /*component*/) override {}
};

// Visits components in the array's used-slot order. The link to the next slot is read after the
// step returns, so a step must leave its own component in the array.
template <typename Step>
void WalkPortables(Step step) {
  PortableComponentStore& array = PortableComponentArray();
  for (uint16_t slot = array.FirstUsedSlot(); slot != kNoLink; slot = array.NextUsedSlot(slot)) {
    step(*array.FindUnchecked(slot));
  }
}

}  // namespace

ServiceSlot<PortableRules>& PortableRulesSlot() {
  static CarryNothing least;
  static ServiceSlot<PortableRules> slot(least);
  return slot;
}

// Runs inside Add, before CreatePortableComponent sets owner, portableData and
// collisionDescription, so ResetCarrying cannot rely on those values.
PortableComponent::PortableComponent() { PortableRulesSlot().Get().ResetCarrying(*this); }

PortableComponent::~PortableComponent() {
  PortableRules& rules = PortableRulesSlot().Get();
  rules.ReleaseCarrying(*this);
  glue.ReleaseNavObjects();
}

uintptr_t PortableComponent::HandleMessage(Instance* instance, const StateMessage& message) {
  if (instance == nullptr) return message.id;
  return PortableRulesSlot().Get().HandleMessage(*instance, message);
}

void PortableComponent::CreateNetObject() { PortableRulesSlot().Get().CreateNetObject(*this); }

// Finds the description in a raw definition, which must extend through byte 136. With flag 0x8
// clear, the description sits in place and the result is the base plus 76; with it set, as in a
// flags byte of 0x09, the 32-bit pointer stored at that offset is followed instead.
const void* PhysicalCollisionDescription(const uint8_t* physicalDefinition) {
  if (physicalDefinition == nullptr) return nullptr;
  const uint8_t* inline_ = physicalDefinition + kCollisionDescriptionOffset;
  if ((physicalDefinition[kPhysicalFlagsOffset] & kCollisionThroughWord) == 0) return inline_;
  Ptr32<const void> word;
  // Copied bytewise because the raw address promises neither alignment nor type.
  std::memcpy(&word, inline_, sizeof word);
  return word.Get();
}

PortableComponentStore& PortableComponentArray() {
  static PortableComponentStore array;
  return array;
}

PortableComponent* CreatePortableComponent(Instance& instance, const void* portableData) {
  PortableComponent* component = PortableComponentArray().Add(instance.handle.slotIndex, instance.handle.uniqueId);
  if (component == nullptr) return nullptr;
  PortableRules& rules = PortableRulesSlot().Get();
  component->owner = &instance;
  component->portableData = portableData;
  component->collisionDescription = PhysicalCollisionDescription(rules.RigidBodyPhysicalDefinition(instance));
  // Init comes last so that it sees the fields set above; under the fallback rules the description
  // is null.
  rules.Init(*component, portableData, instance, component->collisionDescription);
  return component;
}

PortableComponent* FindPortableComponent(const Instance* instance) {
  if (instance == nullptr) return nullptr;
  return PortableComponentArray().Find(instance->handle.slotIndex, instance->handle.uniqueId);
}

void RemovePortableComponent(const Instance& instance) {
  // Remove takes only the slot index, so the unique id is matched first to spare another
  // instance's component in the same slot.
  if (FindPortableComponent(&instance) != nullptr) PortableComponentArray().Remove(instance.handle.slotIndex);
}

void UpdateAllPortableComponents() {
  WalkPortables([](PortableComponent& component) { PortableRulesSlot().Get().Step(component); });
}

void UpdateAllPortableHighlights() {
  WalkPortables([](PortableComponent& component) { PortableRulesSlot().Get().HighlightStep(component); });
}

}  // namespace zyn
