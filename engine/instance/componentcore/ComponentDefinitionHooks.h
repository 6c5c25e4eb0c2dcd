#pragma once
// Checks and load/unload steps for component definitions whose layout belongs to a higher
// subsystem than the object loader: the subsystem registers them under the component's key,
// and the object section runs them over each object's definition entries of that key.
//
//   zyn::RegisterComponentDefinitionHooks({zyn::ComponentKey("CollideComponent"), &Fits, &Built, &Gone});
//   // at load: Fits(data, section, size, &why) for every entry of the key (false is fatal),
//   // then Built(data) once the object is resident; Gone(data) before its data is freed.

#include <cstdint>

namespace zyn {

struct ComponentDefinitionHooks {
  /// True when the definition lies wholly inside the object's section (`size` bytes from
  /// `section`); on false `why` (never null) may name the fault.
  using FitsFn = bool (*)(const void* definition, const void* section, uint32_t size, const char** why);
  /// Runs over a definition that fits, once per object.
  using StepFn = void (*)(const void* definition);

  uint32_t key = 0;
  FitsFn fits = nullptr;
  StepFn loaded = nullptr;    ///< optional: once the object is built
  StepFn unloaded = nullptr;  ///< optional: before the object's data is freed
};

/// Most keys with hooks.
inline constexpr uint32_t kMaxComponentDefinitionHooks = 32;

/// Registers the hooks of their key (replacing any registered before for it); false when
/// the table is full or the hooks have no key or no check.
bool RegisterComponentDefinitionHooks(const ComponentDefinitionHooks& hooks);
/// Forgets the hooks of a key.
void UnregisterComponentDefinitionHooks(uint32_t key);
/// The hooks registered for a key, or null.
const ComponentDefinitionHooks* FindComponentDefinitionHooks(uint32_t key);

}  // namespace zyn
