#pragma once
// The advertisement controller 1 plays (entry 277): the player and the advertising object
// take the entry's goal on their "animgoaladvertise" channel, her "player_advertise_enabled"
// reads 1, the object's advertise script method is called and "OnAdvertiseStart" is raised on
// it; the end puts both goals back to "Default", the variable to 0, calls the end method and
// raises "OnAdvertiseEnd". Each frame the best entry of her advertise list is followed, ending
// the old advertisement before starting the new one. An object that has died gets no end.
//
//   {277, &zyn::Advertise_Run_Enter, nullptr, &zyn::Advertise_Run_Exit, &zyn::Advertise_Run_Update}

#include <cstdint>

namespace zyn {

class Instance;
class StateControl;
struct AdvertiseEntry;

namespace Advertise {

/// The events raised on the advertising object.
inline constexpr const char* kStartEvent = "OnAdvertiseStart";
inline constexpr const char* kEndEvent = "OnAdvertiseEnd";

/// The payload of both events: the player and the entry's name (runtime only: real pointers).
struct EventPayload {
  Instance* player;
  const char* entryName;
};

/// Starts the object's advertisement of the entry to the player.
void Start(Instance& object, const AdvertiseEntry& entry, Instance& player);
/// Ends it.
void End(Instance& object, const AdvertiseEntry& entry, Instance& player);

}  // namespace Advertise

/// Entry 277 (controller 1): Enter starts the advertisement condition 518 chose, Update
/// follows the best entry of her advertise list, Exit ends it and clears the slot.
void Advertise_Run_Enter(StateControl* ctx);
void Advertise_Run_Update(StateControl* ctx);
void Advertise_Run_Exit(StateControl* ctx);

}  // namespace zyn
