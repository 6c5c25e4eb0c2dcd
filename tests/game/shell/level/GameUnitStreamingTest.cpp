// The game's side of streaming: a unit leaving takes its own instances with it and no
// other, the crossing parts the game installs find its local player and lead a portal
// through the link relocation gave it, and a unit a player stands in is kept.

#include "game/shell/level/GameUnitStreaming.h"

#include <gtest/gtest.h>

#include "engine/core/statics/Service.h"
#include "engine/instance/InstanceArray.h"
#include "engine/instance/componentcore/InstanceComponents.h"
#include "engine/instance/streaming/StreamUnit.h"
#include "engine/instance/units/UnitPortal.h"
#include "engine/world/streaming/StreamCrossingParts.h"
#include "engine/world/streaming/UnitStreamingHooks.h"
#include "engine/world/streaming/UnitUnloadHooks.h"
#include "game/player/Player.h"
#include "game/player/records/PlayerList.h"
#include "tests/support/InstanceFixtures.h"

namespace zyn {
namespace {

constexpr uint16_t kHarbour = 10;
constexpr uint16_t kNorthQuay = 11;

class GameUnitStreamingTest : public testing::Test {
 protected:
  // Runs before the members are destroyed, so the list lets go of its players while the instances
  // they point to still exist in world_.
  ~GameUnitStreamingTest() override { GetPlayerList().Clear(); }

  // An instance belongs to a unit through the currentUnitId of its stream component, which is what
  // the unload and the player check go by.
  Instance& AddIn(uint32_t id, uint16_t unitId) {
    Instance& instance = world_.Add(id);
    CreateStreamComponent(instance)->currentUnitId = unitId;
    return instance;
  }

  ::test::InstanceWorld world_;
  // Each of these three starts from the service now in its slot, so that what a test installs
  // there does not stay behind for the next one.
  ScopedService<StreamCrossingParts> keepCrossing_{StreamCrossingPartsSlot(), StreamCrossingPartsSlot().Get()};
  ScopedService<UnitUnloadHooks> keepUnload_{UnitUnloadHooksSlot(), UnitUnloadHooksSlot().Get()};
  ScopedService<UnitStreamingHooks> keepStreaming_{UnitStreamingHooksSlot(), UnitStreamingHooksSlot().Get()};
};

TEST_F(GameUnitStreamingTest, ALeavingUnitTakesItsOwnInstancesAndNoOther) {
  for (uint32_t id = 1; id <= 5; ++id) AddIn(id, kHarbour);
  AddIn(6, kNorthQuay);
  world_.Add(7);  // no stream component: in no unit
  StreamUnit harbour;
  harbour.unitId = kHarbour;
  // The return value is the number of instances removed. The five sit next to each other, so a
  // walk that skipped a neighbour after a removal would return less than 5; 7 - 5 leaves the 2
  // counted below.
  EXPECT_EQ(UnloadUnitInstances(harbour, false), 5u);
  for (uint32_t id = 1; id <= 5; ++id) EXPECT_EQ(FindInstanceByIntroID(id), nullptr) << id;
  EXPECT_NE(FindInstanceByIntroID(6), nullptr);
  EXPECT_NE(FindInstanceByIntroID(7), nullptr);
  EXPECT_EQ(GetInstanceCount(), 2u);
  EXPECT_EQ(UnloadUnitInstances(harbour, false), 0u) << "nothing is left of it";
}

TEST_F(GameUnitStreamingTest, TheInstalledPartsFindTheLocalPlayerAndLeadThroughTheLink) {
  InstallGameUnitStreaming();
  StreamCrossingParts& parts = StreamCrossingPartsSlot().Get();
  EXPECT_EQ(parts.FirstLocalPlayer(), nullptr);
  Instance& remote = AddIn(1, kHarbour);
  Instance& local = AddIn(2, kHarbour);
  // The remote player is first in the list, so the search has to pass over it by its controlKind.
  // The second player keeps the default kind, which counts as local.
  GetPlayerList().Append(new Player(&remote))->controlKind = Player::kControlRemote;
  GetPlayerList().Append(new Player(&local));
  EXPECT_EQ(parts.FirstLocalPlayer(), &local);
  // Removal goes by the instance, not the Player. Only the remote player is left, so the search
  // gives null.
  GetPlayerList().Remove(&local);
  EXPECT_EQ(parts.FirstLocalPlayer(), nullptr);

  UnitStreamingHooks& hooks = UnitStreamingHooksSlot().Get();
  StreamUnit northQuay;
  northQuay.unitId = kNorthQuay;
  // The remaining player stands in the harbour, so the quay is not a player unit until one is
  // added with its id.
  EXPECT_FALSE(hooks.IsPlayerUnit(northQuay));
  GetPlayerList().Append(new Player(&AddIn(3, kNorthQuay)));
  EXPECT_TRUE(hooks.IsPlayerUnit(northQuay)) << "a player stands in it: the streaming pass keeps it";

  UnitPortal portal{};
  portal.linkIndex = -1;
  EXPECT_EQ(parts.PortalTarget(portal), -1) << "no link: it leads nowhere";
  // A link index other than -1 is returned unchanged as the portal's target.
  portal.linkIndex = 1;
  portal.flags = 0x10;
  EXPECT_EQ(parts.PortalTarget(portal), 1);
  // The mask picks out the load bits, and a portal flag of 0x10 has to come out there as
  // kPortalNoForcedLoad.
  EXPECT_EQ(parts.PortalFlags(portal) & StreamCrossingParts::kPortalLoadMask, StreamCrossingParts::kPortalNoForcedLoad);
}

}  // namespace
}  // namespace zyn
