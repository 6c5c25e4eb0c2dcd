// The spline component on a 100-frame path: loop modes (once, loop, counted, back and forth),
// target frames across a wrap, clip ranges, frame-range events, seeks, the script's
// notifications, and births from the authored settings or a saved play state.

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/statics/Service.h"
#include "engine/instance/drawing/DebugPrimitiveSink.h"
#include "engine/instance/Instance.h"
#include "engine/instance/units/IntroRecord.h"
#include "engine/instance/InstanceSplineParts.h"
#include "engine/instance/components/SplinePlayback.h"
#include "engine/instance/components/uberjoints/UberTrackParts.h"
#include "engine/spline/SplineComponent.h"
#include "engine/spline/SplineComponentPlayback.h"
#include "engine/spline/SplineInstanceParts.h"
#include "engine/spline/SplineMotion.h"
#include "tools/packer/units/SplineCurveWriter.h"

namespace {

using zyn::SplineComponent;
using Log = std::vector<std::string>;
// Equals the time of the last point FreshPath writes. One update moves one frame, so the update
// counts below follow from frame distances.
constexpr int32_t kLastFrame = 100;
// Must not be 0: a component without a listener reports direction changes with listener 0 and
// keeps loop mode and frame range messages to itself.
constexpr uint32_t kListener = 9;

// Loaded path data sits below 2 GiB: static storage.
struct PathData {
  // The written curves are copied into these fixed buffers, so a test that adds more points must
  // check that its curve still fits in 256 bytes.
  alignas(16) zyn::SplineMotion motion;
  alignas(16) uint8_t position[256];
  alignas(16) uint8_t rotation[256];
  zyn::IntroRecord placement;
};

// One static path serves all tests. Rewriting it also changes the data under a component made
// earlier, so a test works with one path at a time.
PathData& Path() {
  static PathData data;
  return data;
}

// A path along x over 100 frames (x = frame), with a rotation channel unless asked not to.
PathData& FreshPath(uint32_t pathWord = 0, bool withRotation = false) {
  PathData& data = Path();
  // Clears the curve pointers, clip range and matrix left by the previous test. The rotation
  // pointer then stays null unless the branch below sets it.
  std::memset(&data, 0, sizeof(data));
  packer::SplineCurveWriter positions;
  // Tangents of 100 over a rise of 100 cancel the easing of the cubic, which leaves a straight
  // line at constant speed: frame 30 gives x = 30.
  positions.AddPoint(0.0f, {0, 0, 0, 1}, {100, 0, 0, 0}, {100, 0, 0, 0});
  positions.AddPoint(100.0f, {100, 0, 0, 1}, {100, 0, 0, 0}, {100, 0, 0, 0});
  const std::vector<uint8_t> bytes = positions.WriteVectorCurve();
  std::memcpy(data.position, bytes.data(), bytes.size());
  data.motion.position = reinterpret_cast<const zyn::VectorCurve*>(data.position);
  if (withRotation) {
    packer::SplineCurveWriter keys;
    keys.AddKey(0.0f, {0, 0, 0, 1});
    // The quaternion (0, 0, 1, 0) is a half turn about z, so at frame 100 the first matrix element
    // is the cosine of 180 degrees, -1.
    keys.AddKey(100.0f, {0, 0, 1, 0});
    const std::vector<uint8_t> rotation = keys.WriteRotationCurve();
    std::memcpy(data.rotation, rotation.data(), rotation.size());
    data.motion.rotation = reinterpret_cast<const zyn::RotationCurve*>(data.rotation);
  }
  data.motion.pathWord = pathWord;
  // Birth starts from a placement and gets to the path through this pointer. A placement where it
  // is null yields no component.
  data.placement.splineRoot = data.motion.matrix;
  return data;
}

// Turns the component's notifications into lines of text, so one comparison checks their kind,
// arguments, order and number. Segment moves and debug traces go into lists of their own and do
// not disturb the log.
class RecordingSplineParts final : public zyn::SplineComponentParts {
 public:
  void OnDirectionChanged(zyn::Instance&, uint32_t listener, int32_t old) override {
    log.push_back("direction " + std::to_string(listener) + " " + std::to_string(old));
  }
  void OnLoopModeChanged(zyn::Instance&, uint32_t listener, int32_t mode, int32_t old) override {
    log.push_back("loop " + std::to_string(listener) + " " + std::to_string(mode) + " " + std::to_string(old));
  }
  void OnClipWrapped(zyn::Instance&, uint32_t listener, int32_t from, int32_t to) override {
    log.push_back("clip " + std::to_string(listener) + " " + std::to_string(from) + " " + std::to_string(to));
  }
  void OnFrameRange(zyn::Instance&, uint32_t listener, uint32_t id, int32_t direction, bool entered) override {
    log.push_back(std::string(entered ? "entered " : "left ") + std::to_string(listener) + " " + std::to_string(id) +
                  " " + std::to_string(direction));
  }
  // The path runs along x, so the x part of the delta tells the whole move.
  void MoveSegments(zyn::Instance&, const zyn::Vector3& delta) override { moved.push_back(delta.x); }
  void SetThirdVector(zyn::Instance&, const zyn::Vector3&) override {}
  bool FindSavedPlay(const zyn::Instance&, zyn::SplineSavedPlay& out) override {
    // The output is filled in even when the answer is false, so the return value alone says
    // whether a saved play exists.
    out = saved;
    return hasSaved;
  }
  void DebugText(const char* line) override { traced.emplace_back(line); }
  bool hasSaved = false;
  Log traced;
  zyn::SplineSavedPlay saved = {};
  Log log;
  std::vector<float> moved;
};

class SplineComponentTest : public testing::Test {
 protected:
  SplineComponent& Make(uint32_t pathWord = 0, bool withRotation = false) {
    PathData& data = FreshPath(pathWord, withRotation);
    spline_.reset(new SplineComponent(owner_, &data.motion));
    return *spline_;
  }
  // Runs updates until the frame is reached or `limit` updates ran; answers the updates.
  int RunTo(SplineComponent& spline, int32_t frame, int limit = 400) {
    // The frame is tested after an update, so a component already on the wanted frame has to come
    // round to it again. The loop does not notice a stopped path: it runs to the limit and answers
    // -1.
    for (int n = 1; n <= limit; ++n) {
      spline.Update();
      if (spline.GetFrame() == frame) return n;
    }
    return -1;
  }

  // Members are destroyed in reverse order: the service override goes first, then the recorder,
  // then the component, and last the instance it was made on. Keep the instance above the
  // component.
  zyn::Instance owner_;
  std::unique_ptr<SplineComponent> spline_;
  RecordingSplineParts parts_;
  zyn::ScopedService<zyn::SplineComponentParts> useParts_{zyn::SplineComponentPartsSlot(), parts_};
};

TEST_F(SplineComponentTest, OnceForwardPlaysToTheEndAndStops) {
  SplineComponent& spline = Make();
  spline.SetLoopMode(1);
  spline.SeekFrame(0);
  spline.Play();
  EXPECT_EQ(RunTo(spline, kLastFrame), 100);
  EXPECT_EQ(spline.state & SplineComponent::kPlayingState, 0u) << "stopped at the end";
  EXPECT_FLOAT_EQ(owner_.position.x, 100.0f);
  spline.Update();
  EXPECT_EQ(spline.GetFrame(), kLastFrame) << "a stopped path does nothing";
}

TEST_F(SplineComponentTest, BackAndForthTurnsAtTheEndsTellingTheScript) {
  SplineComponent& spline = Make();
  spline.listener = kListener;
  spline.SetLoopMode(4);
  spline.SeekFrame(98);
  spline.Play();
  // Setting the loop mode with a listener is itself reported, so the setup's messages are dropped
  // before the part under test.
  parts_.log.clear();
  spline.Update();
  spline.Update();
  EXPECT_EQ(spline.GetFrame(), kLastFrame);
  EXPECT_NE(spline.flags & SplineComponent::kReverse, 0);
  EXPECT_NE(spline.state & SplineComponent::kReverseState, 0u);
  // The turn happens in the update that reaches frame 100, from 98 through 99. The message carries
  // the listener, 9, and the old direction, 1 for forward.
  EXPECT_EQ(parts_.log, (Log{"direction 9 1"}));
  spline.Update();
  EXPECT_EQ(spline.GetFrame(), 99) << "on its way back";
  EXPECT_EQ(RunTo(spline, 0), 99);
  spline.Update();
  EXPECT_EQ(spline.flags & SplineComponent::kReverse, 0) << "forward again at the start";
}

TEST_F(SplineComponentTest, ACountedLoopSeeksTheStartForEachLoopLeftThenStops) {
  SplineComponent& spline = Make();
  spline.SetLoopMode(3);
  // Two loops left means three passes: the first two ends lower the count to 1 and then 0, and the
  // third finds nothing left and stops.
  spline.loopsLeft = 2;
  spline.SeekFrame(0);
  spline.Play();
  int ends = 0;
  // Three passes need about 300 updates. The bound of 400 keeps a path that never stops from
  // hanging the test.
  for (int n = 0; n < 400 && (spline.state & SplineComponent::kPlayingState) != 0; ++n) {
    const int16_t before = spline.loopsLeft;
    spline.Update();
    // A changed count marks an end of the path, and the seek back to frame 0 must happen within
    // that same update.
    if (spline.loopsLeft != before) {
      ++ends;
      EXPECT_EQ(spline.GetFrame(), 0) << "sought to the start";
    }
  }
  EXPECT_EQ(ends, 2);
  EXPECT_EQ(spline.loopsLeft, 0);
  EXPECT_EQ(spline.state & SplineComponent::kPlayingState, 0u) << "the third end stops it";
}

TEST_F(SplineComponentTest, ATargetAcrossTheWrapIsReachedOncePassed) {
  SplineComponent& spline = Make();
  spline.SetLoopMode(2);
  spline.SeekFrame(95);
  spline.MoveToFrame(10);
  EXPECT_NE(spline.flags & SplineComponent::kReverse, 0) << "MoveToFrame never wraps: it turns back";
  // Forcing the direction forward keeps the target of 10. With 95 as the start, it can now be
  // reached just by wrapping, which loop mode 2 allows.
  spline.SetDirection(1);
  spline.Update();
  EXPECT_EQ(spline.GetFrame(), 96);
  const int updates = RunTo(spline, 10);
  // Frames 100 and 0 share one update. Going from 96 to 100 takes 4 and from there to 10 takes 10
  // more, 14 in all.
  EXPECT_EQ(updates, 14) << "96 to 100, wrap, then 0 to 10";
  EXPECT_EQ(spline.state & SplineComponent::kPlayingState, 0u);
  EXPECT_EQ(spline.flags & SplineComponent::kTargetMode, 0);
}

TEST_F(SplineComponentTest, PlayingToAFrameBehindLoopsToReachIt) {
  SplineComponent& spline = Make();
  spline.SeekFrame(50);
  spline.PlayToFrame(20, 1);
  // The target, 20, lies behind frame 50 for forward play, so the call switches to looping by
  // itself. Reaching it takes 50 updates to the end and 20 after the wrap.
  EXPECT_EQ(spline.LoopMode(), 2) << "behind going forward";
  EXPECT_EQ(RunTo(spline, 20), 70);
  EXPECT_EQ(spline.state & SplineComponent::kPlayingState, 0u);
  spline.PlayToFrame(20, 1);
  EXPECT_EQ(spline.state & SplineComponent::kPlayingState, 0u) << "already there: seek and stop";
}

TEST_F(SplineComponentTest, ALoopingClipWrapsToItsStartTellingTheScript) {
  SplineComponent& spline = Make();
  spline.listener = kListener;
  spline.SetLoopMode(2);
  spline.SetClip(20, 40);
  spline.SeekFrame(38);
  spline.Play();
  parts_.log.clear();
  spline.Update();
  spline.Update();
  EXPECT_EQ(spline.GetFrame(), 20);
  // The path goes from 38 to 39, and the next update reaches the clip's end at 40 and lands on 20
  // at once. The message gives the listener, the end left and the start entered.
  EXPECT_EQ(parts_.log, (Log{"clip 9 40 20"}));
  spline.SetLoopMode(1);
  // No new Play is needed: the looping clip never stopped, so the next update goes from 39 to 40
  // and ends there under mode 1.
  spline.SeekFrame(39);
  spline.Update();
  EXPECT_EQ(spline.GetFrame(), 40);
  EXPECT_EQ(spline.state & SplineComponent::kPlayingState, 0u) << "a clip played once ends at its end";
  // Out-of-range bounds are read after an update has run, by which time the start of -3 has become
  // 0 and the end of -1 has become 100.
  spline.SetClip(-3, -1);
  spline.SeekFrame(50);
  spline.Play();
  spline.Update();
  EXPECT_EQ(spline.clipStart, 0);
  EXPECT_EQ(spline.clipEnd, kLastFrame) << "-1 is the path's last frame";
}

TEST_F(SplineComponentTest, FrameRangesAreEnteredAndLeftWithAListenerOnly) {
  SplineComponent& spline = Make();
  spline.SetLoopMode(1);
  spline.SetFrameEvent(7, 10, 20);
  spline.SetFrameEvent(3, 50, 60);
  // Setting an id a second time must not add another entry, so two events remain. They are kept in
  // id order, although 7 was set before 3.
  spline.SetFrameEvent(7, 10, 20);
  ASSERT_EQ(spline.frameEvents.size(), 2u);
  EXPECT_EQ(spline.frameEvents[0].id, 3u) << "sorted by id";
  spline.SeekFrame(9);
  spline.Play();
  spline.Update();
  spline.Update();
  EXPECT_TRUE(parts_.log.empty()) << "no listener";
  spline.listener = kListener;
  spline.SeekFrame(9);
  spline.Update();
  spline.Update();
  // Frames 10 and 11 both lie in the range, yet one message comes: the event marks the crossing
  // into the range, not each frame spent there.
  EXPECT_EQ(parts_.log, (Log{"entered 9 7 1"}));
  // The seek from 11 to 20 stays inside the range of 10 to 20, and the update to 21 is the step
  // that leaves it.
  spline.SeekFrame(20);
  spline.Update();
  EXPECT_EQ(parts_.log.back(), "left 9 7 1");
  spline.RemoveFrameEvent(7);
  EXPECT_FALSE(spline.HasFrameEvent(7));
  EXPECT_TRUE(spline.HasFrameEvent(3));
}

TEST_F(SplineComponentTest, SeeksClampToTheLastFrameAndMoveTheSegments) {
  SplineComponent& spline = Make(0, true);
  spline.SeekFrame(10);
  spline.SeekFrame(-5);
  EXPECT_EQ(spline.GetFrame(), kLastFrame);
  spline.SeekFrame(500);
  EXPECT_EQ(spline.GetFrame(), kLastFrame);
  // Segments receive differences, not positions: 0 to 10 gives 10, then 10 to 100 gives 90. The
  // seek to 500 is clamped to where the path already stands and still reports a move of 0.
  EXPECT_EQ(parts_.moved, (std::vector<float>{10.0f, 90.0f, 0.0f}));
  EXPECT_FLOAT_EQ(Path().motion.matrix[0], -1.0f) << "the rotation's half turn about z";
}

TEST_F(SplineComponentTest, DirectionAndLoopModeChangesAreToldOnce) {
  SplineComponent& spline = Make();
  spline.SetDirection(1);
  EXPECT_TRUE(parts_.log.empty()) << "forward already";
  spline.ToggleDirection();
  spline.SetLoopMode(2);
  // Up to here there was no listener, so the toggle was logged with listener 0 and the change to
  // mode 2 was not logged. Setting 2 again changes nothing, which leaves the change from 2 to 3 as
  // the one loop message.
  spline.listener = kListener;
  spline.SetLoopMode(2);
  spline.SetLoopMode(3);
  EXPECT_EQ(parts_.log, (Log{"direction 0 1", "loop 9 3 2"}))
      << "a loop mode change is told only with a listener, and only when it changes";
  // The loop mode is also written into the curve's own header, because the cursor that walks the
  // curve decides there whether to wrap or clamp.
  EXPECT_EQ(Path().motion.position.Get()->header.flags & zyn::kSplineLoopModeBits, zyn::kSplineCounted);
}

TEST_F(SplineComponentTest, BirthTakesTheAuthoredPlaySettings) {
  // The path word packs the loop kind, here 2, with flag bits. The clip frames set below are used
  // because the clip bit is on.
  PathData& data = FreshPath(2 | zyn::SplineMotion::kPathReverse | zyn::SplineMotion::kPathClip);
  data.motion.clipStart = 5;
  data.motion.clipEnd = 30;
  spline_.reset(SplineComponent::CreateAtBirth(owner_, &data.placement, {}));
  ASSERT_NE(spline_, nullptr);
  EXPECT_EQ(spline_->LoopMode(), 2);
  EXPECT_NE(spline_->flags & SplineComponent::kPlaying, 0);
  EXPECT_NE(spline_->flags & SplineComponent::kReverse, 0);
  EXPECT_EQ(spline_->clipEnd, 30);
  EXPECT_EQ(data.motion.position.Get()->header.flags & zyn::kSplineLoopModeBits, zyn::kSplineLoop);

  FreshPath(3);
  spline_.reset(SplineComponent::CreateAtBirth(owner_, &Path().placement, {}));
  EXPECT_EQ(spline_->state & SplineComponent::kPlayingState, 0u) << "kind 3 does not play";
  // A disabled path gives no component even though its placement and curves are good.
  spline_.reset(SplineComponent::CreateAtBirth(owner_, &Path().placement, {.pathDisabled = true}));
  EXPECT_EQ(spline_, nullptr);
  zyn::IntroRecord none = {};
  EXPECT_EQ(SplineComponent::CreateAtBirth(owner_, &none, {}), nullptr);
}

TEST_F(SplineComponentTest, APathSavedLoopingIsRestoredLoopingOverChannelsAuthoredToStop) {
  FreshPath(1);
  // The save says looping and playing while the path word says to play once. The saved state has
  // to win, and it must reach the curve header too, or the curve would clamp at frame 100.
  const SplineComponent::SavedPlay saved = {SplineComponent::kLoopForever | SplineComponent::kPlaying, 99, 0, -1};
  spline_.reset(SplineComponent::CreateAtBirth(owner_, &Path().placement, {}, &saved));
  EXPECT_EQ(spline_->GetFrame(), 99);
  EXPECT_EQ(Path().motion.position.Get()->header.flags & zyn::kSplineLoopModeBits, zyn::kSplineLoop);
  spline_->Update();
  spline_->Update();
  // From 99 the first update reaches the end, which is also frame 0, and the second moves on to
  // frame 1.
  EXPECT_EQ(spline_->GetFrame(), 1) << "wrapped at the end";
  EXPECT_NE(spline_->state & SplineComponent::kPlayingState, 0u);
}

TEST_F(SplineComponentTest, ABrokenChannelIsDroppedAtBirth) {
  PathData& data = FreshPath(1);
  // A negative duration makes the curve invalid. Birth then nulls the pointer in the path data
  // itself and still returns a component, whose last frame is 0.
  reinterpret_cast<zyn::SplineCurveHeader*>(data.position)->duration = -4.0f;
  spline_.reset(SplineComponent::CreateAtBirth(owner_, &data.placement, {}));
  ASSERT_NE(spline_, nullptr);
  EXPECT_EQ(data.motion.position.Get(), nullptr);
  EXPECT_EQ(spline_->GetLastFrame(), 0);
  spline_->Update();  // nothing to play, nothing read
}

TEST_F(SplineComponentTest, TheSplineLayerGivesRidersTheirComponentPlaysItAndDeletesIt) {
  zyn::InstanceSplineParts& parts = zyn::SplineLayerInstanceParts();
  PathData& data = FreshPath(2);
  // Here the layer creates the component and keeps it in the instance, so Destroy must delete it.
  // The fixture's own pointer stays out of this test.
  parts.CreateAtBirth(owner_, data.placement);
  SplineComponent* spline = zyn::GetSplineComponent(&owner_);
  ASSERT_NE(spline, nullptr);
  EXPECT_EQ(spline->LoopMode(), 2);
  parts.Update(owner_);
  parts.Update(owner_);
  EXPECT_EQ(spline->GetFrame(), 2);
  EXPECT_FLOAT_EQ(owner_.position.x, 2.0f);
  parts.Destroy(owner_);
  EXPECT_EQ(owner_.spline, nullptr);

  parts_.hasSaved = true;
  parts_.saved = {SplineComponent::kPlayOnce, 40, 0, -1};
  parts.CreateAtBirth(owner_, FreshPath(2).placement);
  EXPECT_EQ(zyn::GetSplineComponent(&owner_)->GetFrame(), 40) << "the save's play state";
  // The previous position is set along with the current one, so the jump to frame 40 does not look
  // like movement during the first frame.
  EXPECT_EQ(owner_.previousPosition.x, 40.0f);
  // The saved flags have play once but not playing, so the path stays stopped although its path
  // word of 2 would have started it.
  EXPECT_EQ(zyn::GetSplineComponent(&owner_)->state & SplineComponent::kPlayingState, 0u);
  parts.Destroy(owner_);

  // An object whose flags byte has 0x40 never rides its placement's path.
  zyn::ObjectData still;
  still.flags = 0x40;
  owner_.objectData = &still;
  parts.CreateAtBirth(owner_, FreshPath(2).placement);
  EXPECT_EQ(owner_.spline, nullptr);
  // The object data is a local variable, so the instance must let go of it before the test
  // returns.
  owner_.objectData = nullptr;
}

TEST_F(SplineComponentTest, AMotorisedJointsTrackIsItsCompositesPath) {
  zyn::UberTrackParts& track = zyn::SplineLayerTrack();
  // Without a component the track answers with neutral values: no channels, and a rotation whose w
  // is 1.
  EXPECT_FALSE(track.HasPositionChannel(owner_)) << "no spline component";
  EXPECT_EQ(track.Rotation(owner_).w, 1.0f);
  SplineComponent& spline = Make();
  // The instance borrows the component here while the fixture's pointer still owns it, which is
  // why the link is cleared at the end instead of calling Destroy.
  owner_.spline = &spline;
  spline.SeekFrame(0);
  EXPECT_TRUE(track.AtStart(owner_));
  EXPECT_TRUE(track.HasPositionChannel(owner_));
  EXPECT_FALSE(track.HasRotationChannel(owner_));
  track.MoveToProjection(owner_, {30.0f, 5.0f, 0.0f, 0.0f});
  // The nearest point to (30, 5) on the x axis is x = 30. The tolerance of half a frame leaves
  // room for a search that samples the curve.
  EXPECT_NEAR(track.Position(owner_).x, 30.0f, 0.5f);
  // Stepping 100 from about frame 30 overshoots the path, so the track must come to rest at its
  // end.
  track.Advance(owner_, 100.0f);
  EXPECT_TRUE(track.AtEnd(owner_));
  EXPECT_GT(track.Tangent(owner_).x, -1.0f);
  track.SetLoopMode(owner_, zyn::UberTrackParts::kLoop);
  EXPECT_EQ(Path().motion.position.Get()->header.flags & zyn::kSplineLoopModeBits, zyn::kSplineLoop);
  owner_.spline = nullptr;
}

// The instance debug switch traces each update: a plain path by its frames, a clip by its
// range (as the update has set it) and frames; off, nothing is traced.
TEST_F(SplineComponentTest, TheDebugSwitchTracesEachUpdate) {
  // The debug options are global to the program, so the earlier value is kept and put back for the
  // tests that follow.
  const uint32_t savedOptions = zyn::GetInstanceDebugOptions();
  zyn::ObjectData object;
  object.name = "lantern";
  owner_.objectData = &object;
  owner_.placementNumber = 7;
  SplineComponent& spline = Make();
  spline.SetLoopMode(2);
  spline.SetClip(-5, 40);
  spline.SeekFrame(20);
  spline.Play();
  zyn::SetInstanceDebugOptions(1);
  spline.Update();
  // The playing state is left on, so the update still runs and traces, but without play flags the
  // frame stays at 21.
  spline.flags = 0;  // playing with no play flags: the plain trace
  spline.Update();
  zyn::SetInstanceDebugOptions(0);
  spline.Update();
  zyn::SetInstanceDebugOptions(savedOptions);
  owner_.objectData = nullptr;
  // The object's name and placement number are joined as lantern7. The clip start of -5 shows as 0
  // because the trace comes after the update has corrected the range. The third update ran with
  // the options at 0 and adds no line.
  EXPECT_EQ(parts_.traced, (Log{"Spline lantern7 : clip(0,40) prevFrame=20, frame=21\n",
                                "Spline lantern7 prevFrame=21, frame=21\n"}));
}

TEST_F(SplineComponentTest, TheScriptsPlaybackDrivesARidersComponent) {
  zyn::InstanceSplineParts& parts = zyn::SplineLayerInstanceParts();
  zyn::SplinePlayback& playback = zyn::SplineComponentPlayback();
  EXPECT_FALSE(playback.HasComponent(owner_));
  playback.ChangeFlags(owner_, zyn::kSplinePlaying, 0);  // no component: nothing
  parts.CreateAtBirth(owner_, FreshPath(2).placement);
  SplineComponent& spline = *zyn::GetSplineComponent(&owner_);
  ASSERT_TRUE(playback.HasTrack(owner_));
  EXPECT_EQ(playback.EndFrame(owner_), kLastFrame);

  // The second argument lists flags to set and the third flags to clear, so this call clears
  // playing.
  playback.ChangeFlags(owner_, 0, zyn::kSplinePlaying);
  EXPECT_EQ(spline.state & SplineComponent::kPlayingState, 0u) << "stopping stops the component, not only its flag";
  playback.SetFrame(owner_, 30);
  EXPECT_EQ(playback.CurrentFrame(owner_), 30);
  EXPECT_FLOAT_EQ(owner_.position.x, 30.0f);
  playback.ChangeFlags(owner_, zyn::kSplinePlaying, 0);
  parts.Update(owner_);
  EXPECT_EQ(playback.CurrentFrame(owner_), 31);

  playback.ChangeFlags(owner_, zyn::kSplineBackwards, 0);
  EXPECT_NE(spline.state & SplineComponent::kReverseState, 0u);
  ASSERT_FALSE(parts_.log.empty());
  EXPECT_EQ(parts_.log.back(), "direction 0 1") << "a reversal is the component's direction change";
  playback.SetDirection(owner_, 1);
  playback.PlayToFrame(owner_, 35, 0);
  // The direction was put back to forward first, so going from frame 31 to 35 takes 4 updates.
  EXPECT_EQ(RunTo(spline, 35), 4);
  EXPECT_EQ(spline.state & SplineComponent::kPlayingState, 0u) << "stopped at the target";

  playback.SetZone(owner_, 9, 10, 20);
  // Zones are keyed by id: the second call for zone 9 replaces the range 10 to 20 with 12 to 22
  // and the list keeps one entry.
  playback.SetZone(owner_, 9, 12, 22);  // moved, not added
  EXPECT_TRUE(playback.HasZone(owner_, 9));
  ASSERT_EQ(spline.frameEvents.size(), 1u);
  EXPECT_EQ(spline.frameEvents[0].first, 12);
  playback.RemoveZone(owner_, 9);
  EXPECT_FALSE(playback.HasZone(owner_, 9));

  playback.SetRepeatCount(owner_, 3);
  EXPECT_EQ(playback.RepeatCount(owner_), 3);
  EXPECT_EQ(playback.RegisteredValue(owner_), nullptr);
  static const uint8_t value[16] = {};  // static data lies low, as script memory does
  playback.RegisterValue(owner_, value);
  EXPECT_EQ(playback.RegisteredValue(owner_), value);
  parts.Destroy(owner_);
}

}  // namespace
