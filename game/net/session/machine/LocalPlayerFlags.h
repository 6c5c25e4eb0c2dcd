#pragma once
// The local player's phase flags, which the session states set as the station moves through
// the session (nothing while she has no player information).

#include <cstdint>

#include "game/net/player/NetPlayerInfo.h"

namespace zyn {

inline void SetLocalPlayerFlag(uint32_t bit, bool on) {
  if (NetPlayerInfo* local = NetPlayerInfo::FindLocal()) local->SetFlag(bit, on);
}

}  // namespace zyn
