#pragma once
// The state handlers thrown objects share: flying, the grapple hook's return and landed. Each
// handles its own messages (answering 0) and hands the rest to the family's common handler.
//
//   zyn::SetStateHandler(*grenade, &zyn::FlyingStateHandler, 0);
//   zyn::SetStateHandler(*grenade, &zyn::LandedStateHandler, 0);   // on landing

#include "engine/core/events/EventId.h"
#include "engine/instance/componentcore/UserDataComponent.h"

namespace zyn {

inline constexpr EventId kThrownControlInit = MakeEventId("evControlInit");
inline constexpr EventId kThrownControlDeInit = MakeEventId("evControlDeInit");
inline constexpr EventId kThrownControlProcess = MakeEventId("evControlProcess");
inline constexpr EventId kThrownAnimationDone = MakeEventId("evAnimationDone");

uintptr_t FlyingStateHandler(Instance* instance, const StateMessage& message);
uintptr_t GrappleReturnHandler(Instance* instance, const StateMessage& message);
uintptr_t LandedStateHandler(Instance* instance, const StateMessage& message);

}  // namespace zyn
