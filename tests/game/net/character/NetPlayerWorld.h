#pragma once
// A world for the replicated player's dataset tests: the player's class at its id, a fake
// character body that records what a duplica hands it, a bound test instance, and the
// dataset indices the updates go out with.

#include <cstdint>
#include <map>
#include <set>
#include <utility>
#include <vector>

#include "engine/core/statics/Service.h"
#include "engine/instance/Instance.h"
#include "game/net/character/NetPlayer.h"
#include "game/net/character/NetPlayerBody.h"
#include "tests/game/net/NetInstanceWorld.h"
#include "tests/support/InstanceFixtures.h"

namespace test {

/// A character body that keeps the traits it holds and records every call.
class FakeNetPlayerBody final : public zyn::NetPlayerBody {
 public:
  bool IsPlayer(zyn::Instance&) override { return player; }
  bool TakeTransition(zyn::Instance&, uint32_t controller, uint16_t index) override {
    transitions.emplace_back(controller, index);
    return true;
  }
  bool ReadStateBool(zyn::Instance&, int16_t property, bool* out) override {
    const auto found = truths.find(property);
    if (found == truths.end()) return false;
    *out = found->second;
    return true;
  }
  bool IsKnownTrait(zyn::Instance&, uint16_t trait) override { return trait < kKnownTraits; }
  bool HasTrait(zyn::Instance&, uint16_t trait, bool persistent) override {
    return (persistent ? persistentTraits : transientTraits).count(trait) != 0;
  }
  void GainTrait(zyn::Instance&, uint16_t trait, bool persistent) override {
    (persistent ? persistentTraits : transientTraits).insert(trait);
    gained.push_back(trait);
  }
  void SetInputAction(zyn::Instance&, uint32_t action, float analog, const zyn::Vector3& direction, bool held) override {
    actions.push_back({action, analog, direction.x, held});
  }
  void SetCurrentUnit(zyn::Instance&, uint32_t unitId) override { units.push_back(unitId); }
  void SetCameraLeftShoulder(zyn::Instance&, bool left) override { leftShoulder.push_back(left); }

  struct Action {
    uint32_t id;
    float analog;
    float directionX;
    bool held;
  };
  static constexpr uint16_t kKnownTraits = 256;
  bool player = true;
  std::map<int16_t, bool> truths;
  std::vector<std::pair<uint32_t, uint16_t>> transitions;
  std::set<uint16_t> persistentTraits;
  std::set<uint16_t> transientTraits;
  std::vector<uint16_t> gained;
  std::vector<Action> actions;
  std::vector<uint32_t> units;
  std::vector<bool> leftShoulder;
};

class NetPlayerWorld : public NetInstanceWorld {
 public:
  static constexpr uint32_t kPlayerId = 34;
  // The player's file sees NetObject and NetInstance before its own class.
  static constexpr uint32_t kPlayerFileCounter = kPlayerId - 2;
  // Dataset indices of the player's own datasets.
  static constexpr uint32_t kAnimValues = 9;
  static constexpr uint32_t kCamera = 10;
  static constexpr uint32_t kRotatedAim = 11;
  static constexpr uint32_t kCombatStatus = 13;
  static constexpr uint32_t kCover = 14;
  static constexpr uint32_t kCoverTarget = 15;
  static constexpr uint32_t kCurrentUnit = 16;
  static constexpr uint32_t kInSight = 17;
  static constexpr uint32_t kInputActions = 19;
  static constexpr uint32_t kMarkupID = 22;
  static constexpr uint32_t kMarkupT = 23;
  static constexpr uint32_t kJumpTarget = 25;
  static constexpr uint32_t kPrimary = 27;
  static constexpr uint32_t kSecondary = 28;
  static constexpr uint32_t kTarget = 29;
  static constexpr uint32_t kPersistentTraits = 32;
  static constexpr uint32_t kTransientTraits = 33;

  NetPlayerWorld() { InitFileAt(Corvane::GetNetPlayer_DDLDeclarations(), kPlayerFileCounter); }

  /// A published, prepared master bound to the test character, with nothing sent yet.
  zyn::NetPlayer* LocalMaster(uint32_t objectId = 3) {
    auto* player = Master<zyn::NetPlayer>(kPlayerId, objectId);
    player->PrepareLocalMaster();
    player->SetGameInstance(&character);
    world.outbox.sent.clear();
    return player;
  }
  /// A stored duplica of station 2's player bound to the test character.
  zyn::NetPlayer* BoundDuplica(uint32_t objectId = 4) {
    auto* player = StoredDuplica<zyn::NetPlayer>(kPlayerId, objectId);
    player->SetGameInstance(&character);
    return player;
  }
  /// The indices of the player's own datasets (9 on) sent since the last call, in order.
  std::vector<uint32_t> SentIndices() {
    std::vector<uint32_t> indices;
    for (const objects_test::SentMessage& update : TakeUpdates())
      if ((update.extra & 0xFF) >= kAnimValues) indices.push_back(update.extra & 0xFF);
    return indices;
  }
  /// Runs a received update of the dataset on the duplica, as the kit applies one.
  template <class D>
  static void Receive(zyn::NetPlayer& player, D& dataset, uint8_t index) {
    Corvane::UpdateDataSetOperation update(&player, objects_test::StationHandle(2), false, index, nullptr);
    dataset.AfterOperation(update);
  }

  FakeNetPlayerBody body;
  zyn::ScopedService<zyn::NetPlayerBody> useBody{zyn::NetPlayerBodySlot(), body};
  InstanceWorld instances;
  zyn::Instance& character = instances.Add(600);
};

}  // namespace test
