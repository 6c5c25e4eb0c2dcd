// The header as loaded data: groups, counts and sizes that break the data end the cinematic
// instead of reading past the channels, the header or the ring.
#include "tests/engine/cinematic/CinematicFixture.h"

#include <cstring>

#include "engine/cinematic/CinematicIdTable.h"
#include "engine/cinematic/CinematicScene.h"

namespace zyn::cinematic_test {

using CinematicHeaderTest = CinematicFixture;

namespace {

// Overwrites four bytes at a byte offset, in the machine's own byte order. memcpy keeps this valid
// at offsets that aren't word aligned. Callers must keep at + 4 within the vector, since nothing
// is checked here.
void Poke(std::vector<uint8_t>& bytes, size_t at, uint32_t word) { std::memcpy(bytes.data() + at, &word, 4); }

// A scene with its groups laid end to end: the anchor at channels 0 to 8, the actor from 9, lights
// from 40, custom channels 50 and 51, the camera 52 to 67. With one more channel the total is 69.
// The refusal cases below are built around that number, so changing a count here shifts their
// limits.
packer::CinematicSource FullScene() {
  packer::CinematicSource source;
  source.headerWord = 2;
  source.anchors.push_back({1, 2, 0});
  packer::CinematicActorSource actor;
  actor.id = 0;
  actor.firstChannel = 9;
  // The fourth column is 7 in each row, so the test can see that parsing overwrites it. The last
  // row carries the translation 4, 5, 6.
  actor.bindMatrices.assign(2, std::array<float, 16>{1, 0, 0, 7, 0, 1, 0, 7, 0, 0, 1, 7, 4, 5, 6, 7});
  actor.lightFirstChannel = 40;
  actor.lights.push_back({1, 2, 1, 11, 12, 3});
  actor.customCount = 2;
  actor.customFirstChannel = 50;
  actor.finalPosition[0] = 3.0f;
  actor.anchorUnit = 1;
  source.actors.push_back(actor);
  source.cameras = {52};
  source.pairs.push_back({8, 9});
  source.trailer = true;
  return source;
}

}  // namespace

TEST_F(CinematicHeaderTest, AWholeHeaderNamesItsGroupsAndMapsItsIds) {
  const std::vector<uint8_t> header = packer::WriteCinematicHeader(FullScene());
  // Ids 0, 1, 2 -> 100, 101, 102.
  const uint32_t block[] = {16, 100, 101, 102, 0};
  const auto table = CinematicIdTable::Build(reinterpret_cast<const uint8_t*>(block), sizeof block, nullptr);
  ASSERT_NE(table, nullptr);
  CinematicScene scene;
  // A null return means success. With the table given, ids are positions in it: the anchor's unit
  // 1 becomes 101 and actor 0 becomes 100, while channel numbers such as the camera's 52 pass
  // through unchanged.
  ASSERT_EQ(ParseCinematicHeader(header.data(), static_cast<uint32_t>(header.size()), table.get(), true, &scene), nullptr);
  EXPECT_EQ(scene.channelCount, packer::CinematicChannelCount(FullScene()));
  EXPECT_EQ(scene.channelCount, 9 + 3 + 28 + 10 + 2 + 16 + 1);
  ASSERT_EQ(scene.anchors.size(), 1u);
  EXPECT_EQ(scene.anchors[0].unitId, 101);
  EXPECT_EQ(scene.anchors[0].introId, 102);
  ASSERT_EQ(scene.actors.size(), 1u);
  const CinematicActor& actor = scene.actors[0];
  EXPECT_EQ(actor.id, 100);
  ASSERT_EQ(actor.bindMatrices.size(), 2u);
  EXPECT_EQ(actor.bindMatrices[1].m[0][3], 0.0f) << "the fourth column is forced to 0, 0, 0, 1";
  EXPECT_EQ(actor.bindMatrices[1].m[3][3], 1.0f);
  EXPECT_EQ(actor.bindMatrices[1].m[3][0], 4.0f);
  ASSERT_EQ(actor.lights.size(), 1u);
  EXPECT_EQ(actor.lights[0].preset, 3);
  EXPECT_TRUE(actor.lights[0].flag);
  EXPECT_EQ(actor.finalPosition[0], 3.0f);
  EXPECT_EQ(actor.anchorUnit, 101);
  EXPECT_EQ(scene.cameraCount, 1);
  EXPECT_EQ(scene.cameras[0], 52);
  EXPECT_EQ(scene.pairs, (std::vector<int32_t>{8, 9}));
}

TEST_F(CinematicHeaderTest, HeadersThatBreakTheirCountsAreRefused) {
  struct Case {
    const char* name;
    void (*change)(packer::CinematicSource&);
  };
  // The channel cases overstep the 69 channels or start below 0. A camera needs 16, so from 60 it
  // would end at 76; ten light channels from 60 end at 70, as do two custom ones from 68. The nine
  // cameras start at channel 0, which is in range, so it is their number that is refused.
  const Case cases[] = {
      {"nine cameras", [](packer::CinematicSource& s) { s.cameras.assign(9, 0); }},
      {"a camera past the channels", [](packer::CinematicSource& s) { s.cameras = {60}; }},
      {"an anchor before channel 0", [](packer::CinematicSource& s) { s.anchors[0].firstChannel = -1; }},
      {"an actor past the channels", [](packer::CinematicSource& s) { s.actors[0].firstChannel = 50; }},
      {"lights past the channels", [](packer::CinematicSource& s) { s.actors[0].lightFirstChannel = 60; }},
      {"custom channels past the channels", [](packer::CinematicSource& s) { s.actors[0].customFirstChannel = 68; }},
  };
  for (const Case& c : cases) {
    packer::CinematicSource source = FullScene();
    c.change(source);
    const std::vector<uint8_t> header = packer::WriteCinematicHeader(source);
    CinematicScene scene;
    EXPECT_NE(ParseCinematicHeader(header.data(), static_cast<uint32_t>(header.size()), nullptr, false, &scene), nullptr)
        << c.name;
  }
  // Every count word raised past what the header holds, and every shortened header.
  const std::vector<uint8_t> header = packer::WriteCinematicHeader(FullScene());
  // 0x40000000 times 4 wraps to 0 in 32 bits, so a size check by plain multiplication would pass
  // it. Some of these words aren't counts and may still parse, so no result is expected; the
  // parser has to return without reading outside the buffer.
  for (size_t at = 84; at + 4 <= header.size(); at += 4) {
    std::vector<uint8_t> broken = header;
    Poke(broken, at, 0x40000000u);
    CinematicScene scene;
    ParseCinematicHeader(broken.data(), static_cast<uint32_t>(broken.size()), nullptr, false, &scene);
  }
  // The sweep leaves out the last 28 bytes, so it claims nothing about headers cut within them.
  for (size_t size = 0; size < header.size() - 28; ++size) {
    CinematicScene scene;
    EXPECT_NE(ParseCinematicHeader(header.data(), static_cast<uint32_t>(size), nullptr, false, &scene), nullptr) << size;
  }
}

TEST_F(CinematicHeaderTest, DataLargerThanTheRingOrShorterThanItsChannelsEndsTheCinematic) {
  struct Case {
    const char* name;
    void (*change)(std::vector<uint8_t>& bytes, size_t firstFrame);
  };
  // Byte 8 holds the header's size, and a frame begins with its own. 0x9000 is 36864 against a
  // ring of 32768; 0x8000 is exactly the ring's size and is refused too. The text word comes after
  // the size, the number and 16 channels of 8 bytes, which is 136 bytes into the first frame.
  const Case cases[] = {
      {"a header larger than the ring", [](std::vector<uint8_t>& b, size_t) { Poke(b, 8, 0x9000); }},
      {"a header size below its lead", [](std::vector<uint8_t>& b, size_t) { Poke(b, 8, 4); }},
      {"a frame larger than the ring", [](std::vector<uint8_t>& b, size_t f) { Poke(b, f, 0x8000); }},
      {"a frame shorter than its channels", [](std::vector<uint8_t>& b, size_t f) { Poke(b, f, 12); }},
      {"text past its frame", [](std::vector<uint8_t>& b, size_t f) { Poke(b, f + 4 + 4 + 16 * 8, 4000); }},
  };
  for (const Case& c : cases) {
    packer::CinematicSource source = OneCamera({1.0f, 1.0f, 1.0f});
    std::vector<uint8_t> bytes = packer::WriteCinematic(source);
    // Frames begin at the first multiple of 16 at or after the header's end: a header of 100 bytes
    // would put the first one at 112.
    const size_t firstFrame = (packer::WriteCinematicHeader(source).size() + 15) / 16 * 16;
    c.change(bytes, firstFrame);
    auto handler = Start(bytes);
    stream.position = 1.5f;
    handler->Update();
    // Another Update on the broken data must leave the cinematic finished.
    handler->Update();
    EXPECT_TRUE(handler->IsFinished()) << c.name;
  }
}

TEST_F(CinematicHeaderTest, MoreChannelsThanAFrameCanStartEndTheCinematicBeforeTheirStateIsMade) {
  // Each channel starts a run in the first frame (a header word and a value), after the
  // frame's size and number words: the small ring's frame starts at most this many.
  constexpr uint32_t kMostChannels = (CinematicHandlerImpl::kRingSize - 8) / 8;
  // The channels apart from the custom ones: 69 - 2 = 67. kMostChannels is 32760 / 8 = 4095, so a
  // custom count of 4028 just fits and 4029 doesn't.
  const int32_t others = packer::CinematicChannelCount(FullScene()) - FullScene().actors[0].customCount;
  struct Case {
    const char* name;
    int32_t customCount;
    bool starts;
  };
  const Case cases[] = {
      {"as many as a frame starts", static_cast<int32_t>(kMostChannels) - others, true},
      {"one more", static_cast<int32_t>(kMostChannels) - others + 1, false},
      {"a count whose channel state would ask the heap for 5.9 GB", 0x16000000, false},
  };
  for (const Case& c : cases) {
    packer::CinematicSource source = FullScene();
    source.actors[0].customCount = c.customCount;
    // The header goes in without any frames. An accepted one makes its channel state and waits for
    // data, while a refused one must leave Channels() empty, which shows that the limit is checked
    // before the allocation.
    auto handler = Start(packer::WriteCinematicHeader(source));
    stream.position = 1.5f;
    handler->Update();
    EXPECT_EQ(handler->IsFinished(), !c.starts) << c.name;
    EXPECT_EQ(handler->Channels().size(), c.starts ? size_t{kMostChannels} : size_t{0}) << c.name;
  }
}

}  // namespace zyn::cinematic_test
