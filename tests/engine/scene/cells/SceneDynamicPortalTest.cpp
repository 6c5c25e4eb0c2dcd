// Portals made on cells at run time: their polygon, box and plane, opening, closing and
// retargeting with the relighting each change of joining brings, the groups their modes hang
// beneath cells, and their teardown with either cell's group.

#include "engine/scene/cells/SceneDynamicPortal.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/scene/cells/SceneCell.h"
#include "engine/scene/cells/SceneCellGroup.h"
#include "tests/engine/scene/FakeSceneContents.h"
#include "tests/engine/scene/cells/CellGroupFixtures.h"

namespace {

using scene_test::FakeContents;
using zyn::SceneCell;
using zyn::SceneCellGroup;
using zyn::SceneDynamicPortal;
using zyn::Vector4;

using Log = std::vector<std::string>;

// The tests hand one of these three modes to CreateDynamicPortal. They decide which cell group, if
// any, is hung beneath a cell when the portal has a target; the portal's polygon and lighting do
// not depend on them.
constexpr int32_t kShareParents = 0;
constexpr int32_t kTargetBeneathOwner = 1;
constexpr int32_t kOwnerBeneathTarget = 2;

// A hatch in the quay's floor, wound so that its plane faces up.
const Vector4 kHatch[4] = {{0, 0, 0, 0}, {2, 0, 0, 0}, {2, 2, 0, 0}, {0, 2, 0, 0}};
// One relighting through the hatch: the quay's lights that touch it, then their updates.
const Log kRelit = {"portal lights 4", "light 200"};

// Member order matters here: the fake contents and the placed group bytes are declared before the
// scene, so they exist before it is built and are destroyed after it. The harbour holds the quay
// and the shed, the north group holds the pier and the steps.
class SceneDynamicPortalTest : public ::testing::Test {
 protected:
  SceneDynamicPortalTest() {
    contents.records.reserve(16);  // the scene keeps pointers into it
    contents.scene = &scene;
    harbour = Create(harbourData);
    north = Create(northData);
    quay = harbour->GetCell(0);
    shed = harbour->GetCell(1);
    pier = north->GetCell(0);
    // The quay's light is the sole one the fake knows, so a relighting through any portal of these
    // tests logs the same two lines. The log is cleared last, which hides whatever the set-up
    // itself wrote.
    contents.cellLights = {{quay, scene.CreateSceneLight(nullptr)}};
    contents.log.clear();
  }
  // The placed data is taken by reference because the group is made from the caller's own bytes,
  // and the last test builds a second north group from the same data after releasing the first.
  SceneCellGroup* Create(cells_test::PlacedGroup& placed) {
    const char* why = nullptr;
    SceneCellGroup* group = scene.CreateCellGroup(placed.record(), placed.bytes.get(), placed.size, &why);
    EXPECT_NE(group, nullptr) << why;
    return group;
  }
  SceneDynamicPortal* Hatch(SceneCell* target, int32_t mode = kShareParents) {
    return quay->CreateDynamicPortal(target, kHatch, 4, mode);
  }
  // Swapping empties the log as it is read, so each check sees just the entries written since the
  // previous call.
  Log TakeLog() {
    Log taken;
    taken.swap(contents.log);
    return taken;
  }

  FakeContents contents;
  zyn::ScopedService<zyn::SceneContents> useContents{zyn::SceneContentsSlot(), contents};
  cells_test::PlacedGroup harbourData{packer::LayOutCellGroup(cells_test::Harbour())};
  cells_test::PlacedGroup northData{packer::LayOutCellGroup(cells_test::NorthQuay())};
  zyn::Scene scene{nullptr};
  SceneCellGroup* harbour = nullptr;
  SceneCellGroup* north = nullptr;
  SceneCell* quay = nullptr;
  SceneCell* shed = nullptr;
  SceneCell* pier = nullptr;
};

TEST_F(SceneDynamicPortalTest, APortalCopiesItsPolygonAndTakesItsPlaneAndBoxFromIt) {
  Vector4 corners[4] = {kHatch[0], kHatch[1], kHatch[2], kHatch[3]};
  // A lone w of 4 among zeros gives the box a range of 0 to 4 in that component, hence the centre
  // and half extent of 2 expected below.
  corners[3].w = 4.0f;
  SceneDynamicPortal* hatch = quay->CreateDynamicPortal(nullptr, corners, 4, kShareParents);
  ASSERT_NE(hatch, nullptr);
  corners[2].x = 99.0f;
  EXPECT_FALSE(hatch->IsOpen()) << "made without a target";
  EXPECT_EQ(hatch->GetOwnerCell(), quay);
  EXPECT_EQ(hatch->GetTargetCell(), nullptr);
  const zyn::ScenePortal& record = hatch->GetRecord();
  EXPECT_FLOAT_EQ(record.vertices[2].x, 2.0f) << "its own copy";
  EXPECT_FLOAT_EQ(record.plane.nz, 1.0f);
  EXPECT_FLOAT_EQ(record.plane.w, 0.0f);
  EXPECT_FLOAT_EQ(record.boxCentre.x, 1.0f);
  EXPECT_FLOAT_EQ(record.boxHalfExtent.y, 1.0f);
  EXPECT_FLOAT_EQ(record.boxCentre.w, 2.0f) << "all four components";
  EXPECT_FLOAT_EQ(record.boxHalfExtent.w, 2.0f);
  EXPECT_EQ(record.link, nullptr);

  // Portal indices run through the static portals first (0 and 1), then the dynamic ones (2), then
  // linked cells (3). Making or releasing a dynamic portal therefore shifts the index of each
  // linked cell.
  ASSERT_EQ(quay->GetDynamicPortalCount(), 1u);
  ASSERT_EQ(quay->GetPortalCount(), 4u) << "two static portals, the hatch, one linked cell";
  EXPECT_EQ(quay->GetPortalTarget(3), shed) << "the linked cell follows the dynamic portals";
  uint32_t count = 0;
  EXPECT_EQ(quay->GetPortalVertices(2, &count), record.vertices);
  EXPECT_EQ(count, 4u);
  hatch->SetUserValue(77);
  EXPECT_EQ(quay->GetPortalUserValue(2), 77u);
  EXPECT_EQ(quay->GetPortalUserValue(3), 0u);
  hatch->SetTargetCell(shed);
  EXPECT_EQ(quay->GetPortalTarget(2), shed);
  EXPECT_TRUE(TakeLog().empty()) << "a closed portal joins nothing";
  hatch->Release();
  EXPECT_EQ(quay->GetDynamicPortalCount(), 0u);
  EXPECT_EQ(quay->GetPortalCount(), 3u);
}

TEST_F(SceneDynamicPortalTest, APortalNeedsThreeToSixtyFourVertices) {
  std::vector<Vector4> ring(65);
  // The points lie on a parabola, so no three are in line and every prefix of three or more is a
  // proper convex polygon. The count alone can then decide whether a portal is made.
  for (size_t i = 0; i < ring.size(); ++i) ring[i] = {static_cast<float>(i), static_cast<float>(i * i), 0, 0};
  struct Case {
    uint32_t count;
    bool made;
  } cases[] = {{0, false}, {2, false}, {3, true}, {64, true}, {65, false}};
  for (const Case& c : cases) {
    SceneDynamicPortal* portal = quay->CreateDynamicPortal(shed, ring.data(), c.count, kShareParents);
    EXPECT_EQ(portal != nullptr, c.made) << c.count << " vertices";
    if (portal != nullptr) portal->Release();
  }
  EXPECT_EQ(quay->GetDynamicPortalCount(), 0u);
}

TEST_F(SceneDynamicPortalTest, OpeningAndClosingRelightOnlyWhenTheJoiningChanges) {
  SceneDynamicPortal* hatch = Hatch(shed);
  EXPECT_TRUE(hatch->IsOpen()) << "made with a target";
  EXPECT_EQ(TakeLog(), kRelit);
  hatch->SetOpen(true);
  EXPECT_TRUE(TakeLog().empty()) << "still joining";
  hatch->SetOpen(false);
  EXPECT_EQ(TakeLog(), kRelit) << "closing an open portal between active cells";
  hatch->SetOpen(false);
  EXPECT_TRUE(TakeLog().empty());
  EXPECT_TRUE(quay->LeadsInto(shed)) << "the static doorway";
  // The shed is joined to the quay without the hatch, so it cannot show whether a closed portal
  // counts. The steps can: the quay leads into them just while the hatch is open.
  SceneCell* steps = north->GetCell(1);
  hatch->SetTargetCell(steps);
  EXPECT_FALSE(quay->LeadsInto(steps)) << "closed";
  hatch->SetOpen(true);
  EXPECT_TRUE(quay->LeadsInto(steps));
  // This log spans the retargeting as well as the opening. It holds a single relighting, so
  // changing the target of the closed portal added nothing.
  EXPECT_EQ(TakeLog(), kRelit);
}

TEST_F(SceneDynamicPortalTest, OpeningIntoAnInactiveCellRelightsWhenItWakes) {
  pier->SetActive(false);
  // Made without a target, the hatch starts closed, which lets the target and the open flag be set
  // in separate steps while the pier sleeps.
  SceneDynamicPortal* hatch = Hatch(nullptr);
  hatch->SetTargetCell(pier);
  hatch->SetOpen(true);
  EXPECT_TRUE(hatch->IsOpen());
  EXPECT_TRUE(TakeLog().empty()) << "the target is inactive";
  pier->SetActive(true);
  // Waking updates the light without the "portal lights 4" entry, because this relighting starts
  // from the cell and not from the hatch's polygon.
  EXPECT_EQ(TakeLog(), Log{"light 200"}) << "the quay leads into the woken pier";
  quay->SetActive(false);
  TakeLog();
  hatch->SetOpen(false);
  EXPECT_TRUE(TakeLog().empty()) << "an inactive owner relights nothing";
}

TEST_F(SceneDynamicPortalTest, RetargetingAnOpenPortalRelightsThroughTheOldTargetAndTheNew) {
  SceneDynamicPortal* hatch = Hatch(shed);
  TakeLog();
  // The shed is also entered by static portals, so the count is compared with a baseline that
  // already includes the hatch.
  const uint32_t shedIncoming = shed->GetIncomingPortalCount();
  EXPECT_EQ(pier->GetIncomingPortalCount(), 0u);
  hatch->SetTargetCell(pier);
  Log twice = kRelit;
  twice.insert(twice.end(), kRelit.begin(), kRelit.end());
  EXPECT_EQ(TakeLog(), twice);
  EXPECT_EQ(shed->GetIncomingPortalCount(), shedIncoming - 1);
  EXPECT_EQ(pier->GetIncomingPortalCount(), 1u);
  EXPECT_TRUE(hatch->IsOpen()) << "a new target keeps the flag";
  hatch->SetTargetCell(pier);
  EXPECT_TRUE(TakeLog().empty()) << "the same target is ignored";
  hatch->SetTargetCell(nullptr);
  EXPECT_EQ(TakeLog(), kRelit) << "through the old target only";
  EXPECT_EQ(pier->GetIncomingPortalCount(), 0u);
}

TEST_F(SceneDynamicPortalTest, WhileLinksAreDirtyTheLightsWaitInTheRelinkQueue) {
  scene.MarkLinksDirty();
  SceneDynamicPortal* hatch = Hatch(shed);
  hatch->SetOpen(false);
  // Creation and closing each still gather the lights that touch the polygon, but no "light 200"
  // follows while the links are dirty. The same light found twice takes one place in the queue.
  EXPECT_EQ(TakeLog(), (Log{"portal lights 4", "portal lights 4"}));
  EXPECT_EQ(scene.QueuedRelinkCount(), 1u) << "queued once";
}

TEST_F(SceneDynamicPortalTest, TheModesHangOneGroupBeneathACellOfTheOther) {
  SceneDynamicPortal* down = Hatch(pier, kTargetBeneathOwner);
  EXPECT_EQ(north->GetParentCell(), quay) << "at once on creation";
  EXPECT_EQ(down->GetRecord().targetIsSubcell, 1);
  down->SetTargetCell(nullptr);
  EXPECT_EQ(down->GetRecord().targetIsSubcell, 0);
  EXPECT_EQ(north->GetParentCell(), quay) << "clearing the target undoes no hanging";
  down->Release();
  EXPECT_EQ(north->GetParentCell(), quay);
  // Neither clearing the target nor releasing the portal unhangs the group, so the test does it by
  // hand. Otherwise the next mode would hang the harbour beneath the pier while the pier's group
  // still hung beneath the quay, closing a loop.
  north->SetParentCell(nullptr);

  SceneDynamicPortal* up = Hatch(pier, kOwnerBeneathTarget);
  EXPECT_EQ(harbour->GetParentCell(), pier);
  // The flag marks a target lying beneath its owner. Here the owner's group is the one that hangs,
  // so it stays 0.
  EXPECT_EQ(up->GetRecord().targetIsSubcell, 0);
  up->Release();
  harbour->SetParentCell(nullptr);

  SceneCell* exterior = scene.GetCellGroup(SceneCellGroup::kExteriorGroup)->GetCell(0);
  harbour->SetParentCell(exterior);
  Hatch(pier, kShareParents);
  EXPECT_EQ(north->GetParentCell(), exterior) << "the target's group takes the owner group's parent";
  harbour->SetParentCell(nullptr);
  // Now the harbour has no parent to give, while the target's group hangs beneath the shed, one of
  // the harbour's own cells. Sharing must neither clear the north group's parent nor pass the shed
  // back to the harbour.
  north->SetParentCell(shed);
  Hatch(pier, kShareParents);
  EXPECT_EQ(north->GetParentCell(), shed) << "nothing to share: the target's group keeps its own";
  EXPECT_EQ(harbour->GetParentCell(), nullptr) << "its own cell is never the group's parent";

  SceneDynamicPortal* inward = Hatch(shed, kTargetBeneathOwner);
  EXPECT_EQ(inward->GetRecord().targetIsSubcell, 0) << "a group never hangs beneath its own cell";
  EXPECT_EQ(harbour->GetParentCell(), nullptr);
}

TEST_F(SceneDynamicPortalTest, PortalsGoWithTheirOwnerAndForgetATargetWhoseGroupGoes) {
  SceneDynamicPortal* hatch = Hatch(pier);
  ASSERT_EQ(pier->GetIncomingPortalCount(), 1u);
  // Releasing the target's group clears the hatch's target but leaves the hatch itself in the
  // quay's list at index 2.
  north->Release();
  EXPECT_EQ(hatch->GetTargetCell(), nullptr);
  EXPECT_EQ(quay->GetPortalTarget(2), nullptr);
  north = Create(northData);
  // The old pier went with its group, so the pointer has to be fetched again from the new one
  // before a second hatch can lead there.
  pier = north->GetCell(0);
  Hatch(pier)->SetUserValue(5);
  TakeLog();
  ASSERT_EQ(pier->GetIncomingPortalCount(), 1u);
  harbour->Release();
  EXPECT_EQ(pier->GetIncomingPortalCount(), 0u) << "the quay's portals went with it";
}

}  // namespace
