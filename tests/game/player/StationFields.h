#pragma once
// A replicated player-info of one station for player tests: its station id and slot, no user,
// no names; its match fields are the test's to set.
//
//   test::StationFields station(5, 1);
//   record->netInfo = &station;
//   station.flags = 1u << 8;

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
  bool HasFlag(uint32_t bit) const override { return bit < 32 && (flags & (1u << bit)) != 0; }
  void SetFlag(uint32_t bit, bool on) override {
    ++flagRequests;
    if (bit < 32) flags = on ? flags | (1u << bit) : flags & ~(1u << bit);
  }
  bool SpawnedOnFriend() const override { return spawnedOnFriend; }
  bool IsFinisherVictim() const override { return finisherVictim; }
  zyn::InstanceHandle GetFinisherTarget() const override { return finisherTarget; }
  zyn::InstanceHandle GetRevivePartner() const override { return revivePartner; }
  bool GetInteraction(zyn::InstanceHandle* instance, int32_t* kind) const override {
    *instance = interaction;
    *kind = interactionKind;
    return interacting;
  }

  uint32_t flags = 0;
  uint32_t flagRequests = 0;
  bool spawnedOnFriend = false;
  bool finisherVictim = false;
  zyn::InstanceHandle finisherTarget{0, 0};
  zyn::InstanceHandle revivePartner{0, 0};
  bool interacting = false;
  zyn::InstanceHandle interaction{0, 0};
  int32_t interactionKind = 0;

 private:
  uint32_t id_;
  uint8_t slot_;
};

}  // namespace test
