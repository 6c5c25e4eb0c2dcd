// The scene's entities, lights, fades, link rebuilds and switches through the seams the
// entity and light classes and the per-view culler answer: fakes stand in for them here.

#include <gtest/gtest.h>

#include <cfloat>
#include <string>
#include <vector>

#include "engine/core/refcount/RCObject.h"
#include "engine/render/scene/SceneViewDesc.h"
#include "engine/scene/EntityFade.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneContents.h"
#include "engine/scene/SceneVisibility.h"
#include "engine/scene/cells/SceneCell.h"
#include "engine/scene/cells/SceneCellGroup.h"
#include "tests/engine/scene/FakeSceneContents.h"
#include "tests/engine/scene/cells/CellGroupFixtures.h"

namespace {

using zyn::EntityFade;
using zyn::Scene;
using zyn::SceneEntity;
using zyn::SceneLight;

using scene_test::FakeContents;
using scene_test::FakeEntity;

// Members are destroyed in reverse order, so the scene goes first, while the fake is still
// installed to answer its deletions and the harbour's bytes are still there for its groups. Moving
// scene above the others would break that.
class SceneContentsTest : public ::testing::Test {
 protected:
  SceneContentsTest() {
    contents.records.reserve(16);  // the scene keeps pointers into it
    contents.scene = &scene;
  }
  FakeContents contents;
  zyn::ScopedService<zyn::SceneContents> useContents{zyn::SceneContentsSlot(), contents};
  cells_test::PlacedGroup harbourData{packer::LayOutCellGroup(cells_test::Harbour())};
  Scene scene{nullptr};
};

// Ids tell the calls apart in the log: the entity is 100, the first light 200 and the second 201.
TEST_F(SceneContentsTest, EntitiesAndLightsAreMadeFoundAndWalkedThroughTheirSeam) {
  SceneEntity* entity = scene.CreateEntity();
  ASSERT_NE(entity, nullptr);
  zyn::ISceneLight* light = scene.CreateLight(nullptr);
  ASSERT_NE(light, nullptr);
  EXPECT_EQ(scene.GetEntityCount(), 2u) << "a light is an entity too";
  EXPECT_EQ(scene.GetEntity(0), &FakeContents::Of(*entity).id);
  EXPECT_EQ(scene.GetEntity(2), nullptr);
  EXPECT_EQ(scene.GetLightCount(), 1u);
  EXPECT_EQ(scene.GetLight(0), light);
  // Emptying a slot does not shorten the light list: index 0 answers null while the count stays 1,
  // and the next light made fills it.
  scene.ClearLightSlot(0);
  EXPECT_EQ(scene.GetLight(0), nullptr) << "an empty slot";
  EXPECT_EQ(scene.GetLight(7), nullptr);
  scene.CreateLight(nullptr);
  EXPECT_EQ(scene.GetLightCount(), 1u) << "the empty slot is taken again";

  scene.UpdateAllEntities();
  // The fake logs the offset's x as a whole number, hence "shift 3", and the entities follow in
  // the order they were added.
  scene.ShiftOrigin({3, 0, 0, 0});
  EXPECT_EQ(contents.log, (std::vector<std::string>{"refresh 100", "refresh 200", "refresh 201", "shift 3 100",
                                                    "shift 3 200", "shift 3 201"}));
  zyn::RenderParams view;
  // The field of view serves as a marker here: the fake logs it as "draw 2", which shows that this
  // very view reached it.
  view.fieldOfView = 2.0f;
  scene.DrawEntitiesInView(view);
  EXPECT_EQ(contents.log.back(), "draw 2");
  // A new scene's counter stands at 1, so one draw makes it 2. The frame arena is rewound to its
  // start by the same call.
  EXPECT_EQ(scene.FrameCounter(), 2u);
  EXPECT_EQ(scene.FrameArena().current, scene.FrameArena().begin);
}

// Follows three fades through the list: one already close enough to settle, one with 1.0 to go and
// one with 0.5 to go.
TEST_F(SceneContentsTest, FadesMoveByTheStepAndSettledOnesLeaveTheList) {
  SceneEntity* near = contents.Add(scene, 1);
  SceneEntity* far = contents.Add(scene, 2);
  SceneEntity* middle = contents.Add(scene, 3);
  FakeContents::Of(*near).fade.target = {3.0e-5f, 0, 0, 1};
  FakeContents::Of(*near).fade.targetScalars[0] = 0.0005f;
  FakeContents::Of(*far).fade.target = {1, 0, 0, 0};
  FakeContents::Of(*middle).fade.targetScalars[1] = 0.5f;
  for (SceneEntity* e : {near, far, middle}) scene.AddToFadeList(e);
  // Adding a listed entity again must change nothing. A second entry for far would show up later,
  // when its next pointer is expected to be null.
  scene.AddToFadeList(far);

  // A zero step still runs the settling check, so near, which is off by 3.0e-5 and 0.0005, snaps
  // to its target and leaves. Far then becomes the head, so entities are appended at the tail.
  scene.UpdateEntityFades(0.0f);
  EXPECT_EQ(FakeContents::Of(*near).fade.flags & EntityFade::kListed, 0) << "within the tolerances: settled at once";
  EXPECT_EQ(FakeContents::Of(*near).fade.current.w, 1.0f) << "set exactly to the target";
  EXPECT_EQ(FakeContents::Of(*far).fade.current.x, 0.0f) << "a zero step moves nothing";
  EXPECT_EQ(scene.FadeListHead(), far);

  // The step is an absolute amount, not a share of the distance: far goes from 0 to 0.25 of 1, and
  // middle from 0 to 0.25 of 0.5.
  scene.UpdateEntityFades(0.25f);
  EXPECT_FLOAT_EQ(FakeContents::Of(*far).fade.current.x, 0.25f);
  EXPECT_FLOAT_EQ(FakeContents::Of(*middle).fade.currentScalars[1], 0.25f);
  // Middle reaches 0.5 here but stays listed, since a fade leaves only in an update that finds it
  // already within tolerance. The next update does, and far is then alone at 0.75.
  scene.UpdateEntityFades(0.25f);
  EXPECT_EQ(FakeContents::Of(*middle).fade.flags & EntityFade::kListed, EntityFade::kListed) << "its last step was 0.25";
  scene.UpdateEntityFades(0.25f);
  EXPECT_EQ(FakeContents::Of(*middle).fade.flags & EntityFade::kListed, 0);
  EXPECT_EQ(FakeContents::Of(*far).fade.next, nullptr);
  // The step of 1 is cut to the 0.25 that far still lacks, so it lands on 1 exactly; the second
  // update finds nothing left to move and drops it.
  scene.UpdateEntityFades(1.0f);
  scene.UpdateEntityFades(1.0f);
  EXPECT_EQ(scene.FadeListHead(), nullptr);
  EXPECT_EQ(FakeContents::Of(*far).fade.current.x, 1.0f);

  FakeContents::Of(*near).fade.flags = EntityFade::kHasReference;
  // Both entities have left the fade list by now, so the reset has to walk the scene's entities
  // rather than that list.
  scene.ResetEntityFades();
  EXPECT_EQ(FakeContents::Of(*near).fade.flags, 0);
  EXPECT_EQ(FakeContents::Of(*far).fade.reference.y, FLT_MAX);
  EXPECT_EQ(FakeContents::Of(*far).fade.reference.w, 0.0f);
}

TEST_F(SceneContentsTest, RebuildLinksIsFullUnlessOnlyQueuedLightsAreDue) {
  contents.Add(scene, 1);
  SceneLight* light = scene.CreateSceneLight(nullptr);
  ASSERT_NE(light, nullptr);
  // The clearing of entities and light cells is finished before the first relink, and lights are
  // updated last, once the links they depend on exist. Light 200 appears under both kinds of
  // clearing because it is an entity too.
  const std::vector<std::string> full{"clear 1", "clear 200", "clear cells 200", "relink 1", "relink 200", "light forced 200"};

  contents.log.clear();
  scene.RebuildLinks(false);
  EXPECT_EQ(contents.log, full) << "with the flag clear, a rebuild is full";

  contents.log.clear();
  // The dirty flag is what makes a partial rebuild possible: with it set and false passed,
  // RebuildLinks handles just the queue. Queueing the same light twice leaves one entry.
  scene.MarkLinksDirty();
  scene.QueueLightRelink(light);
  scene.QueueLightRelink(light);
  EXPECT_EQ(scene.QueuedRelinkCount(), 1u);
  scene.RebuildLinks(false);
  EXPECT_EQ(contents.log, (std::vector<std::string>{"light forced 200"})) << "only the queued light";
  EXPECT_FALSE(scene.LinksDirty());
  EXPECT_EQ(scene.QueuedRelinkCount(), 0u);

  contents.log.clear();
  scene.MarkLinksDirty();
  scene.QueueLightRelink(light);
  // Passing true forces the full rebuild although the flag is set and a light is queued, and the
  // queue is emptied without a second pass over that light.
  scene.RebuildLinks(true);
  EXPECT_EQ(contents.log, full) << "the queued light is not relinked twice";
  EXPECT_EQ(scene.QueuedRelinkCount(), 0u);
  EXPECT_FALSE(scene.LinksDirty());
}

TEST_F(SceneContentsTest, CellLinksAndPortalPairsSwitchAndRelightWhatTheyJoin) {
  zyn::SceneCellGroup* harbour = scene.CreateCellGroup(harbourData.record(), harbourData.bytes.get(), harbourData.size, nullptr);
  ASSERT_NE(harbour, nullptr);
  zyn::SceneCell* quay = harbour->GetCell(0);
  zyn::SceneCell* shed = harbour->GetCell(1);
  SceneLight* quayLight = scene.CreateSceneLight(nullptr);
  SceneLight* shedLight = scene.CreateSceneLight(nullptr);
  // Tells the fake which light each cell holds, so a log entry of 200 means the quay was relit and
  // 201 the shed.
  contents.cellLights = {{quay, quayLight}, {shed, shedLight}};
  zyn::ScenePortalLink* link = quay->GetData()->linkRecords.Get()[0].Get();
  EXPECT_EQ(link->first.Get(), quay) << "the cell that attaches first fills the record";
  EXPECT_EQ(link->second.Get(), shed);
  EXPECT_TRUE(scene.IsPortalEnabled(link));

  contents.log.clear();
  // One call takes the link out of both cells' lists, because the record names both ends. Lights
  // are updated unforced, unlike in a rebuild.
  scene.SetPortalEnabled(link, false);
  EXPECT_FALSE(quay->ListsLinkedCell(shed));
  EXPECT_FALSE(shed->ListsLinkedCell(quay));
  EXPECT_FALSE(scene.IsPortalEnabled(link));
  EXPECT_EQ(contents.log, (std::vector<std::string>{"light 200", "light 201"})) << "each cell whose list changed";
  contents.log.clear();
  scene.SetPortalEnabled(link, false);
  EXPECT_TRUE(contents.log.empty()) << "nothing changed, nothing relit";
  scene.SetPortalEnabled(link, true);
  EXPECT_TRUE(quay->ListsLinkedCell(shed));
  EXPECT_TRUE(scene.IsPortalEnabled(link));

  // The same record type can join two portals instead of two cells. Switching it then writes the
  // open byte of both portals and leaves the linked lists alone.
  zyn::ScenePortalLink pair{};
  pair.first = &quay->GetStaticPortal(0);
  pair.second = &shed->GetStaticPortal(0);
  scene.SetPortalEnabled(&pair, false);
  EXPECT_EQ(quay->GetStaticPortal(0).open, 0);
  EXPECT_EQ(shed->GetStaticPortal(0).open, 0);
  EXPECT_FALSE(scene.IsPortalEnabled(&pair));
  shed->GetStaticPortal(0).open = 1;
  EXPECT_TRUE(scene.IsPortalEnabled(&pair)) << "either direction open";
  // A pair with one end missing is still switched at the end it has.
  pair.second = nullptr;
  scene.SetPortalEnabled(&pair, true);
  EXPECT_EQ(quay->GetStaticPortal(0).open, 1);
  EXPECT_FALSE(scene.IsPortalEnabled(nullptr));

  harbour->Release();
  // The link record is read after the group has gone, so its two ends must be cleared rather than
  // left pointing at destroyed cells.
  EXPECT_EQ(link->first.Get(), nullptr) << "the record forgets the cells that went";
  EXPECT_EQ(link->second.Get(), nullptr);
}

TEST_F(SceneContentsTest, ACellThatOpensIsRelitByEveryWayIntoIt) {
  zyn::SceneCellGroup* harbour = scene.CreateCellGroup(harbourData.record(), harbourData.bytes.get(), harbourData.size, nullptr);
  zyn::SceneCell* quay = harbour->GetCell(0);
  zyn::SceneCell* shed = harbour->GetCell(1);
  zyn::SceneCell* global = scene.GetCellGroup(0)->GetCell(0);
  SceneLight* quayLight = scene.CreateSceneLight(nullptr);
  SceneLight* shedLight = scene.CreateSceneLight(nullptr);
  SceneLight* globalLight = scene.CreateSceneLight(nullptr);
  // The global cell gets light 202 so that a relight reaching too far would show in the log.
  contents.cellLights = {{quay, quayLight}, {shed, shedLight}, {global, globalLight}};
  contents.log.clear();
  shed->SetActive(true);
  EXPECT_TRUE(contents.log.empty()) << "unchanged";
  shed->SetActive(false);
  EXPECT_EQ(contents.log, (std::vector<std::string>{"light 201"})) << "a cell that closes relights its own";
  contents.log.clear();
  // Opening relights the cell's own light first and then those of cells leading into it, here the
  // quay's 200. Closing had relit just 201.
  shed->SetActive(true);
  EXPECT_EQ(contents.log, (std::vector<std::string>{"light 201", "light 200"})) << "the quay leads in; the global cell does not";
  harbour->Release();
}

// Linking runs through four states of the target cell: inactive, marked by a query, active, and
// active with dirty links. The unlink between them makes the next Link a new one rather than a
// repeat.
TEST_F(SceneContentsTest, ALinkCarriesTheCellsLightsIntoAnActiveCellOrQueuesThem) {
  zyn::SceneCell* global = scene.GetCellGroup(0)->GetCell(0);
  zyn::SceneCell* exterior = scene.GetCellGroup(1)->GetCell(0);
  SceneLight* lamp = scene.CreateSceneLight(nullptr);
  SceneLight* barred = scene.CreateSceneLight(nullptr);
  contents.cellLights = {{global, lamp}, {global, barred}};
  // 201 is the id of the second light made, so LightMayEnter refuses it while lamp, 200, passes.
  contents.barredLight = 201;
  contents.log.clear();

  exterior->SetActive(false);
  // Cleared again because closing a cell can log relights of its own, which would hide what Link
  // does.
  contents.log.clear();
  global->Link(exterior);
  EXPECT_EQ(global->GetPortalTarget(0), exterior) << "the link is made";
  EXPECT_TRUE(contents.log.empty()) << "an inactive cell is relit by nothing";
  global->Unlink(exterior);
  exterior->SetActive(true);
  exterior->SetQueryMark(1);
  contents.log.clear();
  global->Link(exterior);
  EXPECT_TRUE(contents.log.empty()) << "nor is a cell a query is marking";
  global->Unlink(exterior);
  exterior->SetQueryMark(0);

  global->Link(exterior);
  EXPECT_EQ(contents.log, (std::vector<std::string>{"light 200"})) << "the barred light stays out";
  global->Unlink(exterior);
  scene.MarkLinksDirty();
  contents.log.clear();
  global->Link(exterior);
  EXPECT_TRUE(contents.log.empty());
  // Just lamp is queued, so the barred light is kept out of the queue as well as out of a direct
  // relight.
  EXPECT_EQ(scene.QueuedRelinkCount(), 1u) << "queued while the links are dirty";
  global->Unlink(exterior);
}

TEST_F(SceneContentsTest, AGroupThatGoesRebuildsLinksUnlessARebuildWasDue) {
  zyn::SceneCellGroup* harbour = scene.CreateCellGroup(harbourData.record(), harbourData.bytes.get(), harbourData.size, nullptr);
  SceneLight* light = scene.CreateSceneLight(nullptr);
  scene.QueueLightRelink(light);
  contents.log.clear();
  harbour->Release();
  // A release with the flag clear would give a full rebuild if it called RebuildLinks directly.
  // The log holds just the queued light, so the links are marked dirty first and then rebuilt
  // partially.
  EXPECT_EQ(contents.log, (std::vector<std::string>{"light forced 200"}));
  EXPECT_FALSE(scene.LinksDirty());

  cells_test::PlacedGroup again(packer::LayOutCellGroup(cells_test::Harbour()));
  harbour = scene.CreateCellGroup(again.record(), again.bytes.get(), again.size, nullptr);
  // With the flag already set, the release neither rebuilds nor clears it, because whoever set it
  // still owes that rebuild.
  scene.MarkLinksDirty();
  contents.log.clear();
  harbour->Release();
  EXPECT_TRUE(contents.log.empty());
  EXPECT_TRUE(scene.LinksDirty()) << "left for the rebuild that was due";
}

TEST_F(SceneContentsTest, AGoingSceneDeletesItsEntitiesEvenOneThatStays) {
  {
    Scene own(nullptr);
    // DeleteEntity removes from contents.scene, so it has to point at the scene being destroyed,
    // not the fixture's.
    contents.scene = &own;
    contents.Add(own, 1);
    contents.Add(own, 2);
    // The second entity stays in the list after its deletion. The destructor must still end, and
    // must not ask for it twice.
    contents.records.back().leavesOnDelete = false;
  }
  EXPECT_EQ(contents.log, (std::vector<std::string>{"delete 1", "delete 2"}));
  // The inner scene is gone, so the pointer goes back to the fixture's before anything can use it.
  contents.scene = &scene;
}

class Attached final : public zyn::RCObject {
 public:
  explicit Attached(int* deletes) : deletes_(deletes) {}
  void DeleteThis() override {
    // Counted before the delete, since deletes_ is a member and cannot be read afterwards.
    ++*deletes_;
    delete this;
  }

 private:
  int* deletes_;
};

TEST_F(SceneContentsTest, TheAttachedObjectIsHeldByOneReference) {
  int deletes = 0;
  auto* first = new Attached(&deletes);
  auto* second = new Attached(&deletes);
  {
    Scene own(nullptr);
    own.SetAttachedObject(first);
    EXPECT_EQ(first->GetRefCount(), 1);
    // Setting the held object again must neither add a reference nor drop the last one, which
    // would destroy it while still attached.
    own.SetAttachedObject(first);
    EXPECT_EQ(first->GetRefCount(), 1) << "the same object again";
    own.SetAttachedObject(second);
    EXPECT_EQ(deletes, 1) << "the previous one's last reference went";
    EXPECT_EQ(own.GetAttachedObject(), second);
  }
  EXPECT_EQ(deletes, 2) << "the scene gives up its reference as it goes";
}

// Records just the kind of call and the cell count, enough to show that the scene passes both on
// and in which order.
class RecordingVisibility final : public zyn::SceneVisibility {
 public:
  void ComputeVisibility(Scene&, const zyn::RenderParams&, zyn::SceneCell* const*, uint32_t count,
                         zyn::VisibilityCallbacks*) override {
    calls.push_back("compute " + std::to_string(count));
  }
  void WaitForCulling(Scene&) override { calls.push_back("wait"); }
  std::vector<std::string> calls;
};

TEST_F(SceneContentsTest, VisibilityGoesToTheCullerAndAClippedChildSceneKeepsItsPlane) {
  RecordingVisibility visibility;
  zyn::ScopedService<zyn::SceneVisibility> use(zyn::SceneVisibilitySlot(), visibility);
  zyn::IScene& game = scene;
  zyn::RenderParams view;
  game.ComputeVisibility(view, nullptr, 0, nullptr);
  game.WaitForCulling();
  EXPECT_EQ(visibility.calls, (std::vector<std::string>{"compute 0", "wait"}));

  zyn::SceneViewDesc child{};
  child.clipPlane = {0, 0, 1, 4};
  // The plane is kept even though the call returns null, and it is kept negated: {0, 0, 1, 4} is
  // stored with z -1 and w -4.
  EXPECT_EQ(game.BeginClippedChildScene(&child, nullptr, nullptr, 0, 0), nullptr) << "no device";
  ASSERT_TRUE(scene.HasClipPlane());
  EXPECT_EQ(scene.ClipPlane().w, -4.0f);
  scene.ClearClipPlane();
  // The stored numbers stay readable after clearing.
  EXPECT_EQ(scene.ClipPlane().z, -1.0f);
}

}  // namespace
