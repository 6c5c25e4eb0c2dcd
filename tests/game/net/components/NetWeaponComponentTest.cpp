// The weapon's replicated twin over a real weapon: created on the host with the weapon's
// loadout and ammunition key, linked to its weapon on a duplica's first pre-update with the
// master's heat, heat set on a duplica kept local, and received hit lists of different lengths
// read to the shortest.

#include <gtest/gtest.h>

#include <cstdint>

#include "game/components/weapons/WeaponComponent.h"
#include "game/net/components/NetWeaponComponent.h"
#include "game/net/components/NetWeaponNetwork.h"
#include "game/net/instances/NetInstance.h"
#include "tests/game/components/weapons/WeaponFixtures.h"
#include "tests/game/net/GeneratedClassWorld.h"

namespace net_weapon_twin {

constexpr uint32_t kObjectRootId = 39;
constexpr uint32_t kNetInstanceFileId = 44;
constexpr uint32_t kWeaponId = 63;

class NetWeaponTwinTest : public weapon_test::WeaponWorld, public test::GeneratedClassWorld {
 protected:
  using test::GeneratedClassWorld::world;
  NetWeaponTwinTest() {
    InitFileAt(Corvane::GetNetObject_DDLDeclarations(), kObjectRootId);
    InitFileAt(Corvane::GetNetInstance_DDLDeclarations(), kNetInstanceFileId);
    InitFileAt(Corvane::GetNetComponent_DDLDeclarations(), kWeaponId - 5);
  }
  /// A bow whose instance has a replicated instance of the local station.
  zyn::WeaponComponent& BoundBow(uint32_t uniqueId) {
    zyn::WeaponComponent& bow = MakeWeapon(uniqueId, weapon_test::Bow());
    auto* twin = Master<zyn::NetInstance>(Corvane::_DO_NetInstance::StaticClassId(), uniqueId);
    twin->SetGameInstance(bow.instance);
    bow.instance->netHandle = twin->GetHandle().GetValue();
    return bow;
  }
  zyn::NetWeaponNetwork network;
};

TEST_F(NetWeaponTwinTest, TheHostsTwinCarriesTheWeaponsLoadoutAndAmmunitionKey) {
  zyn::WeaponComponent& bow = BoundBow(10);
  const uint32_t handle = network.CreateNetWeapon(bow.instance->netHandle, 1, 0x51);
  zyn::NetWeaponComponent* twin = zyn::NetWeaponNetwork::Resolve(handle);
  ASSERT_NE(twin, nullptr);
  EXPECT_TRUE(network.IsMaster(handle));
  EXPECT_EQ(twin->m_SelectedAmmo.m_Loadout, 1u);
  EXPECT_EQ(twin->m_SelectedAmmo.m_Type, 0x51u);
  EXPECT_EQ(twin->FindWeapon(), &bow);
  // The master's heat goes into its dataset.
  network.SetHeatLevel(handle, 0.75f);
  EXPECT_EQ(twin->m_dsHeatLevel.m_level, 0.75f);
  EXPECT_EQ(zyn::NetWeaponNetwork::Resolve(0x1234), nullptr);
  EXPECT_FALSE(network.IsMaster(0x1234));
}

TEST_F(NetWeaponTwinTest, ADuplicaLinksItsWeaponOnceWithTheMastersHeatAndKeepsLocalHeatLocal) {
  zyn::WeaponComponent& bow = BoundBow(10);
  auto* twin = Duplica<zyn::NetWeaponComponent>(kWeaponId, 8);
  twin->m_ComponentOwner.m_Handle = Corvane::DOHandle(bow.instance->netHandle);
  twin->OnSetUp();
  twin->m_dsHeatLevel.m_level = 0.5f;
  EXPECT_FALSE(twin->IsBound());
  twin->PreUpdate();
  EXPECT_TRUE(twin->IsBound());
  EXPECT_EQ(bow.netHandle, twin->GetHandle().GetValue());
  EXPECT_EQ(bow.heat, 0.5f);
  // Later frames do not take the dataset's heat again; a duplica's own heat stays its own.
  bow.heat = 0.9f;
  twin->SetHeatLevel(0.1f);
  twin->PreUpdate();
  EXPECT_EQ(bow.heat, 0.9f);
  EXPECT_EQ(twin->m_dsHeatLevel.m_level, 0.5f);
  Corvane::DOClass::FromClassID(kWeaponId)->DeleteObject(twin);
}

TEST_F(NetWeaponTwinTest, HitListsOfDifferentLengthsAreReadToTheShortest) {
  zyn::WeaponComponent& bow = BoundBow(10);
  const uint32_t handle = network.CreateNetWeapon(bow.instance->netHandle, 0, 0);
  zyn::NetWeaponComponent* twin = zyn::NetWeaponNetwork::Resolve(handle);
  ASSERT_NE(twin, nullptr);
  Corvane::MemberVector<int32_t> handles;
  Corvane::MemberVector<int8_t> groups;
  Corvane::MemberVector<int8_t> subGroups;
  Corvane::MemberVector<Corvane::DDLClassMetaType<zyn::NetVector3>> points;
  Corvane::MemberVector<int8_t> flags;
  for (int i = 0; i < 5; ++i) handles.PushBack(static_cast<int32_t>(bow.instance->netHandle));
  groups.PushBack(1);  // one entry only: the other four hits are not read past it
  subGroups.PushBack(2);
  subGroups.PushBack(3);
  points.PushBack({});
  flags.PushBack(1);
  flags.PushBack(1);
  twin->RMC_FireWithHit(handles, groups, subGroups, points, flags);  // no read past any list
  // Every list empty: the shot goes straight ahead of an owner without a pose, at the origin.
  twin->RMC_FireWithHit({}, {}, {}, {}, {});
}

}  // namespace net_weapon_twin
