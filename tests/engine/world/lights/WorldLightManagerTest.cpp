/*
 * Adds light records to a WorldLightManager and checks the slots, the scene lights made for them
 * and the listeners that may take over. AddLight gives a record a slot, asks the listeners and, if
 * none takes the light, makes a scene light and places it; the slot and the light are written back
 * to the record. Later calls refresh, move or remove that scene light, or release the slot.
 * LightStage provides the manager and a fake scene whose lights the tests inspect.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "engine/instance/streaming/StreamUnit.h"
#include "engine/world/lights/WorldLightManager.h"
#include "tests/support/LightFakes.h"

namespace {

using zyn::LightRecord;
using zyn::WorldLightManager;

/// Takes every light (or every refresh) and logs what it was told.
class RecordingListener final : public zyn::ILightNotifier {
 public:
  // The fields below supply the answers. While they are false, the manager goes on to the next
  // listener and then handles the light itself.
  bool TakeLight(LightRecord&) override { return takesLights; }
  // Logs the slot number, not the record, so the log can be compared after a light is gone.
  void LightAdded(LightRecord& record) override { added.push_back(record.slot); }
  void LightRemoved(LightRecord& record) override { removed.push_back(record.slot); }
  bool TakeLightRefresh(LightRecord&) override { return takesRefresh; }
  bool MoveLight(LightRecord&, const zyn::Vector3&) override { return movesLights; }
  void Update() override { ++updates; }
  bool takesLights = false;
  bool takesRefresh = false;
  bool movesLights = false;
  std::vector<int32_t> added;
  std::vector<int32_t> removed;
  int updates = 0;
};

TEST(WorldLightManagerTest, AReleasedSlotIsTheNextGivenOutAndOwnedCopiesAreTheSlots) {
  ::test::LightStage stage;
  LightRecord placed = ::test::BlankLightRecord();
  LightRecord copied = ::test::BlankLightRecord();
  LightRecord third = ::test::BlankLightRecord();
  // With false the slot refers to the caller's own record; with true it holds a copy. The pointer
  // checks below tell the two apart.
  const int32_t a = stage.manager.AddLight(placed, false);
  const int32_t b = stage.manager.AddLight(copied, true);
  EXPECT_EQ(a, 0);
  EXPECT_EQ(b, 1);
  EXPECT_EQ(stage.manager.GetLight(a), &placed);
  EXPECT_NE(stage.manager.GetLight(b), &copied);
  EXPECT_EQ(copied.slot, b);  // the caller's record learns the slot and scene light of its copy
  EXPECT_EQ(copied.sceneLight.Get(), stage.manager.GetLight(b)->sceneLight.Get());
  ASSERT_EQ(stage.scene.lights.size(), 2u);

  // Release empties the slot and also drops the scene light, which clears the record's pointer to
  // it.
  stage.manager.ReleaseLight(a);
  EXPECT_EQ(stage.manager.GetLight(a), nullptr);
  EXPECT_EQ(placed.sceneLight.Get(), nullptr);
  EXPECT_EQ(stage.scene.released, 1);
  EXPECT_EQ(stage.manager.AddLight(third, false), a);
  // Slot 0 has just been reused and slot 1 is still taken, so the next light gets the first slot
  // that was never used.
  EXPECT_EQ(stage.manager.AddLight(placed, false), 2);

  stage.manager.ReleaseLight(WorldLightManager::kNoSlot);  // nothing
  // A slot past the ones in use is ignored too, so the count of released lights stays at 1.
  stage.manager.ReleaseLight(99);
  EXPECT_EQ(stage.scene.released, 1);
}

TEST(WorldLightManagerTest, TheSlotTableGrowsPastItsFirstCapacity) {
  ::test::LightStage stage;
  // Slots must still be handed out in sequence while the fake scene has this set.
  stage.scene.refuse = true;
  // Three more records than the first capacity force the table to grow. The vector is sized at
  // once, so the addresses stored in the slots stay valid.
  std::vector<LightRecord> records(WorldLightManager::kInitialSlots + 3, ::test::BlankLightRecord());
  for (size_t i = 0; i < records.size(); ++i) {
    ASSERT_EQ(stage.manager.AddLight(records[i], false), static_cast<int32_t>(i));
  }
  // Reads every slot after the last add, so a pointer lost while the table grew would show.
  for (size_t i = 0; i < records.size(); ++i) EXPECT_EQ(stage.manager.GetLight(static_cast<int32_t>(i)), &records[i]);
}

TEST(WorldLightManagerTest, AListenerThatTakesEveryLightLeavesSlotsWithoutSceneLights) {
  ::test::LightStage stage;
  RecordingListener first, second;
  // Only the first listener takes lights; the second is there to show who gets asked and told.
  first.takesLights = true;
  stage.manager.AddLightListener(first);
  stage.manager.AddLightListener(second);
  LightRecord a = ::test::BlankLightRecord(), b = ::test::BlankLightRecord();
  EXPECT_EQ(stage.manager.AddLight(a, false), 0);
  EXPECT_EQ(stage.manager.AddLight(b, false), 1);
  EXPECT_EQ(a.slot, 0);
  EXPECT_EQ(a.sceneLight.Get(), nullptr);
  EXPECT_TRUE(stage.scene.lights.empty());
  EXPECT_TRUE(second.added.empty());  // the asking ended with the first listener

  first.takesLights = false;
  LightRecord c = ::test::BlankLightRecord();
  stage.manager.AddLight(c, false);
  // Slots 0 and 1 are absent from the log: LightAdded is not sent for a light that a listener
  // took. Once nobody takes the light, both listeners are told.
  EXPECT_EQ(first.added, std::vector<int32_t>{2});
  EXPECT_EQ(second.added, std::vector<int32_t>{2});
  stage.manager.ReleaseLight(0);
  // Removal is reported even for slot 0, which never had a scene light.
  EXPECT_EQ(second.removed, std::vector<int32_t>{0});

  stage.manager.UpdateListeners();
  // The listeners are locals declared after the stage and are destroyed before it, so each is
  // taken off the manager before the test ends.
  stage.manager.RemoveLightListener(first);
  stage.manager.UpdateListeners();
  EXPECT_EQ(first.updates, 1);
  EXPECT_EQ(second.updates, 2);
  stage.manager.RemoveLightListener(second);
}

TEST(WorldLightManagerTest, ABoxLightsRadiusComesFromItsExtents) {
  ::test::LightStage stage;
  LightRecord box = ::test::BlankLightRecord();
  box.type = LightRecord::kTypeBox;
  // Neighbouring values form the pairs: 1 + 1, 2 + 0 and 1 + 1 give a size of 2 on each axis. The
  // uneven middle pair makes a wrong pairing show; pairing each value with the one three places on
  // would give sqrt(1 + 4 + 9).
  const float extents[6] = {1, 1, 2, 0, 1, 1};
  std::copy(extents, extents + 6, box.extents);
  stage.manager.AddLight(box, false);
  // AddLight writes the radius back into the caller's record.
  EXPECT_FLOAT_EQ(box.radius, std::sqrt(4.0f + 4.0f + 4.0f));
}

TEST(WorldLightManagerTest, ReleaseAndRestoreBringBackTheSavedValues) {
  ::test::LightStage stage;
  LightRecord record = ::test::BlankLightRecord();
  record.savedIntensity = 2.0f;
  record.savedRangeScale = 3.0f;
  record.savedColour[0] = 10;
  record.savedColour[2] = 30;
  // The live values differ from the saved ones, so that the restore has something to change.
  record.intensity = 0.5f;
  record.disabled = 1;
  stage.manager.AddLight(record, false);
  stage.manager.RestoreAllLights();
  EXPECT_EQ(record.intensity, 2.0f);
  EXPECT_EQ(record.rangeScale, 3.0f);
  EXPECT_EQ(record.colour[0], 10);
  EXPECT_EQ(record.colour[2], 30);
  // Restoring also enables the light again.
  EXPECT_EQ(record.disabled, 0);

  record.intensity = 7.0f;
  stage.manager.ReleaseLight(record.slot);
  // Releasing brings the saved values back as well, so the 7.0 does not outlast the slot.
  EXPECT_EQ(record.intensity, 2.0f);
}

TEST(WorldLightManagerTest, PlacingSetsFlagWordsRangeCullingAndCellGroup) {
  struct Case {
    const char* what;
    int32_t type;
    uint8_t renderFlags[2];
    uint8_t modeFlags;
    int32_t deferredState;
    bool offline;
    uint8_t attached;
    uint8_t globalGroup;
    uint32_t firstWord;
    uint32_t secondWord;
    uint8_t specular;
    bool inGlobalGroup;
    bool transformed;
  };
  // The first render byte is the low one: 0x12 and 0x03 make 0x0312. Its top bit also sets bit 15,
  // so 0x81 becomes 0x8081. Mode bits 0x1C add 0x83000000 to both words, and 0x04 alone adds
  // 0x1000000. The deferred states 2 offline and 5 online put 8 in place of the render byte's 1;
  // the first of them also clears the specular value.
  const Case cases[] = {
      {"plain", 0, {0x12, 0x03}, 0, 0, true, 0, 0, 0x0312, 0, 9, false, true},
      {"high bit", 0, {0x81, 0x00}, 0, 0, true, 0, 0, 0x8081, 0, 9, false, true},
      {"mode bits", 0, {0x01, 0x00}, 0x1C, 0, true, 0, 0, 0x83000001u, 0x83000000u, 9, false, true},
      {"deferred 2 offline", 0, {0x01, 0x00}, 0x04, 2, true, 0, 0, 0x1000008, 0x1000000, 0, false, true},
      {"deferred 5 online", 0, {0x01, 0x00}, 0, 5, false, 0, 0, 8, 0, 9, false, true},
      {"directional", LightRecord::kTypeDirectional, {0, 0}, 0, 0, true, 0, 0, 0, 0, 9, true, false},
      {"global group byte", 0, {0, 0}, 0, 0, true, 0, 1, 0, 0, 9, true, true},
      {"attached", 0, {0, 0}, 0, 0, true, 1, 0, 0, 0, 9, false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ::test::LightStage stage;
    // Each case has a fresh stage, so the light at index 0 belongs to this case. The setting must
    // be in place before the light is added.
    stage.scene.offline = c.offline;
    auto unitBlock = std::make_unique<zyn::StreamUnit>();  // heap: the record keeps it in a 32-bit word
    zyn::StreamUnit& unit = *unitBlock;
    LightRecord record = ::test::BlankLightRecord();
    record.type = c.type;
    record.renderFlags[0] = c.renderFlags[0];
    record.renderFlags[1] = c.renderFlags[1];
    record.modeFlags = c.modeFlags;
    record.mode = c.deferredState;
    record.attached = c.attached;
    record.globalCellGroup = c.globalGroup;
    // Starts at 1, so that the check for 0 below proves that placing the light clears it.
    record.relativeStored = 1;
    record.specular = 9;
    // This mode and the 77 below are passed on for culling only if the light is not attached; an
    // attached light gets its own mode, zero words and no culling cell.
    record.placementMode = 3;
    record.placementWords[0] = 77;
    record.unit = &unit;
    record.matrix.m[3][0] = 5.0f;
    stage.manager.AddLight(record, false);
    // Stops the case here if no light was made, before the first one is read.
    ASSERT_EQ(stage.scene.lights.size(), 1u);
    const ::test::FakeSceneLight& light = *stage.scene.lights[0];
    EXPECT_EQ(light.parameters.kind, zyn::SceneLightParameters::kKind);
    EXPECT_EQ(light.parameters.flagWords[0], c.firstWord);
    EXPECT_EQ(light.parameters.flagWords[1], c.secondWord);
    EXPECT_EQ(light.parameters.specular, c.specular);
    // Directional lights and those with the global group byte go into the scene's shared group,
    // the others into their unit's.
    EXPECT_EQ(light.cellGroup, c.inGlobalGroup ? static_cast<void*>(&stage.scene.globalGroup) : &unit);
    // A directional light gets no transform; any other gets exactly one.
    EXPECT_EQ(light.transforms, c.transformed ? 1 : 0);
    EXPECT_EQ(record.relativeStored, 0);
    EXPECT_EQ(light.parameters.hasCullingCell, c.attached == 0);
    EXPECT_EQ(light.parameters.cullMode, c.attached != 0 ? zyn::SceneLightParameters::kCullAttached : 3);
    EXPECT_EQ(light.parameters.cullWords[0], c.attached != 0 ? 0u : 77u);
  }
}

TEST(WorldLightManagerTest, TheRangeIsTheRadiusOrTheFadeEndOfAFadingNoRangeLight) {
  ::test::LightStage stage;
  LightRecord plain = ::test::BlankLightRecord();
  plain.radius = 4.0f;
  // Copies the radius of 4 too, so a range of 15 shows that the fade's end, 10 + 5, is used in its
  // place.
  LightRecord fading = plain;
  fading.type = LightRecord::kTypeNoRange;
  fading.distanceFade = 1;
  fading.fadeStart = 10.0f;
  fading.fadeRange = 5.0f;
  stage.manager.AddLight(plain, false);
  stage.manager.AddLight(fading, false);
  EXPECT_EQ(stage.scene.lights[0]->parameters.range, 4.0f);
  EXPECT_EQ(stage.scene.lights[1]->parameters.range, 15.0f);
}

TEST(WorldLightManagerTest, ASubUnitsLightsGoIntoItsParentsCellGroup) {
  ::test::LightStage stage;
  // On the heap for the same reason as in the placing test.
  auto parentBlock = std::make_unique<zyn::StreamUnit>(), childBlock = std::make_unique<zyn::StreamUnit>();
  zyn::StreamUnit& parent = *parentBlock;
  zyn::StreamUnit& child = *childBlock;
  child.parent = &parent;
  LightRecord record = ::test::BlankLightRecord();
  record.unit = &child;
  stage.manager.AddLight(record, false);
  // The parent takes precedence over the record's own unit, which is used when it has no parent,
  // as in the placing test.
  EXPECT_EQ(stage.scene.lights[0]->cellGroup, &parent);
}

TEST(WorldLightManagerTest, RefreshRewritesKeepsTheActiveStateOrHandsTheLightToAListener) {
  ::test::LightStage stage;
  LightRecord record = ::test::BlankLightRecord();
  record.colour[1] = 200;
  const int32_t slot = stage.manager.AddLight(record, false);
  ::test::FakeSceneLight* light = stage.scene.lights[0];
  // Switched off by hand, to show that a refresh rewrites the light without turning it on again.
  light->active = false;
  record.colour[1] = 100;
  stage.manager.RefreshSceneLight(slot);
  EXPECT_EQ(light->description.colour[1], 100);
  // One placement came from AddLight and the second from the refresh.
  EXPECT_EQ(light->placements, 2);
  EXPECT_FALSE(light->active);

  // Removes only the scene light. The record keeps its slot, which is why the refresh below can
  // make a new light for it.
  stage.manager.RemoveSceneLight(&record);
  stage.manager.RefreshSceneLight(slot);  // none: one is made
  ASSERT_EQ(stage.scene.lights.size(), 1u);
  EXPECT_EQ(record.sceneLight.Get(), stage.scene.lights[0]);

  RecordingListener taker;
  taker.takesRefresh = true;
  stage.manager.AddLightListener(taker);
  stage.manager.RefreshSceneLight(slot);
  // A listener that takes the refresh also takes the light over: its scene light is removed and
  // the record's pointer is cleared.
  EXPECT_EQ(record.sceneLight.Get(), nullptr);
  EXPECT_TRUE(stage.scene.lights.empty());
  stage.manager.RefreshSceneLight(WorldLightManager::kNoSlot);
  stage.manager.RemoveLightListener(taker);
}

TEST(WorldLightManagerTest, RemovingTheActiveSunsSceneLightClearsTheSun) {
  ::test::LightStage stage;
  LightRecord record = ::test::BlankLightRecord();
  stage.manager.AddLight(record, false);
  // Makes the light just added the active sun, so that removing it has a sun to clear.
  stage.manager.activeSun = record.sceneLight;
  stage.manager.RemoveSceneLight(&record);
  EXPECT_EQ(stage.manager.activeSun, nullptr);
  // A null record must be accepted and do nothing.
  stage.manager.RemoveSceneLight(nullptr);
}

TEST(WorldLightManagerTest, OffsetMovesAllButDirectionalLightsUnlessAListenerMovesThem) {
  ::test::LightStage stage;
  LightRecord point = ::test::BlankLightRecord();
  LightRecord sun = ::test::BlankLightRecord();
  sun.type = LightRecord::kTypeDirectional;
  stage.manager.AddLight(point, false);
  stage.manager.AddLight(sun, false);
  const zyn::Vector3 offset = {1, 2, 3, 0};
  stage.manager.OffsetLight(point, offset);
  stage.manager.OffsetLight(sun, offset);
  // The point light moves by the offset's 2 in y, while the directional one stays where it was.
  EXPECT_EQ(stage.scene.lights[0]->moved.y, 2.0f);
  EXPECT_EQ(stage.scene.lights[1]->moved.y, 0.0f);

  RecordingListener mover;
  mover.movesLights = true;
  stage.manager.AddLightListener(mover);
  stage.manager.OffsetLight(point, offset);
  // The listener answers that it moved the light, so the manager leaves the scene light alone and
  // y stays at 2.
  EXPECT_EQ(stage.scene.lights[0]->moved.y, 2.0f);
  stage.manager.RemoveLightListener(mover);
}

}  // namespace
