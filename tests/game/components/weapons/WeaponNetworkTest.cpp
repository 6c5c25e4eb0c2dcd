// The weapon's replicated object: created only on the host, the heat and ammunition it
// mirrors, and the ammunition key that arrives through it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/components/neighbours/NetInventoryNeighbour.h"
#include "game/components/neighbours/NetWeaponNeighbour.h"
#include "game/components/neighbours/NetworkNeighbour.h"
#include "game/components/weapons/WeaponComponent.h"
#include "tests/game/components/weapons/WeaponFixtures.h"

namespace weapon_test {
namespace network_test {

using zyn::WeaponComponent;
using Log = std::vector<std::string>;

/// A session whose host role, mastery and published ids the test sets; records what the
/// weapon tells its replicated object.
class FakeNet final : public zyn::NetworkNeighbour, public zyn::NetWeaponNeighbour {
 public:
  bool InSession() override { return online; }
  bool IsOwnedHere(const Instance&) override { return true; }
  bool IsHost() override { return host; }
  // Only counts the request and never calls the component back, so a test that wants the object
  // created calls CreateNetObject itself.
  void QueueInstanceCallback(Instance&, zyn::ISavableComponent&) override { ++queued; }
  uint32_t CreateNetWeapon(uint32_t owner, int32_t loadout, int32_t key) override {
    // The request is logged before the id is returned, so an empty log proves that no creation was
    // asked for, whatever nextId holds.
    log.push_back("create " + std::to_string(owner) + " loadout " + std::to_string(loadout) + " key " +
                  std::to_string(key));
    return nextId;
  }
  // One answer for every handle: a test cannot make this station master of one object and not of
  // another through this flag.
  bool IsMaster(uint32_t) override { return master; }
  void SetHeatLevel(uint32_t handle, float heat) override {
    // The heat is cut to a whole number for the log, so a difference in the fraction does not show
    // here.
    log.push_back("heat " + std::to_string(handle) + " " + std::to_string(static_cast<int>(heat)));
  }
  void SendSelectLoadout(uint32_t handle, int32_t loadout) override {
    log.push_back("loadout " + std::to_string(handle) + " " + std::to_string(loadout));
  }
  void SetAmmoType(uint32_t handle, int32_t key) override {
    log.push_back("ammo " + std::to_string(handle) + " " + std::to_string(key));
  }
  void SignalErrorCode(uint32_t code) override { errors.push_back(code); }
  // Shots leave no trace in the log, so the exact log comparisons cover only creation, heat,
  // loadout and ammunition key.
  void FireAtPoint(uint32_t, const zyn::Vector3&) override {}
  void FireAtTarget(uint32_t, const zyn::Vector3&, uint32_t, uint32_t, float) override {}
  void FireWithHits(uint32_t, const zyn::NetFireRecord&) override {}

  bool online = true;
  bool host = true;
  bool master = true;
  uint32_t nextId = 0x00400007;
  int queued = 0;
  Log log;
  std::vector<uint32_t> errors;
};

class WeaponNet : public WeaponWorld {
 protected:
  // One object fills both slots below. It is declared first so that it is built before the two
  // members that refer to it and destroyed after them.
  FakeNet net;
  zyn::ScopedService<zyn::NetworkNeighbour> useNetwork{zyn::NetworkNeighbourSlot(), net};
  zyn::ScopedService<zyn::NetWeaponNeighbour> useNet{zyn::NetWeaponNeighbourSlot(), net};
};

TEST_F(WeaponNet, OnlyTheHostCreatesThePublishedObjectWithTheSelectedLoadoutAndKey) {
  WeaponComponent& bow = MakeWeapon(300, Bow());
  EXPECT_EQ(net.queued, 1) << "the host queues the weapon at its set-up";
  // The owner passed on is the instance's own handle: 0x77 appears as 119 in the log.
  bow.instance->netHandle = 0x77;
  bow.selectedLoadout = 1;
  bow.ammoKey = 2;
  bow.CreateNetObject();
  EXPECT_EQ(bow.netHandle, net.nextId);
  // Compares the whole log, so this also shows that set-up queued the weapon without creating
  // anything.
  EXPECT_EQ(net.log, (Log{"create 119 loadout 1 key 2"}));

  net.nextId = 0x00C00000;  // published without a serial part
  bow.CreateNetObject();
  // The handle from the first creation is replaced by 0 rather than kept, and the refused id is
  // reported once through SignalErrorCode.
  EXPECT_EQ(bow.netHandle, 0u);
  EXPECT_EQ(net.errors, (std::vector<uint32_t>{zyn::kNetErrorEmptyId}));

  net.host = false;
  net.log.clear();
  bow.CreateNetObject();
  EXPECT_TRUE(net.log.empty()) << "a client creates nothing";
}

TEST_F(WeaponNet, HeatIsMirroredOnlyOnlineByTheMaster) {
  WeaponComponent& gun = MakeWeapon(300, Bow());
  net.log.clear();
  // The fake is online and master by default, so the missing handle alone keeps this heat from
  // being sent.
  gun.SetHeat(40.0f);
  EXPECT_TRUE(net.log.empty()) << "no replicated object";
  gun.netHandle = 9;
  struct Case {
    bool online;
    bool master;
    bool mirrored;
  };
  // The two refused cases each drop one condition, showing that neither being online nor being
  // master is enough alone.
  for (const Case& c : {Case{true, true, true}, Case{true, false, false}, Case{false, true, false}}) {
    net.online = c.online;
    net.master = c.master;
    net.log.clear();
    gun.SetHeat(150.0f);
    // The heat of 150 arrives as 100: it is limited before it is mirrored.
    EXPECT_EQ(net.log, c.mirrored ? Log{"heat 9 100"} : Log{});
  }
}

TEST_F(WeaponNet, ANewInventoryKeyAndLoadoutAreToldToTheObject) {
  WeaponComponent& bow = MakeWeapon(300, Bow());
  Instance& hero = world.Add(1);
  bow.TakeIntoHand(&hero, zyn::kNoLoadout);
  bow.netHandle = 9;
  net.log.clear();
  bow.SelectAmmoKey(1, false);
  EXPECT_EQ(net.log, (Log{"ammo 9 1"}));
  bow.SelectAmmoKey(1, false);
  // The log is not cleared between the two calls, so a size of 1 means the second added nothing.
  EXPECT_EQ(net.log.size(), 1u) << "the same object again: nothing to tell";

  zyn::DefaultWeaponParts defaults;
  defaults.SendSelectLoadout(bow, 2);
  EXPECT_EQ(net.log.back(), "loadout 9 2");
}

TEST_F(WeaponNet, AReceivedKeyAppliesUnlessThisStationMastersTheHolder) {
  WeaponComponent& bow = MakeWeapon(300, Bow());
  bow.selectedLoadout = 1;  // fed by key 2 (object 102)
  bow.ammoObject = 101;
  bow.shownAmmo = {1, 55};
  bow.carryFlags |= zyn::kCarryShowLoadedAmmo;
  // The weapon has no holder yet, so the key is taken: object 101 moves to previousAmmoObject and
  // 102, from loadout 1's slot, replaces it.
  bow.ApplyNetAmmoKey(2);
  EXPECT_EQ(bow.ammoKey, 2);
  EXPECT_EQ(bow.ammoObject, 102u);
  EXPECT_EQ(bow.previousAmmoObject, 101u);
  EXPECT_EQ(bow.currentSlot, &bow.data->loadouts[1].ammoSlots[0]);
  EXPECT_NE(bow.shownFlags & zyn::kShownAmmoRefresh, 0) << "the shown arrow is refreshed";

  bow.ApplyNetAmmoKey(7);
  EXPECT_EQ(bow.ammoKey, 2) << "a key without a slot changes only the previous object";
  // Even with the key refused, the object in use, 102, is copied over the earlier 101.
  EXPECT_EQ(bow.previousAmmoObject, 102u);

  Instance& hero = world.Add(1);
  bow.SetHolder(&hero);  // offline-made, so this station masters it
  // Loadout 0 has a slot for key 1, as the last call shows, so the refusal that follows comes from
  // the holder and not from a missing slot.
  bow.selectedLoadout = 0;
  bow.ApplyNetAmmoKey(1);
  EXPECT_EQ(bow.ammoKey, 2) << "the local choice wins";
  // Key, loadout and net.master stay as they were, so the holder's new handle alone turns the
  // refusal into acceptance.
  hero.netHandle = 0x31;  // a replica: its object does not resolve here
  bow.ApplyNetAmmoKey(1);
  EXPECT_EQ(bow.ammoKey, 1);
}

}  // namespace network_test
}  // namespace weapon_test
