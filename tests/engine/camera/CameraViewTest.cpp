/*
 * Exercises the views that camera components feed: how sources are added, faded, cut and dropped,
 * and what the views pass on to listeners, aim assist and settings. A typical test makes an owner,
 * gives it a component whose controller records its updates, runs UpdateCameras and reads the
 * view's stored state. Players and listeners are test doubles placed in service slots by scoped
 * objects, so they have to be in place before the component or update that reads them. The
 * expected blends rest on a real step of 1/30 s.
 */
#include "engine/camera/CameraView.h"

#include <gtest/gtest.h>

#include "engine/camera/components/CameraPlayers.h"
#include "engine/core/containers/HashPrimes.h"
#include "platform/registry/SettingsFile.h"
#include "tests/engine/camera/CameraFixture.h"
#include "tests/support/TempFolder.h"

namespace zyn::camera_test {

// Players on views, as the test sets them.
class ListedPlayers final : public CameraPlayers {
 public:
  uint32_t Count() override { return static_cast<uint32_t>(players.size()); }
  CameraPlayer Get(uint32_t index) override { return players[index]; }
  bool IsLookInverted(bool) override { return false; }
  bool FindTargetingEntry(InstanceHandle instance, uint32_t* flags) override {
    // Just the one instance in `targeted` has an entry; for others `flags` is left unwritten, so a
    // caller has to look at the result first.
    if (!(instance == targeted)) return false;
    *flags = targetingFlags;
    return true;
  }
  std::vector<CameraPlayer> players;
  InstanceHandle targeted = {0, 0};
  uint32_t targetingFlags = 0;
};

class CameraViewTest : public CameraFixture {
 protected:
  /// A component in view `key` (or none) whose default camera records and stands at x.
  CameraComponent* Recording(Instance& owner, RecordingController** out, float x, bool inView = true,
                             uint32_t key = 0) {
    // With inView false the component exists but feeds no view until a test calls SetViewSource
    // for its owner.
    CameraComponent* c = Component(owner, inView, key);
    auto* controller = new RecordingController(x);
    // The component gets the raw pointer and the test keeps a copy for reading and scripting;
    // nothing here deletes it.
    c->SetDefaultController(owner.handle, controller);
    *out = controller;
    return c;
  }

  CameraComponentArray& cameras = CameraComponentArray::Get();
};

TEST_F(CameraViewTest, TheFirstSourceShowsAtOnceAndTheSameSourceTwiceChangesNothing) {
  Instance& owner = Owner(31);
  CameraComponent* c = Component(owner, true, 0);
  ASSERT_NE(c, nullptr);
  const CameraView* view = cameras.FindView(0);
  ASSERT_NE(view, nullptr);
  ASSERT_EQ(view->sources.Count(), 1u);
  // There is nothing to fade from, so the first source starts at full weight.
  EXPECT_EQ(view->sources[0].weight.GetValue(), 1.0f);
  EXPECT_EQ(c->isViewSource, 1);
  HandOverOptions slow;
  slow.time = 5.0f;
  // The owner is already the view's source, so the five second fade must neither add a second
  // entry nor restart the weight from 0.
  EXPECT_EQ(cameras.SetViewSource(0, owner.handle, &slow), c);
  EXPECT_EQ(view->sources.Count(), 1u);
  EXPECT_EQ(view->sources[0].weight.GetValue(), 1.0f);
  EXPECT_EQ(cameras.Find(0), c);
  EXPECT_EQ(cameras.Find(3), nullptr);
  CameraState missing;
  // Set to a wrong value first, so that finding the default afterwards proves the call wrote it
  // for a view that does not exist.
  missing.fieldOfView = 0.0f;
  cameras.GetViewRenderState(&missing, 3);
  EXPECT_EQ(missing.fieldOfView, CameraState::kDefaultFieldOfView);
  // Moving a component that feeds one view to another is refused.
  EXPECT_EQ(c->SetView(2, &slow), nullptr);
}

TEST_F(CameraViewTest, ANewSourceCrossFadesAndTheOlderOneLeavesWhenItIsFull) {
  RecordingController* first = nullptr;
  RecordingController* second = nullptr;
  Instance& a = Owner(32);
  Instance& b = Owner(33);
  CameraComponent* ca = Recording(a, &first, 10.0f);
  CameraComponent* cb = Recording(b, &second, 20.0f, false);
  HandOverOptions options;
  options.time = 0.2f;
  ASSERT_EQ(cameras.SetViewSource(0, b.handle, &options), cb);
  UpdateCameras();  // one real step of 1/30 s: a sixth of the way
  CameraState shown;
  cameras.GetStoredCameraState(&shown, 0);
  // The weight is (1/30) / 0.2 = 1/6, so the view stands at 10 + (20 - 10) / 6 = 11.67.
  EXPECT_NEAR(shown.position.x, 10.0f + 10.0f / 6.0f, 1e-3f);
  EXPECT_NEAR(cb->viewWeight, 1.0f / 6.0f, 1e-5f);
  // Six more steps make seven, or 0.233 s, which is clear of the 0.2 s fade; stopping at six would
  // leave the end to rounding.
  for (int frame = 0; frame < 6; ++frame) UpdateCameras();
  EXPECT_EQ(cameras.GetViewSourceCount(0), 1u);
  EXPECT_EQ(ca->isViewSource, 0);
  cameras.GetStoredCameraState(&shown, 0);
  EXPECT_NEAR(shown.position.x, 20.0f, 1e-4f);
  // The non-player component that left the view freezes.
  const int32_t frozen = first->updates;
  UpdateCameras();
  EXPECT_EQ(first->updates, frozen);
  EXPECT_EQ(cameras.GetViewSourceComponent(0), cb);
}

TEST_F(CameraViewTest, AHandOverBeyondItsLimitsIsACut) {
  RecordingController* first = nullptr;
  RecordingController* second = nullptr;
  Instance& b = Owner(35);
  Recording(Owner(34), &first, 0.0f);
  Recording(b, &second, 500.0f, false);
  // A cut takes a turn as well as a move, so the second camera is given a turn besides its
  // distance.
  second->turn = 3.0f;
  second->reportChange = true;
  // 250000 is 500 squared, the gap between the two cameras, against a limit of 100, which is 10
  // units squared. The two second fade is therefore dropped.
  second->report = {250000.0f, 0.0f, 0.0f, 1};
  HandOverOptions options;
  options.time = 2.0f;
  options.maxDistanceSquared = 100.0f;
  cameras.SetViewSource(0, b.handle, &options);
  const CameraView* view = cameras.FindView(0);
  // The new source is listed after the old one and is at full weight before any update; the old
  // one leaves in the next update.
  EXPECT_EQ(view->sources[1].weight.GetValue(), 1.0f);
  UpdateCameras();
  EXPECT_EQ(cameras.GetViewSourceCount(0), 1u);
  EXPECT_EQ(cameras.cameraCut, 1);  // 500 units in a frame
  UpdateCameras();
  // The cut flag stands for one frame: the next update, in which the camera does not move, clears
  // it.
  EXPECT_EQ(cameras.cameraCut, 0);
}

TEST_F(CameraViewTest, TheStepsAreCappedAtAFifteenthOfASecond) {
  RecordingController* controller = nullptr;
  Recording(Owner(36), &controller, 0.0f);
  shell.gameStep = 10.0f;  // a long frame
  UpdateCameras();
  EXPECT_FLOAT_EQ(controller->lastDt, 1.0f / 15.0f);
  shell.gameStep = 0.0f;  // paused, real time runs: the controller mixes by its factor
  controller->realTimeFactor = 1.0f;
  UpdateCameras();
  // The game step is 0, so with a factor of 1 the whole step comes from real time, 1/30 s, which
  // is below the cap.
  EXPECT_FLOAT_EQ(controller->lastDt, 1.0f / 30.0f);
}

TEST_F(CameraViewTest, AnExclusiveSourceBlendsInLastUnlessAPlayersTopLayerLeads) {
  RecordingController* exclusive = nullptr;
  Instance& shown = Owner(37);
  Recording(shown, &exclusive, 20.0f);
  exclusive->exclusive = 1;
  Instance& hero = Owner(38, true);
  CameraComponent* player = Component(hero);
  ListedPlayers players;
  // Listing the hero on view 0 lets her component's overlay reach the same view that the exclusive
  // source feeds.
  players.players.push_back({0, hero.handle, nullptr, false, {0, 0}});
  ScopedService<CameraPlayers> usePlayers(CameraPlayersSlot(), players);
  const struct Case {
    int32_t overlayLayer;
    float x;
  } cases[] = {{3, 20.0f}, {5, 30.0f}};
  for (const Case& k : cases) {
    // Without this the overlay pushed by the first case would still be there in the second.
    for (int32_t n = 3; n <= 5; ++n) player->Layer(n).Clear();
    PushRecording(*player, k.overlayLayer, 9, 0.0f, 30.0f);
    UpdateCameras();
    // The overlay is at full weight in both cases, so the layer alone decides: on layer 3 the
    // exclusive camera at 20 shows, on layer 5 the overlay at 30.
    EXPECT_EQ(player->overlayWeight, 1.0f);
    CameraState view;
    cameras.GetStoredCameraState(&view, 0);
    EXPECT_NEAR(view.position.x, k.x, 1e-4f) << k.overlayLayer;
  }
}

// Listeners as the sound side would keep them: one per view, players attached, moved to the
// view's camera, gone with the view.
class CountingListeners final : public CameraViewListeners {
 public:
  void* Create(uint32_t) override {
    ++made;
    // The address of the counter serves as a non-null token; the callbacks never read through it.
    return &made;
  }
  void Attach(void*, InstanceHandle instance) override { attached.push_back(instance); }
  void Move(void*, const Matrix& transform) override { lastX = transform.m[3][0]; }
  void Destroy(void* listener) override { destroyed += listener != nullptr ? 1 : 0; }
  int made = 0;
  int destroyed = 0;
  std::vector<InstanceHandle> attached;
  float lastX = -1.0f;
};

TEST_F(CameraViewTest, AViewsListenerFollowsItsCameraAndGoesWithTheView) {
  CountingListeners listeners;
  ScopedService<CameraViewListeners> useListeners(CameraViewListenersSlot(), listeners);
  ListedPlayers players;
  Instance& hero = Owner(39, true);
  // The player is listed on view 2 before the component creates that view, because the listener
  // attaches the view's players when it is made.
  players.players.push_back({2, hero.handle, nullptr, false, {0, 0}});
  ScopedService<CameraPlayers> usePlayers(CameraPlayersSlot(), players);
  RecordingController* controller = nullptr;
  Instance& owner = Owner(40);
  Recording(owner, &controller, 12.0f, true, 2);
  EXPECT_EQ(listeners.made, 1);
  ASSERT_EQ(listeners.attached.size(), 1u);
  EXPECT_EQ(listeners.attached[0], hero.handle);
  EXPECT_NE(cameras.GetViewListener(2), nullptr);
  EXPECT_EQ(cameras.GetViewListener(0), nullptr);
  UpdateCameras();
  EXPECT_EQ(listeners.lastX, 12.0f);
  Vector3 screen;
  CameraComponent* c = cameras.Find(2);
  ASSERT_NE(c, nullptr);
  EXPECT_TRUE(c->ProjectToScreen(&screen, {12.0f, 50.0f, 0.0f, 0.0f}));  // straight ahead
  EXPECT_NEAR(screen.x, 0.0f, 1e-4f);
  EXPECT_NEAR(screen.z, 50.0f, 1e-3f);
  EXPECT_FALSE(c->ProjectToScreen(&screen, {12.0f, -50.0f, 0.0f, 0.0f}));  // behind
  // The component was the view's last source, so the view goes with it and takes its listener
  // along.
  cameras.DestroyComponent(owner.handle);
  EXPECT_EQ(listeners.destroyed, 1);
  EXPECT_EQ(cameras.FindView(2), nullptr);
}

TEST_F(CameraViewTest, AimAssistTakesAnInstanceByItsObjectItsFlagsAndItsTargetingEntry) {
  ListedPlayers players;
  ScopedService<CameraPlayers> usePlayers(CameraPlayersSlot(), players);
  ObjectData untargetable;
  // This bit of the object's flag word alone makes an otherwise plain instance untargetable, as
  // the last case shows.
  untargetable.flagWord = 1u << 1;
  const struct Case {
    uint16_t flags;
    bool entry;
    uint32_t entryFlags;
    const ObjectData* object;
    bool targetable;
  } cases[] = {
      {0, false, 0, nullptr, true},
      {Instance::kCorpse, false, 0, nullptr, false},
      {Instance::kNpcFlag, true, 0, nullptr, true},
      {Instance::kNpcFlag | Instance::kCorpse, true, 0, nullptr, true},  // the entry decides
      {Instance::kNpcFlag, true, 1, nullptr, false},
      {Instance::kNpcFlag | Instance::kCorpse, false, 0, nullptr, false},
      {0, false, 0, &untargetable, false},
  };
  uint32_t id = 70;
  for (const Case& c : cases) {
    // A fresh instance per case keeps flags and object data from carrying over into the next one.
    Instance& target = Owner(id++);
    target.flags = c.flags;
    target.objectData = c.object;
    // For an NPC the targeting entry has the say: with an entry even a corpse is targetable unless
    // bit 0 of the entry's flags is set, and without one the corpse flag refuses it.
    players.targeted = c.entry ? target.handle : InstanceHandle{0, 0};
    players.targetingFlags = c.entryFlags;
    EXPECT_EQ(IsAimAssistTargetable(&target), c.targetable) << c.flags << " " << c.entry;
  }
  EXPECT_FALSE(IsAimAssistTargetable(nullptr));
}

TEST_F(CameraViewTest, TheViewMapTakesItsSizeFromTheSettings) {
  ::test::TempFolder folder;
  ::test::ScopedEnv config("XDG_CONFIG_HOME", folder.Path().c_str());
  struct Case {
    const char* what;
    bool stored;
    uint32_t value;
    uint32_t size;
  };
  const Case cases[] = {
      {"no setting", false, 0, CameraComponentArray::kDefaultViewMapSize},
      {"a size", true, 30, 30},
      {"the largest", true, CameraComponentArray::kMaxViewMapSize, CameraComponentArray::kMaxViewMapSize},
      {"zero", true, 0, CameraComponentArray::kDefaultViewMapSize},
      {"too large", true, CameraComponentArray::kMaxViewMapSize + 1, CameraComponentArray::kDefaultViewMapSize},
  };
  // The cases share one settings file and run in order, so the one without a setting has to come
  // first.
  for (const Case& c : cases) {
    if (c.stored) {
      platform::SettingsFile settings(platform::SettingsFile::DefaultPath());
      ASSERT_TRUE(settings.WriteDword(kCameraSettingsKey, kViewMapSizeName, c.value));
    }
    EXPECT_EQ(CameraComponentArray::ReadViewMapSize(), c.size) << c.what;
  }
  // A new array sizes its map from the setting.
  ASSERT_TRUE(platform::SettingsFile(platform::SettingsFile::DefaultPath()).WriteDword(kCameraSettingsKey,
                                                                                      kViewMapSizeName, 30));
  const CameraComponentArray fresh;
  // The buckets are not the setting itself but the prime that HashPrimeAtLeast picks for 30.
  EXPECT_EQ(fresh.ViewBucketCount(), HashPrimeAtLeast(30));
}

}  // namespace zyn::camera_test
