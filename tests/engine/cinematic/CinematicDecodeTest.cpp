// The handler's clock and decoder: frame ranges in the stream's rate, interpolation between
// the two decoded frames, frame lock, cuts, the end marker, the time scale and depth of field.
#include "tests/engine/cinematic/CinematicFixture.h"

#include <cmath>

#include "engine/cinematic/CinematicActorResolver.h"
#include "engine/cinematic/CinematicPositionFilter.h"
#include "engine/instance/Instance.h"

namespace zyn::cinematic_test {

using CinematicDecodeTest = CinematicFixture;

// A frame number becomes thirtieths as the ceiling of frame * 30 / rate: 45 at rate 25 gives 54,
// and 7 at rate 60 gives 3.5, so 4. A missing bound is filled in when the other one is set; with
// both at -1 nothing is converted.
TEST_F(CinematicDecodeTest, StartAndEndFramesCountInThirtiethsOfASecondRoundingUp) {
  struct Case {
    int32_t start, end;
    uint32_t rate;
    int32_t wantStart, wantEnd;
  };
  const Case cases[] = {
      {-1, -1, 25, -1, -1},  // unset stays unset
      {45, -1, 25, 54, 120}, // a missing end is the stream's length (100 frames at 25)
      {45, 90, 0, 45, 90},   // rate 0 counts as 30
      {-1, 7, 60, 0, 4},     // a missing start is 0; 3.5 rounds up
  };
  // Counted in frames at the stream's own rate: 100 * 30 / 25 is the 120 of the second case.
  stream.length = 100.0f;
  for (const Case& c : cases) {
    CinematicHandlerImpl handler;
    // Attach brings the rate, and the stream whose length replaces a missing end, so the raw
    // frames are set before it.
    handler.SetStartEndFrames(c.start, c.end);
    handler.Attach(&stream, CinematicSettings{}, c.rate);
    EXPECT_EQ(handler.StartFrame(), c.wantStart) << c.start << " " << c.rate;
    EXPECT_EQ(handler.EndFrame(), c.wantEnd) << c.end << " " << c.rate;
  }
}

TEST_F(CinematicDecodeTest, ChannelsInterpolateBetweenTheTwoFramesAroundTheStreamPosition) {
  auto handler = Start(packer::WriteCinematic(OneCamera({0.0f, 10.0f, 20.0f, 30.0f, 40.0f})));
  // The position counts frames: 1.5 lies halfway between frame 1 with value 10 and frame 2 with
  // value 20. The current frame is the later of the two.
  stream.position = 1.5f;
  handler->Update();
  ASSERT_TRUE(handler->IsHeaderParsed());
  EXPECT_FALSE(handler->IsAwaitingStart());
  EXPECT_EQ(handler->GetCurrentFrame(), 2);
  EXPECT_FLOAT_EQ(handler->Fraction(), 0.5f);
  EXPECT_FLOAT_EQ(handler->ChannelValue(6), 15.0f);
  Matrix pose;
  // The group starts at channel 0 and its position at channel 6. The matrix keeps the translation
  // in its last row, so m[3][0] is the same 15 that the channel gave.
  handler->GroupTransform(0, false, &pose);
  EXPECT_FLOAT_EQ(pose.m[3][0], 15.0f);
  EXPECT_EQ(host.states, std::vector<int32_t>{1}) << "the listeners hear that a cinematic runs";
}

TEST_F(CinematicDecodeTest, FrameLockDecodesOneFramePerUpdateWithoutInterpolating) {
  host.frameLocked = true;
  auto handler = Start(packer::WriteCinematic(OneCamera({0.0f, 10.0f, 20.0f, 30.0f, 40.0f, 50.0f})));
  stream.position = 0.5f;
  handler->Update();
  // The frame reached by the first update serves as the base, so the loop checks steps of one
  // whatever the lock started on.
  const int32_t first = handler->GetCurrentFrame();
  for (int32_t step = 1; step <= 3; ++step) {
    stream.position = 3.7f;  // far ahead: the lock still takes one frame
    handler->Update();
    EXPECT_EQ(handler->GetCurrentFrame(), first + step);
    EXPECT_EQ(handler->Fraction(), 0.0f);
    // With the fraction at 0 a channel reads the earlier of its two frames: at current frame 3 the
    // value is 20, which frame 2 holds.
    EXPECT_FLOAT_EQ(handler->ChannelValue(6), 10.0f * static_cast<float>(first + step - 1));
  }
}

TEST_F(CinematicDecodeTest, ACutHoldsThePreviousPose) {
  packer::CinematicSource source = OneCamera({0.0f, 10.0f, 20.0f, 30.0f});
  source.frames[2].values[CinematicHandlerImpl::kCameraFlags] = 1.0f;  // frame 2 cuts
  auto handler = Start(packer::WriteCinematic(source));
  // Without the cut this position gives 15, the midpoint of 10 and 20. Across a cut that would be
  // a view belonging to neither shot, so frame 1's value is held.
  stream.position = 1.5f;
  handler->Update();
  EXPECT_TRUE(handler->IsPlayingCut());
  EXPECT_FLOAT_EQ(handler->ChannelValue(6), 10.0f);
  Matrix pose;
  handler->GroupTransform(0, false, &pose);
  EXPECT_FLOAT_EQ(pose.m[3][0], 10.0f);
  handler->GroupTransform(0, true, &pose);
  EXPECT_FLOAT_EQ(pose.m[3][0], 15.0f) << "an anchor interpolates across the cut";
}

TEST_F(CinematicDecodeTest, TheEndMarkerFinishesTheCinematic) {
  auto handler = Start(packer::WriteCinematic(OneCamera({0.0f, 1.0f, 2.0f})));
  stream.position = 1.0f;
  handler->Update();
  EXPECT_TRUE(handler->IsActive(true));
  // The scene has frames 0 to 2, so position 9 takes the decoder on to the end marker behind them.
  stream.position = 9.0f;
  handler->Update();
  EXPECT_TRUE(handler->IsFinished());
  EXPECT_FALSE(handler->IsActive(false));
}

TEST_F(CinematicDecodeTest, NothingDecodesUntilPlayedOrWhileTheShellIsSuspended) {
  auto handler = std::make_unique<CinematicHandlerImpl>();
  handler->Attach(&stream, CinematicSettings{}, 30);
  const std::vector<uint8_t> bytes = packer::WriteCinematic(OneCamera({0.0f, 1.0f, 2.0f}));
  handler->TakeData(bytes.data(), static_cast<uint32_t>(bytes.size()));
  // Frames are already due at this position, so play and the run state are what hold the decoder
  // back.
  stream.position = 1.0f;
  handler->Update();
  EXPECT_TRUE(handler->IsHeaderParsed()) << "the header is read before play";
  EXPECT_EQ(handler->FramesDecoded(), 0u);
  handler->OnPlay();
  host.runState = CinematicHost::kRunStateSuspended;
  handler->Update();
  EXPECT_EQ(handler->FramesDecoded(), 0u);
  // Data and position stay as they were; lifting the suspension is enough for the next Update to
  // decode.
  host.runState = 0;
  handler->Update();
  EXPECT_GT(handler->FramesDecoded(), 0u);
}

TEST_F(CinematicDecodeTest, BytesArrivingInPiecesDecodeOnceWhole) {
  const std::vector<uint8_t> bytes = packer::WriteCinematic(OneCamera({0.0f, 10.0f, 20.0f, 30.0f}));
  auto handler = std::make_unique<CinematicHandlerImpl>();
  handler->Attach(&stream, CinematicSettings{}, 30);
  handler->OnPlay();
  stream.position = 1.5f;
  // Seven is no multiple of a four-byte word, so pieces end inside words, inside the header and
  // inside frames. The Update after a piece must wait for the rest without using up a partial
  // record. The last piece is whatever remains.
  for (size_t at = 0; at < bytes.size(); at += 7) {
    handler->TakeData(bytes.data() + at, static_cast<uint32_t>(std::min<size_t>(7, bytes.size() - at)));
    handler->Update();
  }
  EXPECT_EQ(handler->GetCurrentFrame(), 2);
  EXPECT_FLOAT_EQ(handler->ChannelValue(6), 15.0f);
}

// A stream's ring holds 32 KB: a longer cinematic streamed in while it plays has frames that
// run over the ring's end (frames here are 80 bytes, which 32 KB is no multiple of), and they
// decode as the frames that lie in one piece do.
TEST_F(CinematicDecodeTest, FramesRunningOverTheRingsEndDecodeAsTheOthers) {
  constexpr int32_t kFrames = 1000;
  std::vector<float> values(kFrames);
  for (int32_t f = 0; f < kFrames; ++f) values[static_cast<size_t>(f)] = static_cast<float>(f);
  const std::vector<uint8_t> bytes = packer::WriteCinematic(OneCamera(values));
  // 1000 frames of 80 bytes are 80000, more than two rings of 32768, so the data wraps at least
  // twice. 32768 is 409 * 80 + 48, so the ring's end cuts a frame at a different place on the next
  // lap.
  ASSERT_GT(bytes.size(), 2 * size_t{CinematicHandlerImpl::kRingSize});
  auto handler = std::make_unique<CinematicHandlerImpl>();
  handler->Attach(&stream, CinematicSettings{}, 30);
  handler->OnPlay();
  size_t fed = 0;
  // Ends at position 989.5, short of the last frame 999, so the end marker isn't reached and there
  // is a current frame at each check.
  for (int32_t step = 1; step < kFrames - 10; ++step) {
    // TakeData may accept fewer bytes than it is offered when the ring is full. Its return value
    // moves the feed on, and the remainder is offered again after Update has used some of the
    // ring.
    fed += handler->TakeData(bytes.data() + fed, static_cast<uint32_t>(bytes.size() - fed));
    stream.position = static_cast<float>(step) + 0.5f;
    handler->Update();
    const int32_t frame = handler->GetCurrentFrame();
    ASSERT_GT(frame, 0) << step;
    // Frame f holds f in every value channel: between frames f - 1 and f by the fraction.
    ASSERT_NEAR(handler->ChannelValue(6), static_cast<float>(frame - 1) + handler->Fraction(), 1e-3f) << step;
  }
  EXPECT_GT(handler->GetCurrentFrame(), kFrames - 20);
  EXPECT_EQ(fed, bytes.size());
}

TEST_F(CinematicDecodeTest, TheTimeScaleChannelScalesTheFrameTimeWhenNotOne) {
  struct Case {
    float scale;
    float wantFrameTime;
  };
  // The factor is held between 0.001 and 1000, so a scale of 0 slows time without stopping it. At
  // exactly 1 ApplyTimeScale returns false and leaves the frame time alone.
  const Case cases[] = {{1.0f, 1.0f}, {0.5f, 0.5f}, {0.0f, 0.001f}, {5000.0f, 1000.0f}};
  for (const Case& c : cases) {
    packer::CinematicSource source = OneCamera({1.0f, 1.0f, 1.0f});
    for (auto& frame : source.frames) frame.values[CinematicHandlerImpl::kCameraTimeScale] = c.scale;
    auto handler = Start(packer::WriteCinematic(source));
    stream.position = 0.5f;
    handler->Update();
    // The host multiplies its frame time and is shared by the cases, so starting again from 1
    // makes the result equal to the factor.
    host.frameTime = 1.0f;
    EXPECT_EQ(handler->ApplyTimeScale(), c.scale != 1.0f) << c.scale;
    EXPECT_FLOAT_EQ(host.frameTime, c.wantFrameTime) << c.scale;
  }
}

TEST_F(CinematicDecodeTest, DepthOfFieldSkipsNonPositiveLensValues) {
  struct Case {
    float fNumber, focalLength;
    std::vector<int32_t> wantBlends;
  };
  host.settings.depthOfFieldId = 7;
  host.settings.postProcessId = 9;
  // The host logs a depth-of-field blend as its id and a plain one as -1000 - id. A usable lens
  // gives 7, then -1009 for id 9. With an f-number of 0 or a negative focal length, id 7 is still
  // blended but as a plain block, hence -1007.
  const Case cases[] = {{2.0f, 50.0f, {7, -1009}}, {0.0f, 50.0f, {-1007, -1009}}, {2.0f, -1.0f, {-1007, -1009}}};
  for (const Case& c : cases) {
    packer::CinematicSource source = OneCamera({1.0f, 1.0f, 1.0f});
    for (auto& frame : source.frames) {
      frame.values[CinematicHandlerImpl::kCameraFlags] = 96.0f;  // depth of field and the second block
      frame.values[CinematicHandlerImpl::kCameraFocus] = 500.0f;
      frame.values[CinematicHandlerImpl::kCameraFNumber] = c.fNumber;
      frame.values[CinematicHandlerImpl::kCameraFocalLength] = c.focalLength;
    }
    auto handler = Start(packer::WriteCinematic(source));
    stream.position = 0.5f;
    handler->Update();
    // Blends logged for an earlier case are dropped, so the list holds what this one call did.
    host.blends.clear();
    handler->ApplyDepthOfField();
    EXPECT_EQ(host.blends, c.wantBlends) << c.fNumber << " " << c.focalLength;
  }
}

TEST(CinematicDepthOfFieldTest, ValuesFollowTheLensAndStayFinite) {
  CinematicDepthOfField values;
  ASSERT_TRUE(ComputeCinematicDepthOfField(500.0f, 2.0f, 50.0f, &values));
  EXPECT_FLOAT_EQ(values.maxBlur, 2.0f);
  EXPECT_LT(values.nearDistance, 500.0f);
  EXPECT_GT(values.farDistance, 500.0f);
  EXPECT_EQ(values.blurTable[0], 255) << "the near end is far out of focus";
  // NaN compares false with every number, so a check for n <= 0 alone would let it through.
  for (float n : {0.0f, -2.0f, NAN}) EXPECT_FALSE(ComputeCinematicDepthOfField(500.0f, n, 50.0f, &values)) << n;
  // Thin-lens formulas divide by the focus distance minus the focal length, which is 0 here.
  EXPECT_FALSE(ComputeCinematicDepthOfField(50.0f, 2.0f, 50.0f, &values)) << "focused at its focal length";
}

TEST(CinematicChannelTest, AnglesTakeTheShortWayAndHugeAnglesStillWrap) {
  struct Case {
    float previous, next, fraction, want;
  };
  // 5.9831855 is 2 pi - 0.3, so the short way from 0.1 runs through 0 to -0.3; its middle is -0.1,
  // wrapped to 6.1831855. Plain interpolation would give about 3.04, nearly the opposite
  // direction. Results lie from 0 up to 2 pi, so -1 comes out as about 5.283.
  const Case cases[] = {
      {0.1f, 5.9831855f, 0.5f, 6.1831855f},  // across 0: halfway from 0.1 back to -0.3
      {1.0f, 2.0f, 0.25f, 1.25f},
      {-1.0f, -1.0f, 0.0f, 6.2831855f - 1.0f},
  };
  for (const Case& c : cases) {
    CinematicChannel channel{c.previous, c.next, 0, 0};
    EXPECT_NEAR(channel.Angle(c.fraction, false), c.want, 1e-4f) << c.previous << " " << c.next;
  }
  // At 1e30 neighbouring floats are so far apart that subtracting 2 pi changes nothing, and
  // wrapping by repeated subtraction would never end. Infinity has no angle, so NaN is accepted as
  // an answer.
  for (float huge : {1e30f, -1e30f, INFINITY}) {
    CinematicChannel channel{huge, huge, 0, 0};
    const float v = channel.Angle(0.5f, false);
    EXPECT_TRUE(std::isnan(v) || (v >= 0.0f && v < 6.2831855f)) << huge;
  }
}

TEST(CinematicPositionFilterTest, PredictsFromTheMeanAndTheRateOfTheStoredSamples) {
  CinematicPositionFilter filter;
  // With nothing stored the prediction is 0. One sample with a frame time of 0 gives no time to
  // divide by, so its position comes back unchanged.
  EXPECT_EQ(filter.Predict(1.0f), 0.0f);
  filter.Add(3.0f, 0.0f);
  EXPECT_EQ(filter.Predict(1.0f), 3.0f) << "frame times summing below 1 ms give the newest position";
  filter.Reset();
  // Twelve samples go into ten places, so 0 and 1 drop out while Added keeps counting. The 2.5
  // below is half of the ten stored frame times of 0.5; with the 0.5 asked for, the mean is
  // carried 3 seconds ahead, to 11.9.
  for (int i = 0; i < 12; ++i) filter.Add(static_cast<float>(i), 0.5f);
  EXPECT_EQ(filter.Stored(), 10u);
  EXPECT_EQ(filter.Added(), 12u);
  // Samples 2..11: mean 6.5; rate (9 steps of 1 per 0.5 s) / 10 = 1.8; ahead 0.5 + 2.5.
  EXPECT_FLOAT_EQ(filter.Predict(0.5f), 6.5f + 1.8f * 3.0f);
}

TEST_F(CinematicDecodeTest, ActorsMustBeBindableBeforeTheFirstFrameStarts) {
  struct Case {
    const char* name;
    int32_t actorId;
    bool resolverFinds;
    bool playerNotReady;
    bool ready;
  };
  // Id -1 needs the resolver to find an instance and the host not to call it unready, while -3
  // passes though nothing is found. A plain id such as 5 has to name an instance that exists, and
  // this test adds none. A scene that isn't ready keeps waiting.
  const Case cases[] = {
      {"first player found", -1, true, false, true},
      {"first player missing", -1, false, false, false},
      {"first player not ready", -1, true, true, false},
      {"other special ids count as ready", -3, false, false, true},
      {"an intro in no loaded unit", 5, false, false, false},
  };
  // Static so that the resolver lambdas can name it without a capture.
  static Instance player;
  player.flags = Instance::kPlayerFlag;
  for (const Case& c : cases) {
    packer::CinematicSource source = OneCamera({0.0f, 1.0f, 2.0f});
    source.anchors.push_back({0, 0, 16});
    packer::CinematicActorSource actor;
    actor.id = c.actorId;
    actor.firstChannel = 25;
    source.actors.push_back(actor);
    for (auto& frame : source.frames) frame.values.resize(static_cast<size_t>(packer::CinematicChannelCount(source)), 0.0f);
    const CinematicActorResolver finds = [](int32_t, int32_t) { return &player; };
    const CinematicActorResolver none = [](int32_t, int32_t) -> Instance* { return nullptr; };
    SetCinematicActorResolver(c.resolverFinds ? finds : none);
    host.playerNotReady = c.playerNotReady;
    auto handler = Start(packer::WriteCinematic(source));
    stream.position = 0.5f;
    handler->Update();
    EXPECT_EQ(handler->IsReady(), c.ready) << c.name;
    // A player counts as part of the scene once it is found, even in the case where it isn't ready
    // yet.
    EXPECT_EQ(handler->HasPlayerActor(), c.actorId < 0 && c.resolverFinds) << c.name;
    EXPECT_EQ(handler->IsAwaitingStart(), !c.ready) << c.name;
    // The cases share one player, so a scene that started gives it back before the next begins.
    if (c.ready) handler->OnStop();
  }
  // The resolver is set globally and would otherwise stay in place for later tests.
  SetCinematicActorResolver(nullptr);
}

}  // namespace zyn::cinematic_test
