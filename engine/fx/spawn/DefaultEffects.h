#pragma once
// The effects an instance starts with at birth: its object's fragment commands of event type
// 0, then the first enabled entry of event type 0 of its object effect list, run by the
// handler registered for the entry's handler type. The built-in handlers start the effect
// references the entry carries (handler type 1) or every emitter of the instance's effect
// set (handler type 2).
//
//   zyn::InstallDefaultEffectHandlers();                        // once, with the effects system
//   int32_t started = zyn::StartDefaultEffects(fx, object, false);   // at birth

#include <cstddef>
#include <cstdint>

#include "engine/instance/events/FragmentCommands.h"

namespace zyn {

class FXComponent;
struct ObjectData;

/// An entry of an object effect list (loaded): the fragment command head, whose byte +4
/// names the handler, and its body.
struct DefaultEffectEntry {
  /// Handler types of the built-in handlers.
  static constexpr uint8_t kEffectReferences = 1;  ///< the body: whole effect references (20 bytes each)
  static constexpr uint8_t kEveryEmitter = 2;      ///< no body: each emitter record of the effect set
  /// Bytes of one effect reference in a body.
  static constexpr uint32_t kReferenceBytes = 20;
};
static_assert(offsetof(FragmentCommandHead, eventType) == 4, "the handler type byte of an effect list entry");

/// A handler: starts what the entry asks on the component's instance; its result is
/// StartDefaultEffects's.
using DefaultEffectHandler = int32_t (*)(FXComponent& component, const FragmentCommandHead& entry);

/// Object type flag (the header's second flag word): default effects start only when forced.
inline constexpr uint32_t kDefaultEffectsOnRequest = 0x20000;
/// Handler types the registry holds at most.
inline constexpr uint32_t kMostDefaultEffectHandlers = 16;

/// Registers (or replaces) the handler of a type; false when the registry is full.
bool RegisterDefaultEffectHandler(uint8_t type, DefaultEffectHandler handler);
/// The handler of a type, or null.
DefaultEffectHandler FindDefaultEffectHandler(uint8_t type);
/// Puts the built-in handlers in place.
void InstallDefaultEffectHandlers();

/// Unless the object asks for its default effects on request only and `force` is clear: the
/// instance's fragment commands of event type 0, then the handler of the first enabled entry
/// of event type 0 of the component's object effect list; its result, 0 when none ran.
int32_t StartDefaultEffects(FXComponent* component, const ObjectData* objectData, bool force);

}  // namespace zyn
