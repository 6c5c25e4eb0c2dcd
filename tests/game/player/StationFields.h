#pragma once
// A replicated player-info of one station for player tests: its station id and slot, no user,
// no names.
//
//   test::StationFields station(5, 1);
//   record->netInfo = &station;

#include <cstdint>

#include "game/player/progression/NetPlayerInfoFields.h"

namespace test {

class StationFields final : public zyn::NetPlayerInfoFields {
 public:
  explicit StationFields(uint32_t id, uint8_t slot = 0) : id_(id), slot_(slot) {}
  uint32_t StationId() const override { return id_; }
  uint8_t Slot() const override { return slot_; }
  uint8_t TypeByte() const override { return 0; }
  uint64_t UserId() const override { return 0; }
  const char16_t* Name() const override { return nullptr; }
  const char16_t* SecondName() const override { return nullptr; }

 private:
  uint32_t id_;
  uint8_t slot_;
};

}  // namespace test
