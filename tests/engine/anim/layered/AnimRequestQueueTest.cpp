/*
 * Plays requests, commands and queued entries on one layer and checks the channel, weight and
 * cross-fade state they leave. The fixture's set has five rows that differ in mode, speed,
 * blend-in and number of clips, and the tests address them by index. Control goes from a request
 * to the layer's channels directly, or through the queue, which starts the next entry when the
 * channel reports that the current one is done. For that the queue puts its own callback on
 * channel 0 and later hands the earlier one back. Times are in units of 100 per frame, and a
 * recorder notes the callbacks a test has to count.
 */
#include <gtest/gtest.h>

#include "engine/anim/layered/AnimRequestPlay.h"
#include "engine/anim/layered/AnimSequenceQueue.h"
#include "tests/engine/anim/layered/LayeredTestSupport.h"

namespace {

using namespace zyn;

constexpr uint32_t kRequestBones = 3;

packer::AnimSetSource RequestSource() {
  packer::AnimSetSource source;
  source.defaultAnimationId = 70;
  // The last two arguments of a row are the blend-in and the start frame. Row 2 has blend-in 2 and
  // start frame 1. Row 3 names no animation and has blend-in 3, which makes it the request for
  // fading out.
  source.requests = {packer::AnimRequestSource::Row({71}, kAnimPlayLoop, 0, 0),
                     packer::AnimRequestSource::Row({72}, kAnimPlayOnce, 0, 0),
                     packer::AnimRequestSource::Row({73}, kAnimPlayOnce, 2, 1),
                     packer::AnimRequestSource::Row({}, kAnimPlayOnce, 3, 0),
                     packer::AnimRequestSource::Row({71, 74}, kAnimPlayLoop, 0, 0)};
  source.requests[0].form.boneWeightTable = 0;
  source.requests[0].form.blendMode = 8;
  // This speed becomes a channel rate of 0.5, by which a later test recognises that row 1 was
  // played.
  source.requests[1].form.speed = 2048;
  source.animations = {{70, -1}, {71, -1}, {72, -1}, {73, -1}, {74, -1}};
  source.weightTables = {{{1.0f, 0, 1}}};
  return source;
}

struct RequestFixture : ::testing::Test {
  RequestFixture()
      : idle(test::RampClip(70, kRequestBones, 2, 0.0f)),
        walk(test::RampClip(71, kRequestBones, 4, 1.0f)),
        wave(test::RampClip(72, kRequestBones, 2, 1.0f)),
        slow(test::RampClip(73, kRequestBones, 3, 1.0f, false, 1.0f, 200)),
        half(test::RampClip(74, kRequestBones, 2, 1.0f)),
        placed(RequestSource()),
        rig(kRequestBones, 1, &hooks) {
    hooks.set = placed.Set();
    hooks.defaultId = 70;
    Layer().SetEventCallbackAll(&test::CallbackRecorder::Record, &recorder);
    InitAnimationPools();
  }
  // The body runs before the members are destroyed, so a queue that a test left running is stopped
  // while its layer, set and recorder still exist.
  ~RequestFixture() override { StopQueue(Layer()); }
  AnimLayer& Layer() { return rig.Layer(); }
  const AnimRequest* Row(int32_t row) { return RequestAt(placed.Set(), row); }
  void Frames(uint32_t n) {
    for (uint32_t i = 0; i < n; ++i) {
      rig.component.Update(1.0f);
      rig.component.Evaluate();
    }
  }

  test::LoadedClip idle, walk, wave, slow, half;
  test::PlacedSet placed;
  test::FakeAnimHooks hooks;
  test::LayeredRig rig;
  test::CallbackRecorder recorder;
};

TEST_F(RequestFixture, ARowPlaysItsAnimationModeTableAndBlendMode) {
  const uint32_t before = Layer().playSerial;
  const uint32_t serial = PlayRequest(Layer(), Row(0), nullptr, true);
  EXPECT_GT(serial, before);
  EXPECT_EQ(Layer().previousSerial, before);
  EXPECT_EQ(Layer().set, placed.Set()) << "null: the instance's set";
  EXPECT_EQ(Layer().channels[0].clip, walk.Clip());
  EXPECT_NE(Layer().channels[0].mode & kChannelLoop, 0);
  EXPECT_FLOAT_EQ(Layer().channels[0].loopEnd, 400.0f);
  EXPECT_EQ(Layer().boneWeights, WeightTableAt(placed.Set(), 0));
  EXPECT_EQ(Layer().blendMode, 8);
  // PlayRequest gets a pointer to a request and records no row. The row is set when a command or a
  // queue entry starts it by number.
  EXPECT_EQ(Layer().currentRow, -1);
  EXPECT_EQ(PlayRequest(Layer(), nullptr, nullptr, true), 0u);
}

TEST_F(RequestFixture, SeveralAnimationsGetChannelsAtTheirLengthRatio) {
  PlayRequest(Layer(), Row(4), nullptr, true);
  ASSERT_EQ(Layer().channelCount, 2u);
  EXPECT_EQ(Layer().channels[1].clip, half.Clip());
  // The second clip is 200 long and the first 400, so it runs at 200 / 400 = 0.5 and both reach
  // their ends together.
  EXPECT_FLOAT_EQ(Layer().channels[1].rate, 0.5f);
  EXPECT_EQ(Layer().channels[1].callback, &test::CallbackRecorder::Record) << "channel 0's callback";
  PlayRequest(Layer(), Row(1), nullptr, true);
  EXPECT_EQ(Layer().channelCount, 1u);
  EXPECT_EQ(Layer().channels[1].clip, nullptr) << "channels past the new count are cleared";
}

TEST_F(RequestFixture, ABlendInOnALayerAtWeightZeroFadesTheLayerInAndStartsEarlier) {
  AnimRequest request = *Row(1);
  request.blendInFrames = 5;
  request.startFrame = 6;
  // The zero weight selects this path: there is nothing visible to cross-fade from, so the layer's
  // own weight rises to 1 in 5 frames, by 1 / 5 = 0.2 each.
  Layer().weight = 0.0f;
  PlayRequest(Layer(), &request, nullptr, true);
  EXPECT_FLOAT_EQ(Layer().weightTarget, 1.0f);
  EXPECT_FLOAT_EQ(Layer().weightRate, 0.2f);
  // Frame 6 - 5 = 1: set at 100, then advanced by its own start.
  EXPECT_FLOAT_EQ(Layer().channels[0].time, 200.0f);
  EXPECT_EQ(Layer().transition.chain, kNoSnapshotBlock) << "the fade replaces the cross-fade";
}

TEST_F(RequestFixture, ALongFrameStepLengthensTheBlendAndMovesTheStart) {
  PlayRequest(Layer(), Row(0), nullptr, true);
  Frames(1);
  PlayRequest(Layer(), Row(2), nullptr, true);  // frame step 200, start frame 1, blend-in 2
  EXPECT_FLOAT_EQ(Layer().transition.endTime, 200.0f);
  EXPECT_FLOAT_EQ(Layer().transition.duration, 300.0f);
  // The end time minus the duration, 200 - 300 = -100. The channel starts before its first key and
  // reaches 200 when the blend is over.
  EXPECT_FLOAT_EQ(Layer().channels[0].time, -100.0f);
  EXPECT_NE(Layer().transition.chain, kNoSnapshotBlock);
}

TEST_F(RequestFixture, AnEmptyRequestFadesOutThenPlaysTheDefaultAnimationAtTheTarget) {
  PlayRequest(Layer(), Row(0), nullptr, true);
  PlayRequest(Layer(), Row(3), nullptr, true);  // no animations, blend-in 3
  EXPECT_TRUE(Layer().pendingRequestArmed);
  EXPECT_NE(Layer().channels[0].mode & kChannelHold, 0);
  // The fade goes from 1 to 0 over three frames, so some weight is left after two. A fade ends one
  // update after reaching its target, which is why four frames are run before the default
  // animation is expected.
  Frames(2);
  EXPECT_EQ(Layer().channels[0].clip, walk.Clip()) << "still fading";
  Frames(2);
  EXPECT_EQ(Layer().channels[0].clip, idle.Clip());
  EXPECT_FLOAT_EQ(Layer().weight, 0.0f);
  EXPECT_FALSE(Layer().pendingRequestArmed);

  AnimRequest now = *Row(3);
  now.blendInFrames = 0;
  // The weight goes back to 1 so that the drop to 0 can be seen. Without a blend-in it happens
  // inside the call, with no update in between.
  Layer().weight = 1.0f;
  PlayRequest(Layer(), &now, nullptr, true);
  EXPECT_EQ(Layer().channels[0].clip, idle.Clip());
  EXPECT_FLOAT_EQ(Layer().weight, 0.0f);
  EXPECT_NE(Layer().channels[0].mode & kChannelHold, 0);
}

TEST_F(RequestFixture, CommandsPlayIdsRowsAndRefuseWhatTheyCannotPlay) {
  // A command is two 16-bit words, the kind followed by the id or row.
  const uint16_t byId[2] = {kAnimCommandPlayId, 72};
  EXPECT_NE(ExecuteCommand(Layer(), byId, nullptr), 0u);
  EXPECT_EQ(Layer().channels[0].clip, wave.Clip());
  const uint16_t byRow[2] = {kAnimCommandPlayRow, 1};
  EXPECT_NE(ExecuteCommand(Layer(), byRow, nullptr), 0u);
  EXPECT_FLOAT_EQ(Layer().channels[0].rate, 0.5f);
  EXPECT_EQ(Layer().currentRow, 1);
  Layer().programRunning = true;
  // Stored as 0xFFFF and read back as a signed row, -1. A negative row also stops the layer's
  // program, which is why the flag is set by hand first.
  const uint16_t negative[2] = {kAnimCommandPlayRow, static_cast<uint16_t>(-1)};
  EXPECT_EQ(ExecuteCommand(Layer(), negative, nullptr), 0u);
  EXPECT_FALSE(Layer().programRunning) << "the program stops and nothing plays";
  const uint16_t other[2] = {9, 0};
  EXPECT_EQ(ExecuteCommand(Layer(), other, nullptr), 0u);
}

TEST_F(RequestFixture, AnEntryWithRepeatsPlaysThatManyTimesBeforeTheQueueMovesOn) {
  AnimSequenceEntry repeated = MakeSequenceEntry(1, kQueueRepeats);
  // The number counts the plays in total, so 3 means three plays and not one play with three more.
  repeated.repeats = 3;
  ASSERT_TRUE(Enqueue(Layer(), repeated));
  ASSERT_TRUE(Enqueue(Layer(), MakeSequenceEntry(2)));
  // The queue needs the channel's events to know when to move on. It still passes them to the
  // recorder, as the counts below show.
  EXPECT_EQ(Layer().channels[0].callback, &AnimQueueCallback);
  int16_t lastRow = Layer().currentRow;
  // The limit of 40 frames keeps the test from hanging if the queue never runs empty.
  for (uint32_t frame = 0; frame < 40 && Layer().queueRunning; ++frame) {
    Frames(1);
    lastRow = Layer().currentRow;
  }
  EXPECT_FALSE(Layer().queueRunning);
  EXPECT_EQ(recorder.Count(kAnimCallbackQueueEmpty), 1u);
  EXPECT_EQ(Layer().channels[0].callback, &test::CallbackRecorder::Record) << "the callback is handed back";
  // Row 1 started three times (at speed 1 its two keys take two frames each), then row 2.
  uint32_t startsOfRowOne = 0;
  // A start notice is counted whichever row it belongs to, so the sum takes in row 2 as well: 3 +
  // 1 = 4.
  for (const test::CallbackCall& call : recorder.calls) {
    if (call.type == kAnimCallbackStarted && call.layer == &Layer()) ++startsOfRowOne;
  }
  EXPECT_EQ(startsOfRowOne, 4u) << "three plays of row 1 and one of row 2";
  EXPECT_EQ(lastRow, 2);
}

TEST_F(RequestFixture, AFullRingRefusesTheEntryAndKeepsTheOthers) {
  for (uint32_t i = 0; i < kAnimQueueEntries; ++i) ASSERT_TRUE(Enqueue(Layer(), MakeSequenceEntry(1))) << i;
  // The first entry goes straight to the channel, so kAnimQueueEntries accepted entries leave one
  // fewer waiting. With that many waiting the next one is refused, and the queue goes on as
  // before.
  EXPECT_EQ(QueuedEntries(Layer()), kAnimQueueEntries - 1) << "one played at once";
  EXPECT_FALSE(Enqueue(Layer(), MakeSequenceEntry(2)));
  EXPECT_EQ(QueuedEntries(Layer()), kAnimQueueEntries - 1);
  EXPECT_TRUE(Layer().queueRunning);
}

TEST_F(RequestFixture, QueueModesReplaceSynchroniseAndWaitForTheCurrentAnimation) {
  PlayRequest(Layer(), Row(0), nullptr, true);  // walk, 400 units
  // Puts walk halfway through. The synchronised entry has to start at the same fraction of its own
  // length, 300 of 600, and the two frames of blend-in come on top.
  Layer().channels[0].SetTime(200.0f);
  AnimSequenceEntry sync = MakeSequenceEntry(2, kQueueReplaceInSync);  // slow: 600 units, blend-in 2
  ASSERT_TRUE(Enqueue(Layer(), sync));
  EXPECT_EQ(Layer().currentRow, 2);
  // 200 / 400 x 600 + 200 = 500: frame 5.
  EXPECT_FLOAT_EQ(Layer().transition.endTime, 500.0f);

  // Ends the first part's queue, so the waiting count below starts from nothing.
  StopQueue(Layer());
  PlayRequest(Layer(), Row(0), nullptr, true);
  ASSERT_TRUE(Enqueue(Layer(), MakeSequenceEntry(1, kQueueAfterCurrent)));
  EXPECT_EQ(Layer().channels[0].clip, walk.Clip()) << "mode 4 waits for the current animation";
  EXPECT_EQ(QueuedEntries(Layer()), 1u);
  ASSERT_TRUE(Enqueue(Layer(), MakeSequenceEntry(2, kQueueReplace)));
  EXPECT_EQ(Layer().currentRow, 2) << "mode 2 drops what waited and plays at once";
  EXPECT_EQ(QueuedEntries(Layer()), 0u);
}

}  // namespace
