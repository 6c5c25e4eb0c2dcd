#pragma once
// A recording fake of the player's interaction services, shared by the forced-interaction and
// interaction-exit tests: a scripted network player, and every call logged in order as text
// (with the requests, entry leaves and slot notifications kept as numbers as well).
//
//   test_interaction::FakeInteractionServices services;
//   zyn::ScopedService<zyn::PlayerInteractionServices> use(zyn::PlayerInteractionServicesSlot(), services);
//   services.IdleMaster();   // her network player: the master copy with nothing pending

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "engine/instance/Instance.h"
#include "game/player/services/PlayerInteractionServices.h"

namespace test_interaction {

class FakeInteractionServices final : public zyn::PlayerInteractionServices {
 public:
  struct Slot {
    uint32_t owner;
    int32_t key, index, notification;
  };
  using Pair = std::pair<uint32_t, uint32_t>;  ///< {object id, interaction id or entry index}

  bool NetObject(zyn::Instance&, zyn::PlayerNetObjectState* out) override {
    if (hasNet) *out = net;
    return hasNet;
  }
  void SendInteractionRequest(zyn::Instance&, zyn::Instance& object, uint16_t id) override {
    requests.push_back({object.uniqueId, id});
    calls.push_back("request " + std::to_string(object.uniqueId) + " id " + std::to_string(id));
  }
  void ClearReplicatedInteraction(zyn::Instance&) override {
    ++cleared;
    calls.push_back("clear index");
  }
  void ReleaseNetObject(zyn::Instance&) override {
    ++released;
    calls.push_back("release");
  }
  void TellEntryLeft(zyn::Instance& object, uint16_t index, zyn::Instance&) override {
    left.push_back({object.uniqueId, index});
    calls.push_back("left " + std::to_string(object.uniqueId) + " entry " + std::to_string(index));
  }
  bool NotifySlot(zyn::Instance& owner, int32_t key, int32_t index, int32_t notification) override {
    slots.push_back({owner.uniqueId, key, index, notification});
    calls.push_back("slot " + std::to_string(owner.uniqueId));
    return true;
  }
  bool HasNetInventory(zyn::Instance&) override { return netInventory; }
  void AddToNetInventory(zyn::Instance&, zyn::Instance& item) override {
    calls.push_back("net add " + std::to_string(item.uniqueId));
  }
  void NotifyInteractionListeners(zyn::Instance&, zyn::Instance& object, const zyn::InteractProfile* entry) override {
    calls.push_back("listeners " + std::to_string(object.uniqueId) + (entry != nullptr ? " entry" : " no entry"));
  }
  void ResetWeaponState(zyn::WeaponComponent&) override { calls.push_back("weapon idle"); }
  uint8_t NoPickUpByte(const zyn::InteractProfile&) override { return noPickUp; }
  bool ReplicatedInteraction(zyn::Instance&, zyn::Instance** object, uint16_t* index) override {
    if (replicaObject == nullptr) return false;
    *object = replicaObject;
    *index = replicaIndex;
    return true;
  }
  void NotifyObjectFamily(zyn::Instance&, uint32_t familyWord) override {
    calls.push_back("family " + std::to_string(familyWord));
  }
  zyn::Instance* replicaObject = nullptr;  ///< the network player's interaction object, or none
  uint16_t replicaIndex = 0;

  /// Her network player holds the master copy here with nothing pending (or, false, none).
  void IdleMaster(bool idle = true) {
    hasNet = idle;
    net = {false, idle, false};
  }
  /// Forgets the calls made so far.
  void Clear() {
    calls.clear();
    requests.clear();
    left.clear();
    slots.clear();
    cleared = released = 0;
  }

  bool hasNet = false;
  zyn::PlayerNetObjectState net;
  bool netInventory = false;
  uint8_t noPickUp = 0;
  std::vector<std::string> calls;
  std::vector<Pair> requests, left;
  std::vector<Slot> slots;
  int cleared = 0, released = 0;
};

}  // namespace test_interaction
