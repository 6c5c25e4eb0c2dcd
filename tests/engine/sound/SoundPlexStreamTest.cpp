// Stream and multiplex nodes: a sound resource that streams a ".mul" file, the stream budget,
// shared multiplexed streams whose tracks several sounds play, and multiplexed stream data
// the table refuses.
#include <cstring>

#include "engine/sound/plex/SoundPlexStreams.h"
#include "engine/sound/plex/SoundResourceCheck.h"
#include "tests/engine/sound/StreamFixture.h"

namespace zyn::test::plex_stream {

// Plays stream and multiplex nodes through whole sounds. A test writes a stream file, places a
// resource that names it, starts the sound and steps frames until the stream reaches the wanted
// state, since a stream does not play at once. A multiplex sound holds only a data id and a track;
// sounds with the same data id meet in one share in the multiplex table, which goes when its last
// track does. The final test plays nothing and runs the resource check on raw bytes.
constexpr uint32_t kFrames = 22050;  // a second

class SoundPlexStreamTest : public StreamPlayTest {
 protected:
  /// A sound resource of one stream node.
  void PlaceStreamSound(uint32_t id, const char* name, uint32_t channels) {
    packer::SoundResourceWriter sound(id);
    Place(id, sound.Finish(sound.Stream(name, channels)));
  }
  // The stream's name and channel counts stay in the resource dataId, which is what lets several
  // sounds share one stream.
  void PlaceMultiplexSound(uint32_t id, uint32_t dataId, uint32_t track) {
    packer::SoundResourceWriter sound(id);
    Place(id, sound.Finish(sound.Multiplex(dataId, track)));
  }
};

TEST_F(SoundPlexStreamTest, AStreamSoundPlaysThroughItsContextAndPassesItsMarkersToTheOwner) {
  // The second number of each marker is the id the owner reports, here 7 and -8; a negative id
  // must come through unchanged.
  AddStream("song", packer::WriteMulFile(StreamToneSource(2, kFrames, {{2000, 7, 70}, {4000, -8, 80}})));
  PlaceStreamSound(5001, "song", 2);
  SoundOwner* owner = Play(5001);
  ASSERT_NE(owner, nullptr);
  auto* node = dynamic_cast<SoundPlexStream*>(owner->root);
  ASSERT_NE(node, nullptr);
  // Stream() is null until the node has opened its stream, so it is tested before IsPlaying.
  ASSERT_TRUE(FramesUntil([&] { return node->Stream() != nullptr && node->Stream()->IsPlaying(); }));
  const StreamChannel& left = node->Stream()->Handler()->Channels()[0];
  ASSERT_NE(left.voice, nullptr);
  EXPECT_NE(left.voice->params, nullptr);  // the node's context, not the stream's defaults
  EXPECT_EQ(node->State(), kSoundPlaying);
  std::vector<int32_t> markers;
  // Polled each step because the owner holds a single marker; the wait ends when the sound has
  // played out and the handle is empty.
  ASSERT_TRUE(FramesUntil([&] {
    if (handle.Get() == nullptr) return true;
    if (handle.Get()->marker.hit) {
      markers.push_back(handle.Get()->marker.id);
      // Without clearing the flag the same marker would be collected again on the next step.
      handle.Get()->marker.hit = false;
    }
    return false;
  }));
  EXPECT_EQ(markers, (std::vector<int32_t>{7, -8}));
}

TEST_F(SoundPlexStreamTest, AStreamOverTheChannelBudgetWaitsUntilItAllows) {
  AddStream("wide", packer::WriteMulFile(StreamToneSource(12, 4000)));
  AddStream("late", packer::WriteMulFile(StreamToneSource(1, 4000)));
  // These 12 channels use up the budget, so even the one-channel stream below has to wait.
  MultiplexStreamImpl* wide = OpenPlexStream("wide", 50, 12, nullptr, true);
  ASSERT_NE(wide, nullptr);
  wide->Play();
  ASSERT_TRUE(FramesUntil([&] { return wide->IsPlaying(); }));
  EXPECT_EQ(CountActiveStreamChannels(), 12);
  PlaceStreamSound(5002, "late", 1);
  SoundOwner* owner = Play(5002);
  ASSERT_NE(owner, nullptr);
  auto* node = dynamic_cast<SoundPlexStream*>(owner->root);
  ASSERT_NE(node, nullptr);
  Step();
  EXPECT_EQ(node->Stream(), nullptr);  // waiting
  EXPECT_EQ(node->State(), kSoundWaiting);
  ASSERT_TRUE(FramesUntil([&] { return wide->IsStopped(); }));
  CloseSoundStream(wide);
  // The handle is tested first because the node goes with its owner and must not be read after it.
  ASSERT_TRUE(FramesUntil([&] { return handle.Get() == nullptr || (node->Stream() != nullptr && node->Stream()->IsPlaying()); }));
  // The wait also ends if the sound dies, so this tells a start from a loss.
  EXPECT_NE(handle.Get(), nullptr);
}

TEST_F(SoundPlexStreamTest, TracksOfASharedStreamPlayTogetherAndTheLastToGoClosesIt) {
  AddStream("band", packer::WriteMulFile(StreamToneSource(3, kFrames)));
  // Tracks of 1 and 2 channels, together the three channels of the file.
  Place(7001, packer::MultiplexResourceData("band", {1, 2}));
  PlaceMultiplexSound(5003, 7001, 0);
  PlaceMultiplexSound(5004, 7001, 1);
  // A handle of its own, because Play puts its sound in the fixture's.
  SoundHandle drums;
  PlaySoundById(&drums, 5004);
  SoundOwner* bass = Play(5003);
  ASSERT_NE(bass, nullptr);
  ASSERT_NE(drums.Get(), nullptr);
  Step();
  MultiplexShare* share = GetMultiplexTable().Find(7001);
  ASSERT_NE(share, nullptr);
  EXPECT_EQ(GetMultiplexTable().Count(), 1u);
  // A mask, not a count: tracks 0 and 1 give 1 | 2 = 3, and without track 1 it drops to 1.
  EXPECT_EQ(share->ActiveTracks(), 3u);
  ASSERT_TRUE(FramesUntil([&] { return share->Stream()->IsPlaying(); }));
  EXPECT_EQ(share->Stream()->Handler()->ChannelCount(), 3u);
  drums.Get()->Stop(kSoundStopKill);
  Step();
  EXPECT_EQ(share->ActiveTracks(), 1u);
  handle.Get()->Stop(kSoundStopKill);
  // The share may be gone from here on, so only the table is asked.
  ASSERT_TRUE(FramesUntil([&] { return GetMultiplexTable().Count() == 0; }, 10));
}

TEST_F(SoundPlexStreamTest, ACulledStreamOutOfEarshotIsNeverOpened) {
  AddStream("far", packer::WriteMulFile(StreamToneSource(1, 4000)));
  packer::SoundResourceWriter sound(5005);
  packer::SoundAssignmentSource placed;
  placed.type = 1;
  placed.maxDistance = 10.0f;
  placed.minDistance = 1.0f;
  Place(5005, sound.Finish(sound.Assignment(sound.Stream("far", 1, 50, 2, true), placed)));
  // Compared as a difference, so streams opened earlier do not matter.
  const uint32_t opened = GetSoundStreamStats().opened;
  SoundOwner* owner = Play(5005);
  ASSERT_NE(owner, nullptr);
  // 5000 units away against a maximum distance of 10.
  const float away[4] = {5000.0f, 0.0f, 0.0f, 1.0f};
  owner->SetPosition(away);
  for (int i = 0; i < 5; ++i) Step();
  EXPECT_EQ(handle.Get(), nullptr);
  EXPECT_EQ(GetSoundStreamStats().opened, opened);
}

// tracks holds the channel count of each track, track the index the sound asks for.
struct RefusedShare {
  const char* name;
  std::vector<uint32_t> tracks;
  uint32_t track;
};

TEST_F(SoundPlexStreamTest, TracksPastTheirCountOrChannelsPastAStreamAreRefused) {
  AddStream("many", packer::WriteMulFile(StreamToneSource(2, 4000)));
  // Index 2 is past {1, 1}, whose last is 1. Index 32 does exist among 33 tracks, so there the
  // count itself is refused. 12 + 1 makes 13 channels. 0xFFFFFFFF + 2 wraps to 1 in 32 bits, so a
  // plain sum would look like a single channel.
  const RefusedShare cases[] = {
      {"a track past the count", {1, 1}, 2},
      {"33 tracks", std::vector<uint32_t>(33, 0), 32},
      {"13 channels", {12, 1}, 0},
      {"a huge channel count", {0xFFFFFFFF, 2}, 1},
  };
  uint32_t id = 7100;
  for (const RefusedShare& c : cases) {
    ++id;
    Place(id, packer::MultiplexResourceData("many", c.tracks));
    PlaceMultiplexSound(id + 1000, id, c.track);
    SoundOwner* owner = Play(id + 1000);
    Step();
    Step();
    // Refusal may show at once as no owner, or within two steps as an emptied handle.
    EXPECT_TRUE(owner == nullptr || handle.Get() == nullptr) << c.name;
    EXPECT_EQ(GetMultiplexTable().Count(), 0u) << c.name;
  }
}

TEST(SoundStreamDataTest, StreamNamesMustEndInsideTheResource) {
  packer::SoundResourceWriter sound(5010);
  packer::ByteLayout layout = sound.Finish(sound.Stream("abc", 1));
  std::vector<uint8_t> bytes = layout.bytes;
  ::test::LowPlacedLayout placed(layout);
  // Null means the check found nothing to refuse.
  EXPECT_EQ(CheckSoundResource(placed.As<uint8_t>(0), static_cast<uint32_t>(bytes.size())), nullptr);
  // A name whose last byte is the resource's last, without a terminator after it.
  packer::ByteLayout cut = layout;
  cut.bytes.back() = 'x';
  // The name's pointer is known by the 'a' it leads to. It is moved to the last byte, now 'x', so
  // no terminator follows inside the resource.
  for (packer::RecordPointer& pointer : cut.pointers)
    if (cut.bytes[pointer.target] == 'a') pointer.target = static_cast<uint32_t>(cut.bytes.size() - 1);
  ::test::LowPlacedLayout cutPlaced(cut);
  EXPECT_NE(CheckSoundResource(cutPlaced.As<uint8_t>(0), static_cast<uint32_t>(cut.bytes.size())), nullptr);
}

}  // namespace zyn::test::plex_stream
