#pragma once
// The resolver of a cinematic's special actors that the battle conductor's start-up installs
// in the cinematic system (engine/cinematic/CinematicActorResolver.h).
//
//   InstallCinematicActorResolver();
//   zyn::Instance* actor = zyn::ResolveCinematicActor(-1, -1);   // the first player's character

#include <cstdint>

namespace zyn {
class Instance;
}

/// The player whose cinematic actor id is `id` (-1: the first player; null without one): for a
/// sub of -107 to -101 her related instance 17, 3, 8, 1, 0, 2 or 14 (null when she has none),
/// for any other sub her character.
zyn::Instance* ResolvePlayerCinematicActor(int32_t id, int32_t sub);
/// Makes it the cinematic system's resolver.
void InstallCinematicActorResolver();
