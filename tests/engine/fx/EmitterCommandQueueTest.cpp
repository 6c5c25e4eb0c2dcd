/*
 * Checks how emitter commands are packed into 32-bit words, queued and drained. Post encodes a
 * command and returns its slot, or -1 when it is refused; Drain decodes the words in order and
 * hands them to a callback, here Recorder::Record. Draining does not empty the queue: the count
 * stays until Reset, and the high-water mark survives even that.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/fx/EmitterCommandQueue.h"

namespace zyn {
namespace {

struct Recorder {
  std::vector<EmitterCommand> seen;
  EmitterCommandQueue* queue = nullptr;
  int repostsLeft = 0;
  static void Record(const EmitterCommand& c, void* context) {
    Recorder& r = *static_cast<Recorder*>(context);
    r.seen.push_back(c);
    // While reposts remain, each recorded command posts one more, so queue must be set whenever
    // repostsLeft is above 0.
    if (r.repostsLeft > 0) {
      --r.repostsLeft;
      r.queue->Post(kEmitterCommandEmit, c.emitter, 5);
    }
  }
};

TEST(EmitterCommandQueueTest, WordsKeepTheirFieldsAndRefuseWhatDoesNotFit) {
  struct Case {
    uint32_t command, emitter, particle, argument;
    bool fits;
  };
  // The accepted ranges are 0 to 31, 0 to 4095, 0 to 4095 and 0 to 3, which take 5 + 12 + 12 + 2 =
  // 31 bits. The top bit stays clear, so 0xFFFFFFFF can mark a refusal without matching a real
  // word.
  const Case cases[] = {
      {0, 0, 0, 0, true},       {18, 2047, 4095, 3, true}, {31, 4095, 4095, 3, true}, {32, 0, 0, 0, false},
      {0, 4096, 0, 0, false},   {0, 0, 4096, 0, false},    {0, 0, 0, 4, false},
  };
  for (const Case& c : cases) {
    const uint32_t word = EncodeEmitterCommand(c.command, c.emitter, c.particle, c.argument);
    EXPECT_EQ(word != 0xFFFFFFFFu, c.fits) << c.command << " " << c.emitter << " " << c.particle;
    if (!c.fits) continue;
    EXPECT_EQ(word >> 31, 0u);
    const EmitterCommand back = DecodeEmitterCommand(word);
    EXPECT_EQ(back.command, c.command);
    EXPECT_EQ(back.emitter, c.emitter);
    EXPECT_EQ(back.particle, c.particle);
    EXPECT_EQ(back.argument, c.argument);
  }
  auto queue = std::make_unique<EmitterCommandQueue>();
  EXPECT_EQ(queue->Post(40, 1), -1);
  EXPECT_EQ(queue->Count(), 0u) << "a refused word takes no slot";
}

TEST(EmitterCommandQueueTest, DrainRunsWordsInOrderAndSkipsThoseWithoutEmitter) {
  auto queue = std::make_unique<EmitterCommandQueue>();
  EXPECT_EQ(queue->Post(kEmitterCommandPark, 7), 0);
  // A word without an emitter still takes slot 1, but the drain neither passes it on nor counts
  // it: three posts, two commands run.
  EXPECT_EQ(queue->Post(kEmitterCommandSleep, kEmitterCommandNone), 1);
  EXPECT_EQ(queue->Post(kEmitterCommandEmit, 9, 5), 2);
  Recorder r;
  EXPECT_EQ(queue->Drain(&Recorder::Record, &r), 2);
  ASSERT_EQ(r.seen.size(), 2u);
  EXPECT_EQ(r.seen[0].command, kEmitterCommandPark);
  EXPECT_EQ(r.seen[0].particle, kEmitterCommandNone);
  EXPECT_EQ(r.seen[0].argument, kEmitterCommandNoArgument);
  EXPECT_TRUE(r.seen[1].CarriesValue());
  EXPECT_EQ(r.seen[1].particle, 5u) << "command 8's field is a count";
  EXPECT_EQ(queue->Count(), 3u) << "the drain leaves the counter; the frame's begin resets it";
  queue->Reset();
  EXPECT_EQ(queue->Count(), 0u);
  EXPECT_EQ(queue->HighWater(), 3u);
}

TEST(EmitterCommandQueueTest, CommandsPostedDuringTheDrainRunInTheSameDrain) {
  auto queue = std::make_unique<EmitterCommandQueue>();
  queue->Post(kEmitterCommandEnd, 3);
  Recorder r;
  r.queue = queue.get();
  // The first command reposts, its repost reposts once more, and the third finds none left: 1 + 2
  // = 3 commands in one drain.
  r.repostsLeft = 2;
  EXPECT_EQ(queue->Drain(&Recorder::Record, &r), 3);
  ASSERT_EQ(r.seen.size(), 3u);
  EXPECT_EQ(r.seen[2].command, kEmitterCommandEmit);
}

TEST(EmitterCommandQueueTest, FullQueueRefusesTheNextWordAndTheDrainMarksTheOverflow) {
  auto queue = std::make_unique<EmitterCommandQueue>();
  // The modulo keeps the emitter number within its field, so a post can fail here only for lack of
  // room.
  for (uint32_t i = 0; i < kEmitterCommandCapacity; ++i) ASSERT_EQ(queue->Post(kEmitterCommandPark, i % 2048), static_cast<int32_t>(i));
  // Unlike a word that does not fit its fields, a post refused for lack of room still counts as
  // demand, so two of them raise the high-water mark to the capacity plus 2.
  EXPECT_EQ(queue->Post(kEmitterCommandPark, 1), -1);
  EXPECT_EQ(queue->Post(kEmitterCommandPark, 1), -1);
  Recorder r;
  EXPECT_EQ(queue->Drain(&Recorder::Record, &r), static_cast<int32_t>(kEmitterCommandCapacity));
  EXPECT_TRUE(queue->Overflowed());
  EXPECT_EQ(queue->HighWater(), kEmitterCommandCapacity + 2) << "the demand is kept";
}

}  // namespace
}  // namespace zyn
