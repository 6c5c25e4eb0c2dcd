#pragma once
// What binding a participant record to its replicated player-info object reads of that
// object, and what level logic reads and asks of it in a match (its flag bits, her spawn on a
// friend, her finisher and revive partners, her interaction); the network layer's replicated
// player-info implements it.
//
//   info->BindNetPlayerInfo(&net);     // copies slot, type, station, user id and names
//   if (net.HasFlag(8)) ...            // the match's VIP

#include <cstdint>

#include "engine/core/events/EventManager.h"  // InstanceHandle

namespace zyn {

class NetPlayerInfoFields {
 public:
  virtual ~NetPlayerInfoFields() = default;
  /// The object id of the station that owns the participant.
  virtual uint32_t StationId() const = 0;
  virtual uint8_t Slot() const = 0;
  virtual uint8_t TypeByte() const = 0;
  virtual uint64_t UserId() const = 0;
  /// The display name and the second name, zero-terminated; null when unset.
  virtual const char16_t* Name() const = 0;
  virtual const char16_t* SecondName() const = 0;

  /// Whether bit `bit` of the player-info's flag word is set.
  virtual bool HasFlag(uint32_t bit) const = 0;
  /// Asks for bit `bit` of the flag word to be set or cleared; the change reaches every
  /// station through the info's owner.
  virtual void SetFlag(uint32_t bit, bool on) = 0;
  /// Whether she spawned on a friend.
  virtual bool SpawnedOnFriend() const = 0;
  /// Whether she is the victim of a running finisher.
  virtual bool IsFinisherVictim() const = 0;
  /// The instance her finisher is aimed at; {0, 0}: none.
  virtual InstanceHandle GetFinisherTarget() const = 0;
  /// The player instance reviving her or revived by her; {0, 0}: none.
  virtual InstanceHandle GetRevivePartner() const = 0;
  /// Whether she interacts now; when she does, with which instance and the interaction's kind.
  virtual bool GetInteraction(InstanceHandle* instance, int32_t* kind) const = 0;

  // What match scripts read of her; an info that keeps none of it answers 0 and false.
  /// Whether the station running here owns the info.
  virtual bool IsOwnedByLocalStation() const { return false; }
  /// Her state in the session (12 and 13: she is leaving).
  virtual int32_t SessionState() const { return 0; }
  /// The value game rules rank players by, and the rules' two counters of her.
  virtual uint32_t RankingValue() const { return 0; }
  virtual uint16_t Counter(uint32_t /*which*/) const { return 0; }
  /// Her team number.
  virtual int8_t Team() const { return 0; }
};

}  // namespace zyn
