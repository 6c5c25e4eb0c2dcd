// Ring buffers, the ".mul" header checks and the packet stream split into channels and
// cinematic data, on files written by the packer's writer.
#include <gtest/gtest.h>

#include <cstring>
#include <numeric>
#include <vector>

#include "engine/cinematic/CinematicChannel.h"
#include "engine/cinematic/CinematicIdTable.h"
#include "engine/cinematic/CinematicScene.h"
#include "engine/resource/SectionFormat.h"
#include "engine/sound/stream/MulHeader.h"
#include "engine/sound/stream/MulPackets.h"
#include "engine/sound/stream/RingBuffer.h"
#include "tools/packer/PackToolConverters.h"
#include "tools/packer/archives/MulWriter.h"
#include "tools/packer/archives/SectionFileReader.h"

namespace zyn::test::mul_packets {

// Test bytes that tell their position: the step of 7 repeats after 256 bytes, and adding i >> 8
// shifts each further block by one, so data displaced by 256 still shows. Different seeds keep the
// channels of one stream apart.
std::vector<uint8_t> Pattern(size_t size, uint8_t seed) {
  std::vector<uint8_t> bytes(size);
  for (size_t i = 0; i < size; ++i) bytes[i] = static_cast<uint8_t>(seed + i * 7 + (i >> 8));
  return bytes;
}

// The ring is used unlocked by a single thread here; what matters is the offsets. Filling all 10
// bytes brings the write offset back to 0, the same as the read offset, so only the stored count
// tells a full ring from an empty one.
TEST(RingBufferTest, WritesAndReadsWrapAndLandOnZeroAtTheCapacity) {
  std::vector<uint8_t> storage(10);
  platform::CriticalSection lock;
  RingBuffer ring(storage.data(), 10, &lock);
  const std::vector<uint8_t> first = Pattern(10, 1);
  ring.Write(first.data(), 10);
  EXPECT_EQ(ring.WriteOffset(), 0u);
  EXPECT_EQ(ring.Free(), 0u);
  std::vector<uint8_t> out(10);
  ring.Read(out.data(), 10);
  EXPECT_EQ(out, first);
  EXPECT_EQ(ring.ReadOffset(), 0u);

  ring.Write(first.data(), 7);
  // A null destination drops the bytes, which moves both offsets to 7 with the ring empty.
  ring.Read(nullptr, 7);
  const std::vector<uint8_t> wrapped = Pattern(6, 50);
  ring.Write(wrapped.data(), 6);  // 3 at the end, 3 at the start
  std::vector<uint8_t> peeked(4);
  // Peeks 4 bytes from 2 past the read offset: position 9, then 0 to 2 across the wrap. Nothing is
  // consumed, so the read below still gets all 6.
  ring.Peek(peeked.data(), 2, 4);
  EXPECT_EQ(peeked, std::vector<uint8_t>(wrapped.begin() + 2, wrapped.end()));
  std::vector<uint8_t> back(6);
  ring.Read(back.data(), 6);
  EXPECT_EQ(back, wrapped);
  EXPECT_EQ(ring.Stored(), 0u);
}

// The source is a chain of 8 and 5 bytes holding 11, so 8 lie in the first ring and 3 in the
// second; the copies have to cross that boundary as well as the target's own wrap.
TEST(RingBufferTest, CopyFromTakesWhatFitsAndWhatIsStored) {
  RingBufferChain chain;
  std::vector<uint8_t> a(8), b(5);
  ASSERT_TRUE(chain.AddBuffer(a.data(), 8));
  ASSERT_TRUE(chain.AddBuffer(b.data(), 5));
  EXPECT_EQ(chain.Capacity(), 13u);
  std::vector<uint8_t> ringStorage(6);
  RingBuffer ring(ringStorage.data(), 6, nullptr);
  const std::vector<uint8_t> data = Pattern(11, 3);
  chain.Write(data.data(), 11);
  // Writing and dropping 2 bytes leaves the ring empty at offset 2, so its 6 free bytes are 4 up
  // to the end and 2 from the start.
  ring.Write(data.data(), 2);
  ring.Read(nullptr, 2);
  EXPECT_EQ(ring.CopyFrom(chain, 100), 6u);  // the ring's free space, in two pieces
  EXPECT_EQ(chain.Stored(), 5u);
  std::vector<uint8_t> out(6);
  ring.Read(out.data(), 6);
  EXPECT_EQ(out, std::vector<uint8_t>(data.begin(), data.begin() + 6));
  // The chain still holds 5 bytes, 2 in its first ring and 3 in its second. Taking 3 crosses
  // between them and leaves the 2 that limit the next copy, although the target has room for 3.
  EXPECT_EQ(ring.CopyFrom(chain, 3), 3u);  // at most n
  EXPECT_EQ(ring.CopyFrom(chain, 100), 2u);  // at most what the source holds
}

TEST(RingBufferTest, ChainWrapsAcrossItsRingsBackToTheFirst) {
  RingBufferChain chain;
  std::vector<uint8_t> a(4), b(3), c(5);
  chain.AddBuffer(a.data(), 4);
  chain.AddBuffer(b.data(), 3);
  chain.AddBuffer(c.data(), 5);
  std::vector<uint8_t> written;
  std::vector<uint8_t> read;
  // Each round leaves 2 bytes behind, so the chain holds at most 9 of its 12 and no write
  // overflows. The 55 bytes written in all go round the three rings more than four times, with
  // pieces starting at shifting places.
  for (uint8_t round = 0; round < 9; ++round) {
    const std::vector<uint8_t> piece = Pattern(round % 2 == 0 ? 7 : 5, round);
    chain.Write(piece.data(), static_cast<uint32_t>(piece.size()));
    written.insert(written.end(), piece.begin(), piece.end());
    std::vector<uint8_t> out(chain.Stored() - 2);
    chain.Read(out.data(), static_cast<uint32_t>(out.size()));
    read.insert(read.end(), out.begin(), out.end());
  }
  std::vector<uint8_t> rest(chain.Stored());
  chain.Read(rest.data(), static_cast<uint32_t>(rest.size()));
  read.insert(read.end(), rest.begin(), rest.end());
  EXPECT_EQ(read, written);
  // The chain is empty again by now. Removing a ring hands back the caller's own storage and takes
  // its 5 bytes off the capacity, 12 to 7.
  EXPECT_EQ(chain.RemoveLastBuffer(), c.data());
  EXPECT_EQ(chain.Capacity(), 7u);
}

// One byte of storage for each ring is enough, since only the number of rings is tested; the
// thirteenth is refused by its return value.
TEST(RingBufferTest, ChainHoldsAtMostTwelveRings) {
  RingBufferChain chain;
  std::vector<uint8_t> storage(13);
  for (uint32_t i = 0; i < RingBufferChain::kMaxRings; ++i) EXPECT_TRUE(chain.AddBuffer(&storage[i], 1));
  EXPECT_FALSE(chain.AddBuffer(&storage[12], 1));
}

// One header for the check: only the counts and the rate vary, so a refusal can be put down to
// them.
struct HeaderCase {
  const char* name;
  uint32_t channels;
  uint32_t markers;
  uint32_t sampleRate;
  bool accepted;
};

// Channel sizes share the marker position array, so the two counts limit each other: 1011 markers
// beside 12 channels make 1023 entries and pass, while 1022 beside 2 make 1024 and are refused.
TEST(MulHeaderTest, RefusesCountsPastItsArrays) {
  const HeaderCase cases[] = {
      {"two channels", 2, 3, 22050, true},
      {"twelve channels", 12, 1011, 22050, true},
      {"thirteen channels", 13, 0, 22050, false},
      {"markers into the size words", 2, 1022, 22050, false},
      {"markers past the array", 0, 5000, 22050, false},
      {"audio without a rate", 1, 0, 0, false},
  };
  for (const HeaderCase& c : cases) {
    MulHeader header{};
    header.channelCount = c.channels;
    header.markerCount = c.markers;
    header.sampleRate = c.sampleRate;
    header.loopEnd = 100;
    // The check answers null for a good header and a reason otherwise, so null is compared with
    // the expected acceptance.
    EXPECT_EQ(CheckMulHeader(header) == nullptr, c.accepted) << c.name;
  }
  // A header of zeros has no channels and no audio, and is accepted without a sample rate; the
  // rate is demanded only where there is something to play.
  MulHeader silent{};
  EXPECT_FALSE(silent.HasAudio());
  EXPECT_EQ(CheckMulHeader(silent), nullptr);
}

TEST(MulHeaderTest, WriterPlacesChannelSizesAtTheEndOfTheMarkerPositions) {
  packer::MulSource source;
  source.sampleRate = 32000;
  source.loopEnd = 5;
  source.channels = {Pattern(300, 1), Pattern(77, 2)};
  source.markers = {{10, -3, 9}, {20, 4, 200}};
  const std::vector<uint8_t> block = packer::WriteMulHeader(source);
  MulHeader header;
  std::memcpy(&header, block.data(), sizeof header);
  EXPECT_EQ(header.ChannelDataSize(0), 300u);
  EXPECT_EQ(header.ChannelDataSize(1), 77u);
  uint32_t channel1Word;
  // Read from the raw block at its byte offset, so the layout itself is pinned; the accessor
  // checks above would also pass if writer and reader agreed on a wrong place.
  std::memcpy(&channel1Word, block.data() + 4296, 4);
  EXPECT_EQ(channel1Word, 77u);
  EXPECT_EQ(header.markerIds[0], -3);
  // 200 does not fit a signed byte, as -3 above does not fit an unsigned id, so both fields'
  // signedness is covered.
  EXPECT_EQ(header.markerBytes[1], 200);
  EXPECT_EQ(CheckMulHeader(header), nullptr);
}

// A stream's two sides as the tests see them: channel rings drained after each pass (the
// kit's reads), and a cinematic buffer that takes at most `cinematicRoom` bytes a pass.
class CollectingSink final : public MulPacketSink {
 public:
  explicit CollectingSink(uint32_t channels, uint32_t ringBytes = 64)
      : storage(channels, std::vector<uint8_t>(ringBytes)), received(channels) {
    // The rings work on memory owned by storage, which is sized once in the initializer list and
    // not resized afterwards.
    for (uint32_t c = 0; c < channels; ++c) rings.emplace_back(storage[c].data(), ringBytes, nullptr);
    // Pointers are taken only after the last ring is added, because a growing vector may move the
    // rings already in it.
    for (RingBuffer& ring : rings) ringPointers.push_back(&ring);
  }
  // The demux splits the payload among the rings and reports how much it took. The sink does not
  // clear fed between calls; the tests read it as one bit per channel, so 7 means channels 0, 1
  // and 2.
  uint32_t ReceiveAudio(IRingBuffer& fileRing, uint32_t n) override {
    return demux.Receive(fileRing, n, ringPointers.data(), static_cast<uint32_t>(rings.size()), &fed);
  }
  // The returned count tells the parser how much left the file ring. With room for 40, an offer of
  // 100 takes 40 and the other 60 stay in the ring for later calls.
  uint32_t WriteCinematicData(IRingBuffer& fileRing, uint32_t n) override {
    const uint32_t count = n < cinematicRoom ? n : cinematicRoom;
    const size_t at = cinematic.size();
    cinematic.resize(at + count);
    fileRing.Read(cinematic.data() + at, count);
    return count;
  }
  // Empties every channel ring so the next pass has room. Without it a channel with more than 64
  // bytes would fill its ring and hold up the parser, as the full ring test shows.
  void Drain() {
    for (size_t c = 0; c < rings.size(); ++c) {
      const size_t at = received[c].size();
      received[c].resize(at + rings[c].Stored());
      rings[c].Read(received[c].data() + at, rings[c].Stored());
    }
  }

  std::vector<std::vector<uint8_t>> storage;
  std::vector<RingBuffer> rings;
  std::vector<RingBuffer*> ringPointers;
  std::vector<std::vector<uint8_t>> received;
  std::vector<uint8_t> cinematic;
  uint32_t cinematicRoom = 40;
  uint32_t fed = 0;
  // Kept for the life of the sink: a sub-packet may be cut anywhere by the piece sizes, so its
  // progress has to carry over from one call to the next.
  MulAudioDemux demux;
};

// Feeds the file's packets into a small file ring in pieces of the given sizes, parsing and
// draining after each, until everything went through.
void Stream(const std::vector<uint8_t>& file, const std::vector<uint32_t>& pieces, CollectingSink* sink,
            MulPacketParser* parser, uint32_t ringBytes = 96) {
  std::vector<uint8_t> storage(ringBytes);
  RingBufferChain fileRing;
  fileRing.AddBuffer(storage.data(), ringBytes);
  // Packets begin after the header block, which the parser does not take.
  size_t at = kMulHeaderBlock;
  // Goes on after the last byte is fed until the ring is empty, since a payload may need several
  // passes to leave it. The pass limit ends the loop if the parser stops taking data, and the
  // caller's comparisons then fail.
  for (uint32_t pass = 0; pass < 100000 && (at < file.size() || fileRing.Stored() > 0); ++pass) {
    const uint32_t want = pieces[pass % pieces.size()];
    // A piece is cut to the free space and then to what the file has left: asking for 512 with an
    // empty 96-byte ring feeds 96.
    uint32_t step = want < fileRing.Free() ? want : fileRing.Free();
    if (step > file.size() - at) step = static_cast<uint32_t>(file.size() - at);
    fileRing.Write(file.data() + at, step);
    at += step;
    parser->Parse(fileRing, sink);
    sink->Drain();
  }
}

// The channels differ in length, so some run out while others go on. At 37 bytes a chunk, the 301
// bytes of the first end with a piece of 5 and the 45 of the second with one of 8.
TEST(MulPacketsTest, SplitsChannelsAndCinematicDataReadInAnyPieces) {
  packer::MulSource source;
  source.sampleRate = 22050;
  source.loopEnd = 100;
  source.channels = {Pattern(301, 1), Pattern(45, 2), Pattern(190, 3)};
  source.cinematicData = Pattern(123, 4);
  source.chunkBytes = 37;  // payloads end mid-chunk and need padding
  // Whatever packets this makes the writer add must leave no trace: the received data is compared
  // with the sources exactly.
  source.skippedPackets = true;
  const std::vector<uint8_t> file = packer::WriteMulFile(source);
  ASSERT_EQ(file.size() % 16, 0u);
  // Single bytes cut every header and payload at each possible place, 16 matches the file's
  // alignment, 96 fills the ring at once, and the mixed runs drift against the packet boundaries.
  const std::vector<std::vector<uint32_t>> pieceRuns = {{1}, {16}, {5, 11, 3}, {96}, {17, 40}};
  for (const std::vector<uint32_t>& pieces : pieceRuns) {
    // Sink and parser both carry state between passes, so each run starts with new ones.
    CollectingSink sink(3);
    MulPacketParser parser;
    Stream(file, pieces, &sink, &parser);
    EXPECT_EQ(sink.received, source.channels) << "pieces of " << pieces[0];
    EXPECT_EQ(sink.cinematic, source.cinematicData) << "pieces of " << pieces[0];
    EXPECT_EQ(sink.fed, 7u);
    // Back at a header means the last payload and its padding were consumed to the end.
    EXPECT_EQ(parser.GetState(), MulPacketParser::kExpectHeader);
  }
}

TEST(MulPacketsTest, WithoutASinkEveryPayloadIsDiscarded) {
  packer::MulSource source;
  source.channels = {Pattern(50, 1)};
  source.cinematicData = Pattern(33, 2);
  const std::vector<uint8_t> file = packer::WriteMulFile(source);
  std::vector<uint8_t> storage(file.size());
  RingBufferChain fileRing;
  fileRing.AddBuffer(storage.data(), static_cast<uint32_t>(storage.size()));
  fileRing.Write(file.data() + kMulHeaderBlock, static_cast<uint32_t>(file.size() - kMulHeaderBlock));
  MulPacketParser parser;
  // The ring holds all the packets, so one call has to get through them. Nothing stored afterwards
  // shows that padding is dropped along with the payloads.
  parser.Parse(fileRing, nullptr);
  EXPECT_EQ(fileRing.Stored(), 0u);
}

TEST(MulPacketsTest, AnUnknownPacketTypeLosesOnlyItsHeader) {
  std::vector<uint8_t> packets(16, 0);
  // The rest of the 16-byte header is zero, so no payload follows and the next good packet starts
  // right behind it.
  packets[0] = 9;  // type 9, size 0
  packer::MulSource source;
  source.channels = {Pattern(20, 1)};
  const std::vector<uint8_t> good = packer::WriteMulFile(source);
  packets.insert(packets.end(), good.begin() + kMulHeaderBlock, good.end());
  // A blank header block goes in front because Stream skips that many bytes.
  std::vector<uint8_t> file(kMulHeaderBlock, 0);
  file.insert(file.end(), packets.begin(), packets.end());
  CollectingSink sink(1);
  MulPacketParser parser;
  Stream(file, {64}, &sink, &parser);
  EXPECT_EQ(sink.received[0], source.channels[0]);
}

TEST(MulPacketsTest, SubPacketsOfChannelsTheStreamLacksAreDiscarded) {
  packer::MulSource source;
  source.channels = {Pattern(40, 1), Pattern(30, 2), Pattern(25, 3)};
  const std::vector<uint8_t> file = packer::WriteMulFile(source);
  CollectingSink sink(1);  // a stream that made only channel 0
  MulPacketParser parser;
  Stream(file, {32}, &sink, &parser);
  EXPECT_EQ(sink.received[0], source.channels[0]);
  // Only bit 0 is set. The 30 and 25 bytes of the other two channels still have to leave the file
  // ring, or they would block whatever is queued behind them.
  EXPECT_EQ(sink.fed, 1u);
}

TEST(MulPacketsTest, AFullChannelRingHoldsTheParserUntilTheKitReads) {
  packer::MulSource source;
  source.channels = {Pattern(200, 1)};
  const std::vector<uint8_t> file = packer::WriteMulFile(source);
  std::vector<uint8_t> storage(file.size());
  RingBufferChain fileRing;
  fileRing.AddBuffer(storage.data(), static_cast<uint32_t>(storage.size()));
  fileRing.Write(file.data() + kMulHeaderBlock, static_cast<uint32_t>(file.size() - kMulHeaderBlock));
  CollectingSink sink(1, 64);
  MulPacketParser parser;
  parser.Parse(fileRing, &sink);
  EXPECT_EQ(sink.rings[0].Stored(), 64u);
  // Remembered to show that a full channel ring stops the file ring too, so waiting data is kept
  // rather than dropped.
  const uint32_t left = fileRing.Stored();
  parser.Parse(fileRing, &sink);  // nothing moves while the ring is full
  EXPECT_EQ(fileRing.Stored(), left);
  // 200 bytes through a 64-byte ring take four fills, 64 three times and then 8. The first is done
  // above, so ten passes are more than enough.
  for (int pass = 0; pass < 10; ++pass) {
    sink.Drain();
    parser.Parse(fileRing, &sink);
  }
  // The loop ends on a parse, which may have left bytes in the ring.
  sink.Drain();
  EXPECT_EQ(sink.received[0], source.channels[0]);
}

std::vector<uint8_t> Text(const std::string& text) { return std::vector<uint8_t>(text.begin(), text.end()); }

TEST(MulSourceTest, ReadableSourcesBecomeStreamsTheReaderAccepts) {
  std::vector<uint8_t> bytes;
  std::string error;
  ASSERT_TRUE(packer::ConvertSource("music.mul.txt",
                                    Text("# two tones\nrate 22050\nchannel tone 2205 100\nchannel tone 2205 37 4000\n"
                                         "marker 1000 5 50\ncinematic 40\n"),
                                    &bytes, &error))
      << error;
  ASSERT_GT(bytes.size(), kMulHeaderBlock);
  MulHeader header;
  std::memcpy(&header, bytes.data(), sizeof header);
  EXPECT_EQ(CheckMulHeader(header), nullptr);
  EXPECT_EQ(header.channelCount, 2u);
  EXPECT_EQ(header.loopEnd, 2205);
  // The duration is not in seconds: 2205 frames at 22050 a second last 0.1 s, and 3 is that time
  // at 30 frames a second. The fly-over of 30 frames below accordingly has a duration of 30.
  EXPECT_FLOAT_EQ(header.duration, 3.0f);
  EXPECT_EQ(header.markerCount, 1u);
  EXPECT_EQ(header.markerIds[0], 5);
  CollectingSink sink(2);
  MulPacketParser parser;
  Stream(bytes, {512}, &sink, &parser);
  EXPECT_EQ(sink.received[0].size(), header.ChannelDataSize(0));
  EXPECT_EQ(sink.received[1].size(), header.ChannelDataSize(1));
  EXPECT_EQ(sink.cinematic.size(), 40u);

  // The unknown channel kind is on the second line, and the error counts lines from 1.
  EXPECT_FALSE(packer::ConvertSource("bad.mul.txt", Text("rate 22050\nchannel noise 10 3\n"), &bytes, &error));
  EXPECT_EQ(error, "bad.mul.txt:2: expected channel tone FRAMES PERIOD");
}

// A fly-over source makes a cinematic's stream without audio whose cinematic bytes are one
// camera's frames to the end marker, and its side file a section of the ids its stream names.
TEST(MulSourceTest, AFlyOverIsACinematicStreamWithItsFramesAndSideFile) {
  std::vector<uint8_t> bytes;
  std::string error;
  ASSERT_TRUE(packer::ConvertSource("flyover.mul.txt", Text("flyover 30 0 -12 4 -20 24 10 0 1.5\n"), &bytes, &error))
      << error;
  MulHeader header;
  std::memcpy(&header, bytes.data(), sizeof header);
  EXPECT_EQ(CheckMulHeader(header), nullptr);
  EXPECT_EQ(header.cinematic, 1u);
  EXPECT_EQ(header.channelCount, 0u);
  // No audio (rate, loop start and end all 0): the stream keeps its own time.
  EXPECT_EQ(header.sampleRate, 0u);
  EXPECT_EQ(header.loopStart, 0);
  EXPECT_EQ(header.loopEnd, 0);
  EXPECT_FLOAT_EQ(header.duration, 30.0f);
  CollectingSink sink(0);
  MulPacketParser parser;
  Stream(bytes, {512}, &sink, &parser);
  const std::vector<uint8_t>& data = sink.cinematic;
  // The size word lies within this lead, so the length is checked before the word is copied out.
  ASSERT_GE(data.size(), kCinematicHeaderLead);
  int32_t headerSize = 0;
  std::memcpy(&headerSize, data.data() + kCinematicHeaderSizeOffset, sizeof headerSize);
  // The cast also catches a negative size, which becomes a huge unsigned number and fails here.
  ASSERT_LE(static_cast<size_t>(headerSize), data.size());
  CinematicScene scene;
  EXPECT_EQ(ParseCinematicHeader(data.data(), static_cast<uint32_t>(headerSize), nullptr, false, &scene), nullptr);
  EXPECT_EQ(scene.cameraCount, 1);
  EXPECT_EQ(scene.channelCount, CinematicScene::kCameraChannels);
  EXPECT_EQ(scene.headerWord, 29) << "the last frame";
  std::vector<int32_t> numbers;
  for (size_t at = static_cast<size_t>(headerSize); at + 8 <= data.size();) {
    // Each frame starts on a 16-byte boundary: an offset of 100 is rounded up to 112, and 112
    // stays as it is.
    at = (at + 15) / 16 * 16;
    uint32_t frameSize = 0;
    int32_t number = 0;
    std::memcpy(&frameSize, data.data() + at, sizeof frameSize);
    std::memcpy(&number, data.data() + at + 4, sizeof number);
    numbers.push_back(number);
    // The size word does not count itself. A frame at 112 with size 20 ends at 136, and the next
    // one starts at 144.
    at += 4 + frameSize;
  }
  // 30 frames numbered 0 to 29, and the end marker after them.
  ASSERT_EQ(numbers.size(), 31u);
  EXPECT_EQ(numbers[29], 29);
  EXPECT_EQ(numbers.back(), -1) << "the end marker";
  // All nine numbers are given, so it is the frame count of 0 that is refused.
  EXPECT_FALSE(packer::ConvertSource("bad.mul.txt", Text("flyover 0 0 0 0 1 1 1 0 0\n"), &bytes, &error));
  EXPECT_EQ(error, "bad.mul.txt:1: expected flyover FRAMES X Y Z X Y Z YAW YAW");

  ASSERT_TRUE(packer::ConvertSource("flyover.cinside.txt", Text("# ids\nsection 700\nid 10\nid 12\n"), &bytes, &error))
      << error;
  packer::SectionFileContents file;
  ASSERT_TRUE(packer::ReadSectionFile(bytes, &file, &error)) << error;
  ASSERT_EQ(file.sections.size(), 1u);
  EXPECT_EQ(file.primary, 0);
  EXPECT_EQ(file.sections[0].type, kDesignDataSectionType);
  EXPECT_EQ(file.sections[0].id, 700u);
  const std::vector<uint8_t>& side = file.sections[0].data;
  const char* why = nullptr;
  // The block Build takes starts at the id list's length, 4 bytes into the section's data.
  const auto table = CinematicIdTable::Build(side.data() + 4, static_cast<uint32_t>(side.size() - 4), &why);
  ASSERT_NE(table, nullptr) << why;
  EXPECT_EQ(table->MapId(1), 12);
  // A missing section id is known only once the whole source is read, so this error names no line,
  // unlike the incomplete section line below.
  EXPECT_FALSE(packer::ConvertSource("bad.cinside.txt", Text("id 10\n"), &bytes, &error));
  EXPECT_EQ(error, "bad.cinside.txt: no section id");
  EXPECT_FALSE(packer::ConvertSource("bad.cinside.txt", Text("section\n"), &bytes, &error));
  EXPECT_EQ(error, "bad.cinside.txt:1: expected section ID or id N");
}

// A fly-over's anchors and walkers are the scene's anchors and actors, their channels after
// the camera's; either without a fly-over is refused.
TEST(MulSourceTest, AFlyOversAnchorsAndWalkersAreItsScenesAnchorsAndActors) {
  std::vector<uint8_t> bytes;
  std::string error;
  ASSERT_TRUE(packer::ConvertSource("flyover.mul.txt",
                                    Text("flyover 4 0 0 0 1 1 1 0 0\nanchor 0 1\nwalker 2 0 0 20 6 0 20\n"), &bytes,
                                    &error))
      << error;
  CollectingSink sink(0);
  MulPacketParser parser;
  Stream(bytes, {512}, &sink, &parser);
  const std::vector<uint8_t>& data = sink.cinematic;
  ASSERT_GE(data.size(), kCinematicHeaderLead);
  int32_t headerSize = 0;
  std::memcpy(&headerSize, data.data() + kCinematicHeaderSizeOffset, sizeof headerSize);
  ASSERT_LE(static_cast<size_t>(headerSize), data.size());
  CinematicScene scene;
  ASSERT_EQ(ParseCinematicHeader(data.data(), static_cast<uint32_t>(headerSize), nullptr, false, &scene), nullptr);
  ASSERT_EQ(scene.anchors.size(), 1u);
  EXPECT_EQ(scene.anchors[0].unitId, 0);
  EXPECT_EQ(scene.anchors[0].introId, 1);
  // Channels are numbered through the scene: the camera's first, then the anchor's transform, then
  // the actor's lead and its single bone. A wrong count in one part would shift the first channel
  // of those after it.
  EXPECT_EQ(scene.anchors[0].firstChannel, CinematicScene::kCameraChannels);
  ASSERT_EQ(scene.actors.size(), 1u);
  EXPECT_EQ(scene.actors[0].id, 2);
  EXPECT_EQ(scene.actors[0].boneCount, 1);
  EXPECT_EQ(scene.actors[0].firstChannel, CinematicScene::kCameraChannels + kTransformChannels);
  EXPECT_EQ(scene.channelCount, CinematicScene::kCameraChannels + kTransformChannels + CinematicActor::kLeadChannels +
                                    CinematicActor::kBoneChannels);

  // Both lines are well formed by themselves, so only the absent fly-over can refuse them.
  for (const char* orphan : {"anchor 0 1\n", "walker 2 0 0 0 1 1 1\n"}) {
    EXPECT_FALSE(packer::ConvertSource("bad.mul.txt", Text(orphan), &bytes, &error)) << orphan;
    EXPECT_EQ(error, "bad.mul.txt: an anchor or walker without a flyover");
  }
  EXPECT_FALSE(packer::ConvertSource("bad.mul.txt", Text("flyover 4 0 0 0 1 1 1 0 0\nwalker 2 0 0\n"), &bytes, &error));
  EXPECT_EQ(error, "bad.mul.txt:2: expected walker ID X Y Z X Y Z");
}

}  // namespace zyn::test::mul_packets
