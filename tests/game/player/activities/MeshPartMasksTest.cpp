// The mesh part masks of entries 326 and 327 on her mesh's hidden groups: what a state shows
// and hides as her object data gives them, what leaving restores, the reduced mesh's parts
// and the second low word.

#include <gtest/gtest.h>

#include "engine/instance/componentcore/MeshComponent.h"
#include "game/player/activities/MeshPartMasks.h"
#include "game/player/records/PlayerRecord.h"
#include "tests/game/player/activities/ActivityRig.h"

namespace mesh_part_masks_test {

using test_activities::ActivityRig;
using test_activities::Bits;
using test_activities::BoundHandler;
using test_activities::Role;
namespace field = zyn::PlayerRecordField;

constexpr int32_t kShown = 0b0011, kHidden = 0b1100;

// Her object data's masks (shows parts 1 and 2, hides 3 and 4) and reduced-mesh parts, and an
// empty mesh table for the test's lifetime, her mesh in it.
struct MeshRig {
  explicit MeshRig(int32_t reducedFirst = 0, int32_t reducedSecond = 0)
      : rig({{field::kMeshShowParts, Bits(kShown)},
             {field::kMeshHideParts, Bits(kHidden)},
             {field::kReducedMeshParts, Bits(reducedFirst)},
             {field::kReducedMeshParts + 4, Bits(reducedSecond)}}) {
    zyn::MeshComponentTable().Construct("MeshComponentArray");
    mesh = zyn::MeshComponent::Create(*rig.hero);
  }
  ~MeshRig() { zyn::MeshComponentTable().Construct("MeshComponentArray"); }
  MeshRig(const MeshRig&) = delete;
  MeshRig& operator=(const MeshRig&) = delete;
  ActivityRig rig;
  zyn::MeshComponent* mesh = nullptr;
};

TEST(MeshPartMasks, EntriesAreBoundInControllerZero) {
  EXPECT_EQ(BoundHandler(0, 326, Role::kEnter), &zyn::MeshParts_Enter326);
  EXPECT_EQ(BoundHandler(0, 326, Role::kUpdate), nullptr);
  EXPECT_EQ(BoundHandler(0, 327, Role::kEnter), &zyn::MeshParts_Show327);
  EXPECT_EQ(BoundHandler(0, 327, Role::kUpdate), &zyn::MeshParts_Show327);
  for (int32_t entry : {326, 327}) EXPECT_EQ(BoundHandler(0, entry, Role::kExit), &zyn::MeshParts_Exit) << entry;
}

// Entry 326 shows the show mask's parts and hides the hide mask's; leaving shows the hidden
// ones again and hides the shown ones. The other parts keep their state; the second low word
// is cleared each time.
TEST(MeshPartMasks, AStateShowsAndHidesItsPartsAndLeavingTurnsThemRound) {
  MeshRig m;
  m.mesh->hiddenGroupsLowA = 0b1000'0001;  // part 1 hidden, part 8 hidden
  m.mesh->hiddenGroupsLowB = 0xFF00;
  m.mesh->hiddenGroupsHigh = 0x5;
  zyn::MeshParts_Enter326(m.rig.sc);
  EXPECT_EQ(m.mesh->hiddenGroupsLowA, 0b1000'1100u);
  EXPECT_EQ(m.mesh->hiddenGroupsLowB, 0u);
  EXPECT_EQ(m.mesh->hiddenGroupsHigh, 0x5u) << "groups 33-64 are not the state's";
  m.mesh->hiddenGroupsLowB = 0xFF00;
  zyn::MeshParts_Exit(m.rig.sc);
  EXPECT_EQ(m.mesh->hiddenGroupsLowA, 0b1000'0011u);
  EXPECT_EQ(m.mesh->hiddenGroupsLowB, 0u);
}

// Entry 327 shows the show mask and the reduced mesh's two parts, hiding nothing; a part
// number of 0 or past 32 names none.
TEST(MeshPartMasks, Entry327ShowsTheReducedMeshsPartsToo) {
  struct Case {
    int32_t first, second;
    uint32_t hidden;
  };
  const Case cases[] = {
      {5, 7, 0xFFFF'FFFFu & ~0b0101'0011u},
      {0, 32, 0x7FFF'FFFFu & ~0b0011u},
      {33, -1, 0xFFFF'FFFFu & ~0b0011u},
  };
  for (const Case& c : cases) {
    MeshRig m(c.first, c.second);
    m.mesh->hiddenGroupsLowA = 0xFFFF'FFFFu;
    zyn::MeshParts_Show327(m.rig.sc);
    EXPECT_EQ(m.mesh->hiddenGroupsLowA, c.hidden) << c.first << " " << c.second;
  }
}

// The masks entering took are the ones leaving turns round, even when the hidden groups were
// changed in between: the work area keeps them.
TEST(MeshPartMasks, LeavingUsesTheMasksEnteringTook) {
  MeshRig m;
  m.mesh->hiddenGroupsLowA = 0;
  zyn::MeshParts_Show327(m.rig.sc);
  EXPECT_EQ(m.rig.sc->work.activity.partShowMask, static_cast<uint32_t>(kShown));
  EXPECT_EQ(m.rig.sc->work.activity.partHideMask, static_cast<uint32_t>(kHidden));
  zyn::MeshParts_Exit(m.rig.sc);
  EXPECT_EQ(m.mesh->hiddenGroupsLowA, static_cast<uint32_t>(kShown)) << "the shown parts are hidden on leaving";
}

// Without masks in her object data the part states leave her mesh as it is.
TEST(MeshPartMasks, ObjectDataWithoutMasksChangesNoPart) {
  zyn::MeshComponentTable().Construct("MeshComponentArray");
  ActivityRig rig;
  zyn::MeshComponent* mesh = zyn::MeshComponent::Create(*rig.hero);
  mesh->hiddenGroupsLowA = 0b1010;
  zyn::MeshParts_Enter326(rig.sc);
  zyn::MeshParts_Show327(rig.sc);
  zyn::MeshParts_Exit(rig.sc);
  EXPECT_EQ(mesh->hiddenGroupsLowA, 0b1010u);
  zyn::MeshComponentTable().Construct("MeshComponentArray");
}

TEST(MeshPartMasks, WithoutAMeshNothingHappens) {
  zyn::MeshComponentTable().Construct("MeshComponentArray");
  ActivityRig rig;
  zyn::MeshParts_Enter326(rig.sc);
  zyn::MeshParts_Show327(rig.sc);
  zyn::MeshParts_Exit(rig.sc);
  EXPECT_EQ(zyn::MeshComponent::Of(rig.hero), nullptr);
}

}  // namespace mesh_part_masks_test
