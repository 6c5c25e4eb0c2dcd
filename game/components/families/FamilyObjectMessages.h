#pragma once
// The state handler of thrown objects that bring no animation handling of their own: the
// animation it starts with, its lifetime each frame, and at the end of an animation either a
// freeze or a despawn, unless the object ends by exploding or by its despawn time.
//
//   zyn::SetStateHandler(*arrow, &zyn::FamilyObjectMessageHandler, 0);   // family init

#include <cstdint>

#include "engine/instance/componentcore/UserDataComponent.h"

namespace zyn {

class Instance;

/// Answers 0 for the messages it ends; the others (and "evControlProcess" after the
/// countdown) go on to the standard family handling.
uintptr_t FamilyObjectMessageHandler(Instance* instance, const StateMessage& message);

}  // namespace zyn
