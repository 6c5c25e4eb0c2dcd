/*
 * Starts an instance's birth effects by way of a small table of handlers keyed by type. Birth runs
 * the object's fragment commands, then picks one entry of the component's effect list and passes
 * it to the handler registered for it. The built-in handlers must be installed before the first
 * birth, or their entries start nothing; both spawn on the component's instance and return how
 * many effects started.
 */
#include "engine/fx/spawn/DefaultEffects.h"

#include <cstring>

#include "engine/fx/FXComponent.h"
#include "engine/fx/spawn/EffectReference.h"
#include "engine/fx/spawn/EmitterEffects.h"
#include "engine/fx/spawn/SpawnEffect.h"
#include "engine/instance/Instance.h"
#include "engine/instance/events/InstanceEffectsFrame.h"
#include "engine/world/emitters/EffectSetRecord.h"

namespace zyn {

namespace {

/// The event type an entry must have to start with its instance (0: any, the birth's).
constexpr uint32_t kBirthEvent = 0;

struct HandlerEntry {
  uint8_t type = 0;
  DefaultEffectHandler handler = nullptr;
};

// Main thread only: filled at start-up, read at births.
HandlerEntry g_handlers[kMostDefaultEffectHandlers];

HandlerEntry* FindEntry(uint8_t type) {
  // Free slots have type 0 as well, so the handler test keeps a search for type 0 from returning
  // one.
  for (HandlerEntry& entry : g_handlers)
    if (entry.handler != nullptr && entry.type == type) return &entry;
  return nullptr;
}

int32_t StartEffectReferences(FXComponent& component, const FragmentCommandHead& entry) {
  Instance* instance = component.instance;
  if (instance == nullptr) return 0;
  // Integer division drops an incomplete last reference: a body of 11 words is 44 bytes, which
  // gives 2 references and leaves 4 bytes unread.
  const uint32_t count = entry.BodyWords() * 4 / DefaultEffectEntry::kReferenceBytes;
  const auto* body = reinterpret_cast<const uint8_t*>(entry.Body());
  int32_t started = 0;
  for (uint32_t n = 0; n < count; ++n) {
    EffectReference reference;
    std::memcpy(static_cast<void*>(&reference), body + n * DefaultEffectEntry::kReferenceBytes, sizeof reference);
    if (SpawnEffect(instance, instance->objectData, nullptr, reference, false, nullptr, 0, 0) != nullptr) ++started;
  }
  return started;
}

int32_t StartEveryEmitter(FXComponent& component, const FragmentCommandHead&) {
  Instance* instance = component.instance;
  const EffectSetRecord* set = component.effectSet;
  if (instance == nullptr || set == nullptr) return 0;
  int32_t started = 0;
  // An emitter that fails to start is left out of the count and does not stop the ones after it.
  for (int32_t n = 0; n < set->emitterCount; ++n)
    if (SpawnParticleEffect(instance, instance->objectData, nullptr, n, 0, 0, 0, nullptr) != nullptr) ++started;
  return started;
}

}  // namespace

bool RegisterDefaultEffectHandler(uint8_t type, DefaultEffectHandler handler) {
  if (HandlerEntry* entry = FindEntry(type)) {
    // A null handler unregisters the type and frees its slot for another one.
    entry->handler = handler;
    return true;
  }
  if (handler == nullptr) return true;
  for (HandlerEntry& entry : g_handlers) {
    if (entry.handler != nullptr) continue;
    entry = {type, handler};
    return true;
  }
  return false;
}

DefaultEffectHandler FindDefaultEffectHandler(uint8_t type) {
  const HandlerEntry* entry = FindEntry(type);
  return entry != nullptr ? entry->handler : nullptr;
}

void InstallDefaultEffectHandlers() {
  RegisterDefaultEffectHandler(DefaultEffectEntry::kEffectReferences, &StartEffectReferences);
  RegisterDefaultEffectHandler(DefaultEffectEntry::kEveryEmitter, &StartEveryEmitter);
}

int32_t StartDefaultEffects(FXComponent* component, const ObjectData* objectData, bool force) {
  if (component == nullptr) return 0;
  if (objectData != nullptr && (objectData->flagWord & kDefaultEffectsOnRequest) != 0 && !force) return 0;
  // These commands run whether or not the effect list has a matching entry, and what they start is
  // not part of the result.
  if (component->instance != nullptr)
    RunFragmentCommands(*component->instance, objectData, kBirthEvent, 0, nullptr, nullptr);
  int32_t result = 0;
  ForEachFragmentCommand(FragmentListOf(component->objectEffectList), [&](const FragmentCommandHead& entry) {
    // The event type byte of these entries names the handler, so the event itself is matched
    // through the sub-type filter. Returning true moves on to the next entry.
    if (entry.IsDisabled() || entry.SubTypeFilter() != kBirthEvent) return true;
    if (DefaultEffectHandler handler = FindDefaultEffectHandler(entry.eventType)) result = handler(*component, entry);
    // Ends the walk at the first match even when its type has no handler; the result is then 0 and
    // later entries are not tried.
    return false;
  });
  // A handler may return any int32_t, so the sign is checked before the cast; a negative value
  // would turn into a huge count.
  if (result > 0) CountInstanceEffect(InstanceEffectCount::kDefaultEffects, static_cast<uint32_t>(result));
  return result;
}

}  // namespace zyn
