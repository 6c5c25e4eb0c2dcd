#pragma once
// How the replicated player's calls name the objects they concern: by the replicated handle
// of a player, an instance or a player-info, resolved through the typed reference (an empty
// handle records 0xA0030004, another class 0xE003000C), and back from a game instance.
//
//   if (NetPlayer* injured = zyn::FindNetPlayer(handle)) ...

#include <cstdint>

namespace zyn {

class Instance;
class NetInstance;
class NetPlayer;
class NetPlayerInfo;

/// The replicated player / instance / player-info of a handle; null (with the kit's error)
/// when it names none.
NetPlayer* FindNetPlayer(uint32_t handle);
NetInstance* FindNetInstance(uint32_t handle);
NetPlayerInfo* FindNetPlayerInfo(uint32_t handle);
/// The replicated player of a handle; null without an error when it names none.
NetPlayer* ResolveNetPlayer(uint32_t handle);
/// The game instance bound to the replicated instance of a handle; null without an error
/// when there is none.
Instance* InstanceOfHandle(uint32_t handle);
/// The replicated player the instance's network handle names; null without one (no error).
NetPlayer* NetPlayerOf(const Instance* instance);
/// The instance's replicated handle; 0 for none.
uint32_t NetHandleOf(const Instance* instance);
/// The replicated player paired with a player-info (the same object id); null for none.
NetPlayer* NetPlayerOfInfo(const NetPlayerInfo& info);
/// The player-info paired with a replicated player; null for none.
NetPlayerInfo* PlayerInfoOf(const NetPlayer& player);

}  // namespace zyn
