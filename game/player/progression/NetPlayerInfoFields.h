#pragma once
// What binding a participant record to its replicated player-info object reads of that
// object; the network layer's replicated player-info implements it.
//
//   info->BindNetPlayerInfo(&net);     // copies slot, type, station, user id and names

#include <cstdint>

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
};

}  // namespace zyn
