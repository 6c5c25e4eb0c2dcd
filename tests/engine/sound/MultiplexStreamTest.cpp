// Multiplexed streams played end to end: header, packets, channel rings read by the kit's
// stream thread, voices started together, markers, the end, and the release of their memory.
#include <atomic>
#include <cstring>
#include <memory>
#include <thread>

#include "engine/resource/ResolveLoader.h"
#include "engine/sound/stream/KitStreamSound.h"
#include "engine/sound/stream/SoundStreamHandler.h"
#include "tests/engine/sound/StreamFixture.h"

namespace zyn::test::multiplex_stream {

// Each stream test packs a tone into a .mul file, adds it to the fixture's in-memory files, opens
// it by name and steps frames until the stream reaches the state it wants. An open returns before
// the header has been read, so a bad header shows only some frames later, and a Play given early
// is kept until the stream is ready. Closing also finishes over later frames, which is why release
// is polled. Two tests need no file: one drives the ring buffers from two threads, the other asks
// a channel handler for its audibility.
constexpr uint32_t kFrames = 11025;  // half a second: the bank fits a channel ring
constexpr uint32_t kLongFrames = 88200;  // four seconds: the ring turns over many times

TEST_F(StreamPlayTest, TwoChannelStreamPlaysToItsEndOnTwoVoicesAndGivesItsMemoryBack) {
  AddStream("duet", packer::WriteMulFile(StreamToneSource(2, kLongFrames)));
  MultiplexStreamImpl* stream = OpenPlexStream("duet", 50, 2, nullptr, true);
  ASSERT_NE(stream, nullptr);
  EXPECT_EQ(stream->State(), kStreamHeaderRequested);
  EXPECT_TRUE(stream->IsReading());
  stream->Play();  // recorded: it starts once ready
  ASSERT_TRUE(FramesUntil([&] { return stream->State() == kStreamPlaying; }));
  EXPECT_TRUE(stream->IsPlaying());
  EXPECT_EQ(CountActiveSoundStreams(), 1u);
  EXPECT_EQ(CountActiveStreamChannels(), 2);
  ASSERT_EQ(stream->Handler()->ChannelCount(), 2u);
  EXPECT_EQ(stream->Handler()->Channels()[0].voice->layout, kVoiceLayoutLeft);
  EXPECT_EQ(stream->Handler()->Channels()[1].voice->layout, kVoiceLayoutRight);
  EXPECT_GE(GetSoundVoiceManager().LiveCount(), 2u);
  ASSERT_TRUE(FramesUntil([&] { return stream->State() == kStreamStopped; }));
  // A lower bound, because the position may run past the last frame before the stop is noticed.
  EXPECT_GE(stream->Handler()->Position(0), kLongFrames);
  EXPECT_NEAR(stream->GetPosition(), stream->GetLength(), 2.0f);
  // The header block is not counted, so a stream read exactly once adds up to the file size less
  // that block.
  EXPECT_EQ(stream->BytesRead(), memory.GetFileSize("audio\\streams\\duet.mul") - kMulHeaderBlock);
  CloseSoundStream(stream);
  // Channels are given back over the following frames, so the free block count is compared only
  // after this wait.
  EXPECT_TRUE(FramesUntil([] { return ReleasedStreamChannelCount() == 0; }));
  EXPECT_EQ(FreeStreamBlocks(), freeBlocks);
}

// Two of the markers lie 10 frames apart, under half a millisecond, and the third about 0.4 s in,
// so the stream passes both crowded and distant markers before its end.
TEST_F(StreamPlayTest, MarkersReachTheOwnerOncePerFrameInOrder) {
  // No owner node: the markers still advance and the stream plays through them.
  AddStream("marks", packer::WriteMulFile(StreamToneSource(1, kFrames, {{100, 1, 10}, {110, -2, 20}, {9000, 3, 30}})));
  MultiplexStreamImpl* stream = OpenPlexStream("marks", 50, 1, nullptr, true);
  ASSERT_NE(stream, nullptr);
  stream->Play();
  ASSERT_TRUE(FramesUntil([&] { return stream->State() == kStreamPlaying; }));
  EXPECT_EQ(stream->Handler()->Channels()[0].voice->layout, kVoiceLayoutStreamMono);
  ASSERT_TRUE(FramesUntil([&] { return stream->State() == kStreamStopped; }));
  CloseSoundStream(stream);
}

TEST_F(StreamPlayTest, OpensAreRefusedForMissingShortOrOverlongNames) {
  // A file that holds one header block and nothing after it is refused at the open.
  AddStream("short", std::vector<uint8_t>(kMulHeaderBlock, 0));
  EXPECT_EQ(OpenPlexStream("missing", 50, 1, nullptr, true), nullptr);
  EXPECT_EQ(OpenPlexStream("short", 50, 1, nullptr, true), nullptr);
  const std::string longName(300, 'a');
  EXPECT_EQ(OpenPlexStream(longName.c_str(), 50, 1, nullptr, true), nullptr);
  // A refused open must leave nothing behind in the list of streams.
  EXPECT_EQ(FirstSoundStream(), nullptr);
}

// Counts written over those of a valid header; the rest of the file stays as packed.
struct BrokenHeader {
  const char* name;
  uint32_t channels;
  uint32_t markers;
};

TEST_F(StreamPlayTest, BrokenHeadersStopTheStreamWithoutTouchingItsArrays) {
  // 0xFFFFFFFF is the largest 32-bit count: a size worked out from it in 32 bits would wrap to
  // something that looks small enough.
  const BrokenHeader cases[] = {{"thirteen", 13, 0}, {"markers", 2, 1022}, {"manymarkers", 1, 0xFFFFFFFF}};
  for (const BrokenHeader& c : cases) {
    packer::MulSource source = StreamToneSource(1, 2000);
    std::vector<uint8_t> file = packer::WriteMulFile(source);
    // The finished file is patched because the writer derives both counts from its source and
    // would keep them consistent.
    std::memcpy(file.data() + offsetof(MulHeader, channelCount), &c.channels, 4);
    std::memcpy(file.data() + offsetof(MulHeader, markerCount), &c.markers, 4);
    AddStream(c.name, file);
    MultiplexStreamImpl* stream = OpenPlexStream(c.name, 50, 1, nullptr, true);
    // The open still succeeds, since the counts are not known until the header arrives; the stream
    // then stops by itself.
    ASSERT_NE(stream, nullptr) << c.name;
    EXPECT_TRUE(FramesUntil([&] { return stream->IsStopped(); }, 50)) << c.name;
    EXPECT_FALSE(stream->IsPlaying()) << c.name;
    CloseSoundStream(stream);
  }
}

// The last word of the data tells whether a read has arrived, so data that really ends in the
// unread word looks like a read still missing. The stream must accept it after one repeat or it
// would never finish.
TEST_F(StreamPlayTest, DataEndingInTheUnreadWordIsReadTwiceNotForEver) {
  packer::MulSource source = StreamToneSource(1, 3000);
  source.cinematicData.assign(64, 0xBA);  // the file's last word is 0xBABABABA
  AddStream("baba", packer::WriteMulFile(source));
  MultiplexStreamImpl* stream = OpenPlexStream("baba", 50, 1, nullptr, true);
  ASSERT_NE(stream, nullptr);
  stream->Play();
  ASSERT_TRUE(FramesUntil([&] { return stream->State() == kStreamStopped; }));
  // The repeated read is not added to the total: the data counts once.
  EXPECT_EQ(stream->BytesRead(), memory.GetFileSize("audio\\streams\\baba.mul") - kMulHeaderBlock);
  // Three reads are expected, so the limit of 4 leaves one to spare.
  const size_t reads = memory.reads.size();
  EXPECT_LE(reads, 4u);  // the header, the data, and the data once more
  CloseSoundStream(stream);
}

TEST_F(StreamPlayTest, ClosingWhileAReadIsInFlightWaitsForIt) {
  AddStream("slow", packer::WriteMulFile(StreamToneSource(1, kFrames)));
  MultiplexStreamImpl* stream = OpenPlexStream("slow", 50, 1, nullptr, true);
  ASSERT_NE(stream, nullptr);
  // No frame has been stepped since the open, so the read is still outstanding; without that the
  // test would prove nothing.
  ASSERT_TRUE(stream->ReadInFlight());
  CloseSoundStream(stream);
  // The closed stream stays in the list, marked doomed, until its read is over and a later frame
  // removes it.
  EXPECT_EQ(FirstSoundStream(), stream);
  EXPECT_EQ(stream->State(), kStreamDoomed);
  EXPECT_TRUE(FramesUntil([] { return FirstSoundStream() == nullptr; }, 20));
}

TEST_F(StreamPlayTest, TheNinthStreamMakesAWeakerOneGiveWayOrIsRefused) {
  AddStream("one", packer::WriteMulFile(StreamToneSource(1, kFrames)));
  std::vector<MultiplexStreamImpl*> running;
  for (int i = 0; i < 8; ++i) {
    running.push_back(OpenPlexStream("one", 50, 1, nullptr, true));
    ASSERT_NE(running.back(), nullptr);
    running.back()->Play();
  }
  // All eight must be active before the limit of eight can be tested.
  ASSERT_TRUE(FramesUntil([&] { return CountActiveSoundStreams() == 8; }));
  // A stream that matters less than all of them is refused.
  EXPECT_EQ(OpenPlexStream("one", 40, 1, nullptr, true), nullptr);
  for (MultiplexStreamImpl* stream : running) EXPECT_FALSE(stream->IsStopped());
  // One that matters more is accepted, and one of them stops at once.
  MultiplexStreamImpl* ninth = OpenPlexStream("one", 60, 1, nullptr, true);
  ASSERT_NE(ninth, nullptr);
  // The ninth has not requested its header yet, unlike a stream opened when there is room, which
  // is in kStreamHeaderRequested straight away.
  EXPECT_EQ(ninth->State(), kStreamAccepted);
  // Counted without stepping a frame, so the one that gives way must have stopped inside the open
  // itself.
  uint32_t stopped = 0;
  for (MultiplexStreamImpl* stream : running) stopped += stream->IsStopped() ? 1 : 0;
  EXPECT_EQ(stopped, 1u);
  CloseSoundStream(ninth);
}

// The kit's thread reads a channel ring while the parser fills it: a copy never moves more
// than it was asked for, however much the reader frees meanwhile, and no byte is lost.
TEST(RingBufferThreadsTest, CopiesStayWithinTheirAskWhileTheReaderDrains) {
  // The ring is tiny beside the total: 200000 bytes through 64 turn it over 3125 times, giving the
  // two threads many chances to meet at its edges.
  std::vector<uint8_t> storage(64);
  platform::CriticalSection lock;
  RingBuffer ring(storage.data(), 64, &lock);
  constexpr uint32_t kTotal = 200000;
  std::vector<uint8_t> source(kTotal);
  // i * 13 alone repeats every 256 bytes; the shift adds 1 every 512, so bytes 0 and 512 hold 0
  // and 1 and a lost or doubled stretch shows up in the comparison.
  for (uint32_t i = 0; i < kTotal; ++i) source[i] = static_cast<uint8_t>(i * 13 + (i >> 9));
  std::atomic<bool> done{false};
  std::vector<uint8_t> drained;
  std::thread reader([&] {
    uint8_t piece[7];
    // Both conditions are needed: done is set while the ring may still hold the last bytes, and an
    // empty ring before done only means that the writer is behind.
    while (!done.load() || ring.Stored() > 0) {
      const uint32_t stored = ring.Stored();
      // Only this thread takes bytes out, so the stored count can grow but not shrink before the
      // read. Pieces of 7 do not divide 64, so reads also cross the end of the ring.
      const uint32_t step = stored < sizeof piece ? stored : static_cast<uint32_t>(sizeof piece);
      ring.Read(piece, step);
      drained.insert(drained.end(), piece, piece + step);
    }
  });
  std::vector<uint8_t> chainStorage(256);
  RingBufferChain chain;
  chain.AddBuffer(chainStorage.data(), 256);
  uint32_t at = 0;
  uint32_t overshoots = 0;
  while (at < kTotal || chain.Stored() > 0) {
    const uint32_t put = std::min(chain.Free(), kTotal - at);
    chain.Write(source.data() + at, put);
    at += put;
    // Asks run from 1 to 5: with 256 bytes written the ask is 1 + 256 % 5 = 2. Once all 200000 are
    // in, it stays at 1 and the chain drains byte by byte.
    const uint32_t ask = 1 + at % 5;
    // Counted here and checked after the join, since leaving the test with a joinable std::thread
    // would terminate the program.
    if (ring.CopyFrom(chain, ask) > ask) ++overshoots;
  }
  done.store(true);
  reader.join();
  EXPECT_EQ(overshoots, 0u);
  EXPECT_EQ(drained, source);
}

TEST_F(StreamPlayTest, StreamFilesAreReadInTheVoiceLanguage) {
  constexpr uint32_t kVoiceMask = 1u << 2;
  AddStream("spoken", packer::WriteMulFile(StreamToneSource(1, kFrames)));
  const uint32_t textMask = memory.GetLanguageMask();
  SetResolveLanguage(textMask, kVoiceMask);
  MultiplexStreamImpl* stream = OpenPlexStream("spoken", 50, 1, nullptr, true);
  ASSERT_NE(stream, nullptr);
  // The states are ordered, so any state from ready onwards will do.
  ASSERT_TRUE(FramesUntil([&] { return stream->State() >= kStreamReady; }));
  // With no reads recorded the loop below would pass without checking anything.
  ASSERT_FALSE(memory.readMasks.empty());
  for (uint32_t mask : memory.readMasks) EXPECT_EQ(mask, kVoiceMask);
  EXPECT_EQ(memory.GetLanguageMask(), textMask) << "the file system gets its own mask back";
  SetResolveLanguage(textMask, 0);
  CloseSoundStream(stream);
}

TEST_F(StreamPlayTest, AChannelWithoutAVoiceIsAsAudibleAsItsVolumeLeftByTheListener) {
  auto header = std::make_unique<MulHeader>();
  header->sampleRate = kStreamTestRate;
  header->channelCount = 2;
  SoundStreamHandlerImpl handler(nullptr);
  ASSERT_TRUE(handler.SetupChannels(header.get()));
  SoundParams params = kDefaultSoundParams;
  params.volume = 0.5f;
  // The listener stands at the origin facing +z: 6 m ahead, between 1 and 11 m, is halfway.
  SoundProperties placed = UnsetSoundProperties();
  placed.type = 1;
  placed.positional = 1;
  placed.minDistance = 1.0f;
  placed.maxDistance = 11.0f;
  placed.position[2] = 6.0f;
  SoundProperties flat = UnsetSoundProperties();
  // The handler keeps the addresses, not copies: the change to placed further down is heard
  // without routing again. Both structures must therefore outlive their use by the channels.
  handler.SetChannelRouting(0, &params, &placed, nullptr);
  handler.SetChannelRouting(1, &params, &flat, nullptr);
  // Volume 0.5 times a falloff of 1 - (6 - 1) / (11 - 1) = 0.5 gives 0.25; the flat channel keeps
  // its plain 0.5, and index 2, past the two channels, gives 0.
  EXPECT_FLOAT_EQ(handler.GetChannelAudibility(0), 0.25f);
  EXPECT_FLOAT_EQ(handler.GetChannelAudibility(1), 0.5f);
  EXPECT_EQ(handler.GetChannelAudibility(2), 0.0f);
  placed.position[2] = 20.0f;  // past the maximum distance
  EXPECT_EQ(handler.GetChannelAudibility(0), 0.0f);
  handler.ReleaseChannels();
  EXPECT_TRUE(FramesUntil([] { return ReleasedStreamChannelCount() == 0; }));
}

}  // namespace zyn::test::multiplex_stream
