#pragma once
// What the camera reads of the players: the view each plays on, its instance, its own
// controls, its lock-on target and the profile's look-invert options. The game installs
// its side over its player list; until it does there are no players.
//
//   zyn::CameraPlayers& players = zyn::CameraPlayersSlot().Get();
//   for (uint32_t i = 0; i < players.Count(); ++i)
//     if (players.Get(i).viewKey == key) ...

#include <cstdint>

#include "engine/core/events/EventManager.h"
#include "engine/core/statics/Service.h"

namespace zyn {

class Instance;
class PlayerControls;

/// One player as the camera sees it.
struct CameraPlayer {
  uint32_t viewKey = 0;                    ///< the view it plays on
  InstanceHandle instance = {0, 0};        ///< its character
  PlayerControls* controls = nullptr;      ///< its own input mapping, null when none
  bool lockedOn = false;                   ///< its lock-on flag
  InstanceHandle lockOnTarget = {0, 0};    ///< the lock-on target
};

class CameraPlayers {
 public:
  virtual ~CameraPlayers() = default;
  /// Players in the list.
  virtual uint32_t Count() = 0;
  /// The player at an index below Count().
  virtual CameraPlayer Get(uint32_t index) = 0;
  /// The profile's look-invert option for the active device (pitch, else yaw).
  virtual bool IsLookInverted(bool pitch) = 0;
  /// The flags of the instance's entry in the players' targeting registry; false when it has
  /// none.
  virtual bool FindTargetingEntry(InstanceHandle instance, uint32_t* flags) = 0;
  /// Refreshes every player's own controls for the frame (with the pads' mappings); players
  /// without controls of their own have nothing to refresh.
  virtual void UpdateControls() {}
};
ServiceSlot<CameraPlayers>& CameraPlayersSlot();

/// The player whose character is the instance, false when none.
bool FindCameraPlayer(InstanceHandle instance, CameraPlayer* out);
/// The controls held by the instance's player record; null when it is no player's.
PlayerControls* GetInstancePlayerControls(InstanceHandle instance);

/// Whether aim assist may take the instance: not without one, not when its object's flag
/// word has bit 1; an NPC-flagged instance (0x800) goes by its targeting entry (refused when
/// the entry's bit 0 is set, else by the corpse flag 0x4000 when it has no entry); any other
/// instance is refused only by the corpse flag.
bool IsAimAssistTargetable(const Instance* instance);

}  // namespace zyn
