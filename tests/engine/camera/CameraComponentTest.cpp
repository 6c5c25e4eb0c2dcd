/*
 * Exercises a camera component as a stack: a default camera at the bottom, layers 1 to 5 above it,
 * and the highest layer with a current top entry as the active one. The tests register camera data
 * with the component array, push cameras by data id or as recording controllers, and then read the
 * active layer, the hand-overs and the weights. Popping starts a fade, and an entry leaves its
 * layer only in a later update. The component array is shared, so the fixture clears it around
 * each test.
 */
#include "engine/camera/components/CameraComponent.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "engine/camera/framing/CameraCandidates.h"
#include "engine/camera/controllers/DummyCameraController.h"
#include "engine/camera/controllers/FreeCameraController.h"
#include "engine/instance/componentcore/InstanceComponents.h"
#include "tests/engine/camera/CameraFixture.h"

namespace zyn::camera_test {

using CameraComponentTest = CameraFixture;

TEST_F(CameraComponentTest, AComponentWithOnlyItsDefaultCameraShowsIt) {
  Instance& owner = Owner(11);
  CameraComponent* c = Component(owner);
  ASSERT_NE(c, nullptr);
  // With false the call only looks the component up, so getting the same pointer proves that
  // registering made it.
  EXPECT_EQ(CameraComponentArray::Get().FindOrCreate(owner.handle, false), c);
  EXPECT_EQ(c->GetActiveLayer(), 0);
  ASSERT_NE(c->GetActiveController(), nullptr);
  EXPECT_EQ(c->GetActiveController()->GetKind(), DummyCameraController::kKind);
  // Layer 0 stands for the default entry, which lives in the component itself, so its address can
  // be compared.
  EXPECT_EQ(c->FindEntry(c->GetActiveController()), &c->defaultEntry);
}

TEST_F(CameraComponentTest, DataOfAKindWithoutControllerMakesNoComponentAndNoPush) {
  Instance& owner = Owner(12);
  // kCameraKindCount lies outside the controller table: the record can be placed and found, but no
  // controller can be made from it.
  const CameraDataHeader* unknown = Place(kUnknownKindId, Source(kCameraKindCount));
  EXPECT_EQ(CameraComponentArray::Get().RegisterCameraData(owner.handle, unknown), nullptr);
  EXPECT_EQ(CameraComponentArray::Get().Count(), 0u);
  CameraComponent* c = Component(owner);
  ASSERT_NE(c, nullptr);
  EXPECT_FALSE(c->PushCameraData(unknown, nullptr));
  EXPECT_FALSE(c->PushLayer1CameraData(kUnknownKindId, HandOverOptions()));
  EXPECT_TRUE(c->Layer(5).IsEmpty());
  EXPECT_TRUE(c->Layer(1).IsEmpty());
  // One count for each refused attempt: the registration, PushCameraData and PushLayer1CameraData.
  // The dummy camera of Component falls under its own kind.
  EXPECT_EQ(CameraComponentArray::Get().statistics.controllersByKind[kCameraKindCount], 3u);
}

TEST_F(CameraComponentTest, DeferredDataMakesTheComponentWhenTheInstancesCameraIsFirstAskedFor) {
  Instance& owner = Owner(13);
  packer::CameraDataSource source = Source(kCameraKindFree);
  source.deferred = true;
  const CameraDataHeader* data = Place(kFreeId, source);
  CameraComponentArray& cameras = CameraComponentArray::Get();
  // Null here means that the data is waiting, not that it was refused. The lookup below, which may
  // not create, finds nothing either.
  EXPECT_EQ(cameras.RegisterCameraData(owner.handle, data), nullptr);
  EXPECT_EQ(cameras.FindOrCreate(owner.handle, false), nullptr);
  // The first request for the instance's camera turns the waiting data into a component, and later
  // lookups return that same one.
  CameraComponent* made = GetInstanceCameraComponent(&owner);
  ASSERT_NE(made, nullptr);
  EXPECT_EQ(made->cameraData, data);
  EXPECT_EQ(cameras.FindOrCreate(owner.handle, true), made);
  // Without a component or waiting data there is none, as there is for no instance.
  EXPECT_EQ(GetInstanceCameraComponent(&Owner(15)), nullptr);
  EXPECT_EQ(GetInstanceCameraComponent(nullptr), nullptr);
  // A dying instance gets none.
  Instance& dying = Owner(14);
  // The data is registered while the instance is still alive, so the null below comes from the
  // removal flag and not from missing data.
  cameras.RegisterCameraData(dying.handle, data);
  dying.flags |= Instance::kQueuedForRemoval;
  EXPECT_EQ(cameras.FindOrCreate(dying.handle, true), nullptr);
}

TEST_F(CameraComponentTest, APlacementsEnabledCameraBlockReplacesTheObjectsCamera) {
  // Birth parameters: the tag, the enable byte at +4, the camera data record at +8.
  const std::vector<uint8_t> free = packer::WriteCameraData(Source(kCameraKindFree));
  constexpr int32_t kFreeKind = -1;  // what the free camera answers from GetKind
  struct Case {
    uint32_t tag;
    uint8_t enabled;
    int32_t kind;  // of the default camera made
  };
  // Both the tag and the enable byte must match. If either fails, the camera data registered for
  // the object is used, here the dummy.
  const Case cases[] = {
      {kPlacedCameraBlockTag, 1, kFreeKind},
      {kPlacedCameraBlockTag, 0, DummyCameraController::kKind},
      {kPlacedCameraBlockTag + 1, 1, DummyCameraController::kKind},
  };
  uint32_t id = 31;
  for (const Case& c : cases) {
    // Two header words and then the record, sized in words to keep the record aligned. This relies
    // on the record being a whole number of words long.
    std::vector<uint32_t> block(2 + free.size() / sizeof(uint32_t));
    block[0] = c.tag;
    // Written as a whole word; on a little-endian machine the flag lands in the byte at +4.
    block[1] = c.enabled;
    std::memcpy(block.data() + 2, free.data(), free.size());
    Instance& owner = Owner(++id);
    IntroComponent* intro = CreateIntroComponent(owner);
    ASSERT_NE(intro, nullptr);
    intro->birthParams = block.data();
    CameraComponent* component = Component(owner);
    ASSERT_NE(component, nullptr);
    EXPECT_EQ(component->GetActiveController()->GetKind(), c.kind) << "tag " << c.tag << " enabled " << int{c.enabled};
    // The component keeps a pointer into the birth parameters instead of a copy, so the block has
    // to outlive it.
    EXPECT_EQ(component->cameraData == reinterpret_cast<const CameraDataHeader*>(block.data() + 2),
              c.kind == kFreeKind);
    // Destroyed inside the loop, before the block that its camera data may point into goes out of
    // scope.
    CameraComponentArray::Get().DestroyComponent(owner.handle);
    IntroComponentTable().Remove(intro);
  }
}

TEST_F(CameraComponentTest, AStaleGroupHasNoTopAndTheActiveCameraFallsThrough) {
  // The groups are 40 on layer 1 and 50 on layer 4. An entry can be its layer's top only while its
  // group equals the layer's.
  CameraComponent* c = Component(Owner(15));
  RecordingController* base = PushRecording(*c, 1, 40);
  RecordingController* overlay = PushRecording(*c, 4, 50);
  EXPECT_EQ(c->GetActiveController(), overlay);
  EXPECT_EQ(c->GetActiveLayer(), 4);
  c->Layer(4).groupId = 51;  // its entries carry an older group: they only blend out
  EXPECT_EQ(c->GetActiveController(), base);
  EXPECT_EQ(c->GetActiveLayer(), 1);
}

TEST_F(CameraComponentTest, ControllerOptionsNeverReachTheTopLayer) {
  CameraComponent* c = Component(Owner(16));
  RecordingController* layer4 = PushRecording(*c, 4, 1);
  RecordingController* layer5 = PushRecording(*c, 5, -1);
  // The 3 must arrive unchanged as the pitch block on layer 4, while layer 5 keeps its initial 0.
  c->SetControllerOptions(3, true, false, false, false);
  EXPECT_EQ(layer4->pitchBlocked, 3);
  EXPECT_EQ(layer5->pitchBlocked, 0);
  EXPECT_EQ(c->optionBytes[0], 3);  // kept for the factory's later pushes
  // Stays 0 although the second argument is true.
  EXPECT_EQ(c->optionBytes[1], 0);
}

// Which cameras adopt the outgoing state when a layer is popped.
TEST_F(CameraComponentTest, APopHandsTheOutgoingCameraToTheHighestCameraLeftBelow) {
  struct Case {
    int32_t popped;
    std::vector<int32_t> filled;    // layers holding a camera (default always)
    std::vector<int32_t> adopting;  // 0: the default camera
  };
  const Case cases[] = {
      {5, {5, 3, 1}, {3}},       // the newest below at full weight stops the walk
      {4, {5, 4, 2}, {}},        // layer 5 still leads: nothing hands over
      {3, {3}, {0}},
      {2, {2, 1}, {1}},
      {1, {1}, {1}},             // layer 1 hands to itself, then stops at full weight
  };
  for (const Case& k : cases) {
    CameraComponentArray::Get().Clear();
    CameraComponent* c = Component(Owner(100 + static_cast<uint32_t>(k.popped)));
    // Indexed by layer number; slot 0 stays null because the default camera isn't a recording
    // controller.
    RecordingController* at[6] = {};
    for (int32_t layer : k.filled) at[layer] = PushRecording(*c, layer, layer == 1 ? 0 : 10 + layer, 0.0f, 50.0f);
    // Counts from before the pop, so that an adoption made during the pushes isn't charged to it.
    const int32_t adoptionsBefore[6] = {0, at[1] ? at[1]->adoptions : 0, at[2] ? at[2]->adoptions : 0,
                                        at[3] ? at[3]->adoptions : 0, at[4] ? at[4]->adoptions : 0,
                                        at[5] ? at[5]->adoptions : 0};
    // A marker for the default camera, which has no adoption counter: a hand-over overwrites its
    // state, so an x other than -1 means that it adopted.
    c->defaultEntry.state.position.x = -1.0f;
    c->defaultEntry.contributed = 0;  // a camera that showed last frame keeps its own state
    HandOverOptions options;
    // Group 0 pops whatever group holds the layer; layers 2 to 5 were pushed with groups 12 to 15.
    ASSERT_TRUE(c->PopLayer(k.popped, 0, &options)) << k.popped;
    for (int32_t layer = 1; layer <= 5; ++layer) {
      // The popped camera is leaving and isn't checked, except on layer 1, which hands over to
      // itself.
      if (at[layer] == nullptr || (layer == k.popped && layer != 1)) continue;
      const bool expected = std::find(k.adopting.begin(), k.adopting.end(), layer) != k.adopting.end();
      EXPECT_EQ(at[layer]->adoptions - adoptionsBefore[layer], expected ? 1 : 0) << k.popped << " " << layer;
    }
    const bool defaultAdopts = std::find(k.adopting.begin(), k.adopting.end(), 0) != k.adopting.end();
    EXPECT_EQ(c->defaultEntry.state.position.x == -1.0f, !defaultAdopts) << k.popped;
  }
}

TEST_F(CameraComponentTest, APopOfAnotherGroupOrOfAnEmptyLayerIsRefused) {
  CameraComponent* c = Component(Owner(17));
  HandOverOptions options;
  EXPECT_FALSE(c->PopLayer(3, 0, &options));
  PushRecording(*c, 3, 77);
  // A group that isn't 0 must match the layer's. After this refusal the entry is still there for
  // the matching pop below.
  EXPECT_FALSE(c->PopLayer(3, 78, &options));
  EXPECT_TRUE(c->PopLayer(3, 77, &options));
  // The layer gives up its group at once, while the entry itself stays until an update removes it.
  EXPECT_EQ(c->Layer(3).groupId, 0);
  // Time 0: the weight is gone at once and the entry leaves on the next update.
  EXPECT_EQ(c->Layer(3)[0].weight.GetValue(), 0.0f);
  // A step of zero is enough to remove an entry whose weight has already run out.
  c->Layer(3).Update(0.0f);
  EXPECT_TRUE(c->Layer(3).IsEmpty());
}

TEST_F(CameraComponentTest, ReleasingThePushedDataPopsItsLayerButNotTheComponentsOwnData) {
  CameraComponent* c = Component(Owner(18));
  const CameraDataHeader* free = Place(kFreeId, Source(kCameraKindFree));
  ASSERT_TRUE(c->PushLayer4CameraData(kFreeId, HandOverOptions()));
  EXPECT_EQ(c->GetActiveLayer(), 4);
  // The call only announces the release; the record stays placed, which lets the second half of
  // the test push the same id again.
  CameraComponentArray::Get().OnCameraDataReleased(kFreeId);
  EXPECT_EQ(c->GetActiveLayer(), 0);
  EXPECT_EQ(c->Layer(4)[0].weight.GetValue(), 0.0f);

  // This component was registered with the free camera's record, so that record is its own data
  // and releasing it leaves the push on layer 1 in place.
  CameraComponent* own = CameraComponentArray::Get().RegisterCameraData(Owner(19).handle, free);
  ASSERT_NE(own, nullptr);
  ASSERT_TRUE(own->PushLayer1CameraData(kFreeId, HandOverOptions()));
  CameraComponentArray::Get().OnCameraDataReleased(kFreeId);
  EXPECT_EQ(own->GetActiveLayer(), 1);
}

TEST_F(CameraComponentTest, ADisabledCategoryGatesPushesAndSwitches) {
  packer::CameraDataSource source = Source(kCameraKindFree);
  source.category = 5;
  Place(kFreeId, source);
  CameraComponent* c = Component(Owner(20));
  EXPECT_TRUE(CameraCategory::GetFlagA(5));
  // Flag A alone closes the category to switches and pushes; flag B is separate and stays set.
  CameraCategory::SetFlagA(5, false);
  EXPECT_TRUE(CameraCategory::GetFlagB(5));
  EXPECT_FALSE(c->SwitchCamera(kFreeId, nullptr));
  EXPECT_FALSE(c->PushLayer2CameraData(kFreeId, HandOverOptions(), false, false, false));
  // The reset opens the category again, and the same switch that was refused now succeeds.
  CameraComponentArray::Get().ResetCameraCategories();
  EXPECT_TRUE(c->SwitchCamera(kFreeId, nullptr));
  EXPECT_EQ(c->GetActiveLayer(), 3);
  // SwitchCamera works on layer 3 and uses the data id as the group, so a later pop can name the
  // camera by its id.
  EXPECT_EQ(c->Layer(3).groupId, static_cast<int32_t>(kFreeId));
}

TEST_F(CameraComponentTest, ATinyOriginShiftChangesNothing) {
  CameraComponent* c = Component(Owner(21));
  auto* dummy = static_cast<DummyCameraController*>(c->defaultEntry.controller);
  CameraComponentArray::Get().ShiftOrigin({0.00001f, 0.0f, 0.0f, 0.0f});
  EXPECT_EQ(dummy->position.x, 0.0f);
  CameraComponentArray::Get().ShiftOrigin({5.0f, 0.0f, 0.0f, 0.0f});
  // Exactly 5: the tiny shift was dropped and not saved up, or this would read 5.00001.
  EXPECT_EQ(dummy->position.x, 5.0f);
  EXPECT_EQ(c->baseState.position.x, 5.0f);
}

// A fading camera-bone overlay is cut short while the player moves fast under stick input.
TEST_F(CameraComponentTest, FastMovesUnderInputCutAFadingOverlayShort) {
  const struct Case {
    float stick;
    // Seconds of fade left after two frames. A full stick cuts it to 0.5; at 0.1 the three seconds
    // just run down by two frames, to about 2.93.
    float remaining;
  } cases[] = {{1.0f, 0.5f}, {0.1f, 3.0f - 2.0f / 30.0f}};
  for (const Case& k : cases) {
    CameraComponentArray::Get().Clear();
    // The instance is a player object, with id 70 or 61 so that the cases don't share one.
    Instance& hero = Owner(60 + static_cast<uint32_t>(k.stick * 10.0f), true);
    CameraComponent* c = Component(hero, true, 0);
    auto* base = new RecordingController(0.0f);
    // A recording controller replaces the dummy so that the test can set how fast the base camera
    // moves.
    c->SetDefaultController(hero.handle, base);
    ScriptedControls sticks;
    sticks.magnitude = k.stick;
    c->SetInput(&sticks);
    RecordingController* bone = PushRecording(*c, 4, 9);
    // Set before the first update, since the shortening is for camera-bone overlays and a
    // recording controller otherwise reports no kind.
    bone->kind = ICameraController::kCameraBoneKind;
    UpdateCameras();
    // Full weight is the starting point: the base is wholly covered before the fade begins.
    ASSERT_EQ(c->overlayWeight, 1.0f);
    HandOverOptions slow;
    slow.time = 3.0f;
    ASSERT_TRUE(c->PopLayer(4, 0, &slow));
    base->MoveTo(10.0f);
    UpdateCameras();  // the overlay still covered the base when this frame began
    // The frame that counts: 10 units in a thirtieth of a second is 300 units per second.
    base->MoveTo(20.0f);
    UpdateCameras();  // 10 units in 1/30 s: fast
    ASSERT_EQ(c->Layer(4).Count(), 1u);
    EXPECT_NEAR(c->Layer(4)[0].RemainingTime(), k.remaining, 1e-4f) << k.stick;
    // The controls live on this loop's stack, so the component must let go of them before they're
    // destroyed.
    c->SetInput(nullptr);
  }
}

TEST_F(CameraComponentTest, CandidatesComeFromPositiveDataIdsAndFromInstancesCameras) {
  Place(kFreeId, Source(kCameraKindFree));
  CameraCandidate fromData[CameraCandidate::kBuildCount];
  const uint32_t ids[CameraCandidate::kBuildCount] = {0, kFreeId, 0xFFFFFFFBu, kDummyId};
  // 0 is skipped, and so is 0xFFFFFFFB, which is -5 as a signed number. The two ids left are
  // packed to the front. kDummyId hasn't been placed yet, so an id needn't resolve to become a
  // candidate.
  EXPECT_EQ(BuildCameraCandidatesFromData(fromData, ids, nullptr), 2u);
  EXPECT_EQ(fromData[0].cameraData, kFreeId);
  EXPECT_EQ(fromData[1].cameraData, kDummyId);
  EXPECT_EQ(fromData[0].score, CameraCandidate::kUnscored);
  EXPECT_EQ(fromData[0].source, nullptr);

  Instance& shown = Owner(80);
  CameraComponent* c = Component(shown);
  c->baseState.position.x = 42.0f;
  CameraCandidate fromInstances[CameraCandidate::kBuildCount];
  Instance* const instances[CameraCandidate::kBuildCount] = {nullptr, &shown, nullptr, nullptr};
  const uint32_t data[CameraCandidate::kBuildCount] = {1, 2, 3, 4};
  ASSERT_EQ(BuildCameraCandidatesFromInstances(fromInstances, instances, data), 1u);
  EXPECT_EQ(fromInstances[0].source, &shown);
  // The data is paired by input position, not by output slot: the instance stood at index 1, so it
  // takes 2 although it lands in slot 0.
  EXPECT_EQ(fromInstances[0].cameraData, 2u);
  // The candidate starts from the state that the instance's component shows, here the base state
  // set above.
  EXPECT_EQ(fromInstances[0].state.position.x, 42.0f);
}

}  // namespace zyn::camera_test
