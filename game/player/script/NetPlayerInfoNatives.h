#pragma once
// The natives of one replicated player-info as scripts see it ("netplayerinfo"): take the
// session's player of a slot, compare two, and read her slot, name, team, flags, state and the
// game rules' figures of her; open the store overlay on her page. A value without a player
// answers false, -1 for the slot, 0 and the empty text.
//
//   zyn::InstallBuiltNatives("NtNetPlayerInfo", zyn::NetPlayerInfoNatives());
//
// Game thread only.

#include <cstdint>
#include <span>

#include "engine/script/natives/BuiltNatives.h"

namespace zyn {

class NetPlayerInfoFields;

/// The session's player-info whose slot is `slot`, or null.
NetPlayerInfoFields* FindNetPlayerInfoBySlot(int32_t slot);

/// Natives 0 to 13.
std::span<const BuiltNative> NetPlayerInfoNatives();

}  // namespace zyn
