/*
 * Keeps at most one markup entry for each anchor instance: birth pushes the state and tries to
 * take the entry, each update tries again while none is held, and removal lets it go.
 * MarkupAnchorInit serves both birth and removal and tells them apart by the object's
 * kBeingRemoved flag.
 */
#include "game/components/families/MarkupAnchorFamily.h"

#include <cstring>

#include "engine/instance/Instance.h"
#include "engine/instance/componentcore/InstanceComponents.h"
#include "engine/instance/objects/ObjectFamilyHandlers.h"
#include "engine/instance/objects/ObjectRegistry.h"
#include "game/components/families/FamilyMessages.h"
#include "game/components/families/PlacedFamilyParts.h"

namespace zyn {
namespace markup_anchor {

constexpr uint32_t kMarkupAnchorFamily = 42;

MarkupAnchorState* StateOf(Instance* instance) { return dynamic_cast<MarkupAnchorState*>(FindFamilyState(instance)); }

// Clearing the pointer makes a second call harmless and lets MarkupAnchorRegister take an entry
// again.
void Release(MarkupAnchorState& state) {
  if (state.entry != nullptr) GetPlacedFamilyParts().ReleaseMarkupEntry(state.entry);
  state.entry = nullptr;
}

}  // namespace markup_anchor

void MarkupAnchorRegister(Instance& instance) {
  MarkupAnchorState* state = markup_anchor::StateOf(&instance);
  if (state == nullptr) return;
  PlacedFamilyParts& parts = GetPlacedFamilyParts();
  const std::span<const std::byte> record = parts.IntroFamilyRecord(instance);
  uint32_t type = 0;
  // Copied byte by byte because a byte span promises no alignment for a uint32_t. A record of 1 to
  // 3 bytes is treated like a missing one.
  if (record.size() >= sizeof type) std::memcpy(&type, record.data(), sizeof type);
  if (record.size() < sizeof type) {
    markup_anchor::Release(*state);
    return;
  }
  // A record of another type leaves a held entry alone, and holding one prevents a second acquire.
  if (type != MarkupAnchorState::kAnchorRecordType || state->entry != nullptr) return;
  state->entry = parts.AcquireMarkupEntry(instance, instance.uniqueId);
}

void MarkupAnchorInit(Instance* instance, void*) {
  if (instance == nullptr) return;
  const ObjectComponent* object = GetObjectComponent(instance);
  if (object != nullptr && (object->stateFlags & ObjectComponent::kBeingRemoved) != 0) {
    if (MarkupAnchorState* state = markup_anchor::StateOf(instance)) markup_anchor::Release(*state);
    return;
  }
  auto* state = new MarkupAnchorState();
  state->stateFlags = MarkupAnchorState::kInitialFlags;
  // The state must be pushed before MarkupAnchorRegister runs, which finds it through the instance
  // and returns early without it.
  GetOrCreateUserDataComponent(*instance).Push(state);
  SetStateHandler(*instance, &MarkupAnchorMessageHandler, 0);
  MarkupAnchorRegister(*instance);
}

void MarkupAnchorUpdate(Instance* instance, void*) {
  MarkupAnchorState* state = markup_anchor::StateOf(instance);
  if (state != nullptr && state->entry == nullptr) MarkupAnchorRegister(*instance);
}

uintptr_t MarkupAnchorMessageHandler(Instance* instance, const StateMessage& message) {
  return instance != nullptr ? HandleStandardMessage(*instance, message) : 0;
}

void RegisterMarkupAnchorFamily() {
  ObjectFamilyHandlers handlers;
  // Starts from the registered record so that the words not set here keep their routines.
  if (const ObjectFamilyHandlers* current = FindObjectFamily(markup_anchor::kMarkupAnchorFamily)) handlers = *current;
  handlers.birth = &MarkupAnchorInit;
  handlers.removal = &MarkupAnchorInit;
  handlers.update = &MarkupAnchorUpdate;
  RegisterObjectFamily(markup_anchor::kMarkupAnchorFamily, handlers);
}

}  // namespace zyn
