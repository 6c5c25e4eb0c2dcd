#pragma once
// A small world for the interaction and loot tests: instances placed by position, the interact,
// loot and instinct arrays empty, the interact tables made, fakes of the player's interaction
// state, the game clock, the network and the interact services (scripts that deny on demand,
// the held-items registry, awards and region rewards), and a recorder of named events.
//
//   InteractWorld world;                                   // a test fixture
//   zyn::Instance& hero = world.Player(1, {0, 0, 0});
//   zyn::InteractComponent& door = world.Object(10, {100, 0, 0}, world.Block(contents));

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/events/EventListener.h"
#include "engine/core/events/EventMessages.h"
#include "engine/core/events/EventSystem.h"
#include "engine/core/statics/Service.h"
#include "engine/instance/Instance.h"
#include "game/components/SurvivalInstinctComponent.h"
#include "game/components/interact/InteractComponent.h"
#include "game/components/interact/InteractProfileRegistry.h"
#include "game/components/interact/InteractServices.h"
#include "game/components/interact/LootComponent.h"
#include "game/components/interact/PlayerInteractState.h"
#include "game/components/neighbours/NetComponentNeighbour.h"
#include "game/components/neighbours/NetworkNeighbour.h"
#include "game/components/neighbours/PlayerNeighbour.h"
#include "game/components/neighbours/ShellNeighbour.h"
#include "tests/support/InstanceFixtures.h"
#include "tests/support/InteractPlayers.h"
#include "tests/support/PlacedLayout.h"
#include "tools/packer/objects/items/InteractBlockWriter.h"
#include "tools/packer/objects/items/LootBlockWriter.h"
#include "tests/support/SettableShell.h"

namespace interact_test {

using zyn::Instance;

using FakePlayers = ::test::InteractPlayers;

/// Offline unless a session is set; this station hosts when asked.
class FakeNetwork final : public zyn::NetworkNeighbour {
 public:
  bool inSession = false;
  bool host = false;
  uint32_t queued = 0;
  bool InSession() override { return inSession; }
  bool IsOwnedHere(const Instance&) override { return true; }
  bool IsHost() override { return host; }
  void QueueInstanceCallback(Instance&, zyn::ISavableComponent&) override { ++queued; }
};

/// Replicated objects created with the ids given out in turn (0x100, 0x101 ...; `nextId` may
/// be set); requests, reports and synchronisations are kept.
class FakeNetComponents final : public zyn::NetComponentNeighbour {
 public:
  uint32_t nextId = 0x100;
  std::vector<std::string> created;  ///< "interact:<owner handle>" and the like
  std::vector<uint32_t> errors;
  std::vector<std::pair<zyn::ConsumableRequest, float>> requests;
  std::vector<std::pair<float, bool>> reports;
  std::vector<std::pair<const Instance*, float>> synced;
  zyn::NetConsumableValues consumable{};
  uint32_t CreateNetInteract(uint32_t owner, const zyn::InteractBlock&) override { return Made("interact", owner); }
  uint32_t CreateNetLoot(uint32_t owner) override { return Made("loot", owner); }
  uint32_t CreateNetPortable(uint32_t owner) override { return Made("portable", owner); }
  uint32_t CreateNetConsumable(uint32_t owner, const zyn::NetConsumableValues& values) override {
    consumable = values;
    return Made("consumable", owner);
  }
  std::vector<std::pair<int16_t, bool>> profileRequests, profileRelays;  ///< {index, enable}
  uint32_t lootRequests = 0;
  std::vector<std::string> grants;  ///< "reward:<n>" and "salvage:<n>"
  void SignalErrorCode(uint32_t code) override { errors.push_back(code); }
  void RequestProfileEnabled(Instance&, int16_t index, bool enable) override {
    profileRequests.push_back({index, enable});
  }
  void RelayProfileEnabled(Instance&, int16_t index, bool enable) override { profileRelays.push_back({index, enable}); }
  void RelayProfileList(Instance&, int16_t, Instance*) override {}
  bool InteractProfileIsFull(const Instance&, int16_t) override { return false; }
  void RequestLoot(zyn::LootComponent&, Instance&) override { ++lootRequests; }
  void UpdateNetLootList(zyn::LootComponent&) override {}
  void GrantNetworkReward(Instance&, uint32_t reward) override { grants.push_back("reward:" + std::to_string(reward)); }
  void AddNetSalvage(Instance&, int32_t count) override { grants.push_back("salvage:" + std::to_string(count)); }
  void RequestConsumable(uint32_t, zyn::ConsumableRequest request, float value) override {
    requests.push_back({request, value});
  }
  void ReportConsumableRate(Instance&, float rate, bool first) override { reports.push_back({rate, first}); }
  void SyncInstance(Instance& instance, float frameTime) override { synced.push_back({&instance, frameTime}); }
  /// References resolve through this table; any other is missing.
  std::map<uint32_t, std::pair<zyn::NetObjectLookup, Instance*>> references;
  zyn::NetObjectLookup ResolveInstance(uint32_t reference, Instance** instance) override {
    auto found = references.find(reference);
    if (found == references.end()) return zyn::NetObjectLookup::kMissing;
    *instance = found->second.second;
    return found->second.first;
  }

 private:
  uint32_t Made(const char* what, uint32_t owner) {
    created.push_back(std::string(what) + ":" + std::to_string(owner));
    return nextId++;
  }
};

/// Script calls recorded as "event:object:profile"; objects listed in `denying` deny while their
/// check runs. Instances listed in `scripted` have a script object.
class FakeServices final : public zyn::InteractServices {
 public:
  std::set<const Instance*> scripted;
  std::set<const Instance*> denying;
  std::vector<std::string> calls;
  std::set<const Instance*> held;
  std::vector<std::string> awards;
  int32_t regionReward = 0;
  uint32_t regionItem = zyn::kLootNoneKey;
  std::vector<std::pair<int32_t, int32_t>> regionTakes;  ///< {kind, count} of takes not test-only
  std::vector<std::pair<int32_t, bool>> parts;
  std::map<std::pair<int32_t, int32_t>, bool> groups;

  bool HasScript(const Instance& instance) override { return scripted.count(&instance) != 0; }
  void CallScript(Instance& owner, zyn::InteractScriptEvent event, Instance&, const char* profile) override {
    calls.push_back(std::to_string(static_cast<int>(event)) + ":" + std::to_string(owner.uniqueId) + ":" + profile);
    if (denying.count(&owner) == 0) return;
    if (event == zyn::InteractScriptEvent::kInteractCheck) zyn::InteractComponentManager::Registry()->Deny();
    if (event == zyn::InteractScriptEvent::kAdvertiseQuery) zyn::InteractComponentManager::AdvertiseTable()->Deny();
  }
  bool IsInGroup(int32_t group, int32_t type) override { return groups.count({group, type}) != 0; }
  bool InHeldItemRegistry(const Instance& instance) override { return held.count(&instance) != 0; }
  void AddToHeldItemRegistry(Instance& instance) override { held.insert(&instance); }
  void RemoveFromHeldItemRegistry(Instance& instance) override { held.erase(&instance); }
  void AwardExperience(Instance&, int32_t points, const char* label) override {
    awards.push_back(std::string(label) + ":" + std::to_string(points));
  }
  int32_t TakeRegionReward(Instance&, int32_t kind, int32_t count, bool testOnly) override {
    if (!testOnly) regionTakes.push_back({kind, count});
    return regionReward;
  }
  uint32_t TakeRegionItem(Instance&, bool) override { return regionItem; }
  int32_t EmbeddedArrows(const Instance&) override { return -1; }
  void SetModelPartVisible(Instance&, int32_t part, bool visible) override { parts.push_back({part, visible}); }
  void ShowSalvagePickup(Instance&, uint32_t, int32_t) override {}
};

/// The named events heard on one instance, with the profile name of their payload.
class HeardEvents final : public zyn::EventListener {
 public:
  HeardEvents(const char* name, const Instance& on)
      : zyn::EventListener(name, &on, &Heard, 0, 0, kRegistered | kImmediate) {}
  std::vector<std::string> profiles;

 private:
  static void Heard(zyn::EventListener* listener, zyn::EventId, zyn::Msg* msg) {
    struct Payload {
      Instance* player;
      const char* profile;
    } payload{};
    // Some events carry none; a transition's record reads as no profile.
    if (msg->GetPayload() != nullptr) std::memcpy(&payload, msg->GetPayload(), sizeof payload);
    static_cast<HeardEvents*>(listener)->profiles.push_back(payload.profile != nullptr ? payload.profile : "");
  }
};

class InteractWorld : public testing::Test {
 protected:
  InteractWorld()
      : usePlayers_(zyn::PlayerNeighbourSlot(), players),
        useShell_(zyn::ShellNeighbourSlot(), shell),
        useNetwork_(zyn::NetworkNeighbourSlot(), network),
        useServices_(zyn::InteractServicesSlot(), services),
        useNetComponents_(zyn::NetComponentNeighbourSlot(), netComponents) {
    zyn::InitEventSystem();
    zyn::InteractComponentArray().Construct("InteractComponentArray");
    zyn::LootComponentArray().Construct("LootComponentArray");
    zyn::SurvivalInstinctComponentArray().Construct("SurvivalInstinctComponentArray");
    zyn::AsymmetricSurvivalInstinctComponentArray().Construct("AsymmetricSurvivalInstinctComponentArray");
    zyn::SeeThroughComponentArray().Construct("SeeThroughComponentArray");
    zyn::PingToolComponentArray().Construct("PingToolComponentArray");
    zyn::InteractComponentManager::Init();
  }
  ~InteractWorld() override {
    zyn::InteractComponentManager::Reset();
    zyn::InteractComponentArray().Reset();
    zyn::LootComponentArray().Reset();
    zyn::SurvivalInstinctComponentArray().Reset();
    zyn::AsymmetricSurvivalInstinctComponentArray().Reset();
    zyn::SeeThroughComponentArray().Reset();
    zyn::PingToolComponentArray().Reset();
  }

  /// A placed instance facing -y (its forward axis).
  Instance& Thing(uint32_t id, float x, float y, float z = 0.0f) {
    Instance& instance = world.Add(id);
    instance.position = {x, y, z, 1.0f};
    return instance;
  }
  /// A player character with an interaction state whose first slots are usable.
  Instance& Player(uint32_t id, float x, float y) {
    Instance& player = Thing(id, x, y);
    players.Add(player, false);
    return player;
  }
  /// The block placed low, as a loaded section leaves it.
  const zyn::InteractBlock* Block(const packer::InteractBlockContents& contents) {
    packer::ByteLayout layout;
    const uint32_t at = packer::AppendInteractBlock(layout, contents);
    placed_.push_back(std::make_unique<::test::PlacedLayout>(layout));
    return placed_.back()->As<const zyn::InteractBlock>(at);
  }
  const zyn::LootBlock* Loot(const packer::LootBlockContents& contents) {
    packer::ByteLayout layout;
    const uint32_t at = packer::AppendLootBlock(layout, contents);
    placed_.push_back(std::make_unique<::test::PlacedLayout>(layout));
    return placed_.back()->As<const zyn::LootBlock>(at);
  }
  /// An object with an interact component from the contents.
  zyn::InteractComponent& Object(uint32_t id, float x, float y, const packer::InteractBlockContents& contents) {
    Instance& object = Thing(id, x, y);
    zyn::InteractComponent* component = zyn::CreateInteractComponent(object, Block(contents));
    EXPECT_NE(component, nullptr);
    return *component;
  }
  /// A profile usable by key 0 within a sphere of the radius around its owner.
  static packer::InteractProfileContents Profile(const std::string& name, float radius = 200.0f) {
    packer::InteractProfileContents profile;
    profile.name = name;
    profile.volume = packer::SphereVolume(radius);
    profile.flags = 0;
    profile.keys = {0};
    return profile;
  }
  static zyn::InteractProfileRegistry& Registry() { return *zyn::InteractComponentManager::Registry(); }

  ::test::InstanceWorld world;
  FakePlayers players;
  ::test::SettableShell shell;
  FakeNetwork network;
  FakeServices services;
  FakeNetComponents netComponents;

 private:
  zyn::ScopedService<zyn::PlayerNeighbour> usePlayers_;
  zyn::ScopedService<zyn::ShellNeighbour> useShell_;
  zyn::ScopedService<zyn::NetworkNeighbour> useNetwork_;
  zyn::ScopedService<zyn::InteractServices> useServices_;
  zyn::ScopedService<zyn::NetComponentNeighbour> useNetComponents_;
  std::vector<std::unique_ptr<::test::PlacedLayout>> placed_;
};

}  // namespace interact_test
