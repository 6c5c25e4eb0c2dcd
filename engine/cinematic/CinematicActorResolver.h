#pragma once
// The hook that names a cinematic's special actors: a negative actor id (with its sub) is a
// player's character or an item attached to that player. The NPC side installs the real
// resolver at game start; the least one answers the first player's character for -1.
//
//   zyn::Instance* actor = zyn::ResolveCinematicActor(-1, -1);
//   zyn::SetCinematicActorResolver(resolver);   // null puts the least one back

#include <cstdint>

namespace zyn {

class Instance;

using CinematicActorResolver = Instance* (*)(int32_t id, int32_t sub);

void SetCinematicActorResolver(CinematicActorResolver resolver);
/// The instance of a negative actor id, or null.
Instance* ResolveCinematicActor(int32_t id, int32_t sub);

}  // namespace zyn
