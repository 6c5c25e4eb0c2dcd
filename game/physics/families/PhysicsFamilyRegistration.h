#pragma once
// Registers the object families whose routines live here: the portable objects (family 50:
// reaction state at birth and removal, the portable process, reaction messages) and the two
// damage-remembering families (36 and 42: their queries), the rigid-body objects (34), the
// vehicles (29) and the placed ropes (31). The other handlers of 36, 42 and 50 belong to the
// gameplay components, which register over these.
//
//   zyn::RegisterPhysicsObjectFamilies();   // instance system set-up, before the empty sets

#include <cstdint>

namespace zyn {

class Instance;

inline constexpr uint32_t kPortableFamily = 50;
inline constexpr uint32_t kDamageFamily36 = 36;
inline constexpr uint32_t kDamageFamily42 = 42;

void RegisterPhysicsObjectFamilies();

/// Family 50's message handler: the reaction state's messages, then hiding and showing.
void PortableFamilyMessage(Instance* instance, uint32_t messageId, const void* data);

}  // namespace zyn
