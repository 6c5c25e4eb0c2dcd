// Voice chat on one station: the local codec's frames, the speakers' rings and their
// saturating mix, the talk settings that start and stop recording, the mute list, rings
// that grow for a packet only up to one second, the hearing rule, and the voice object's
// run, steps and talking users.

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "game/net/chat/NetVoiceCom.h"
#include "game/net/chat/NetVoiceComBase.h"
#include "game/net/chat/PcmVoiceFrames.h"
#include "game/net/chat/VoiceChatPC.h"
#include "game/net/chat/VoiceRingBuffer.h"
#include "game/net/chat/VoiceSpeakers.h"
#include "tests/game/net/chat/FakeVoiceServices.h"

namespace {

using voice_test::Packet;
using zyn::VoiceDecode;

TEST(PcmVoiceFramesTest, PacketsDecodeToTheirSamplesAndReportTheRoomTheyNeedOrAFrameThatRunsPast) {
  const std::vector<int16_t> samples = {1, -2, 32767, -32768};
  const std::vector<uint8_t> packet = zyn::EncodePcmVoice(samples.data(), samples.size());
  // Two bytes of header, then four samples of two bytes. The samples lie in the packet exactly as
  // they come out of the decoder.
  ASSERT_EQ(packet.size(), 2u + 8u);
  uint8_t out[8] = {};
  size_t written = 0;
  EXPECT_EQ(zyn::DecodePcmVoice(packet.data(), packet.size(), out, sizeof out, &written), VoiceDecode::kOk);
  EXPECT_EQ(written, 8u);
  EXPECT_EQ(std::vector<uint8_t>(out, out + 8), std::vector<uint8_t>(packet.begin() + 2, packet.end()));

  // With room for 6 of the 8 bytes the decoder refuses but still reports 8, so a caller can make
  // room and decode again.
  EXPECT_EQ(zyn::DecodePcmVoice(packet.data(), packet.size(), out, 6, &written), VoiceDecode::kBufferTooSmall);
  EXPECT_EQ(written, 8u);
  // One byte short, the frame runs past the end of the packet. A single byte, tried next, cannot
  // even hold the header.
  EXPECT_EQ(zyn::DecodePcmVoice(packet.data(), packet.size() - 1, out, sizeof out, &written), VoiceDecode::kFailed);
  EXPECT_EQ(zyn::DecodePcmVoice(packet.data(), 1, out, sizeof out, &written), VoiceDecode::kFailed);
  // An empty packet holds no frames and counts as decoded. The written size is set to 0 and does
  // not keep the 8 from before.
  EXPECT_EQ(zyn::DecodePcmVoice(packet.data(), 0, out, sizeof out, &written), VoiceDecode::kOk);
  EXPECT_EQ(written, 0u);
}

TEST(VoiceRingBufferTest, WritesGoWholeOrNotAtAllAndReadsWrapAroundTheEnd) {
  zyn::VoiceRingBuffer ring;
  ring.Reset(6);
  const uint8_t a[] = {1, 2, 3, 4};
  const uint8_t b[] = {5, 6, 7, 8};
  uint8_t out[6] = {};
  ASSERT_TRUE(ring.Write(a, 4));
  // Four of the six bytes are in use, so two are free. A partial write would leave half a sample
  // in the ring.
  EXPECT_FALSE(ring.Write(b, 4)) << "no room for the whole write";
  EXPECT_EQ(ring.Used(), 4u);
  EXPECT_EQ(ring.Read(out, 3), 3u);
  // The read left one byte unread, so four more make five. Writing goes on at offset 4: 5 and 6
  // fill the end, 7 and 8 go to the start.
  ASSERT_TRUE(ring.Write(b, 4));  // wraps
  EXPECT_EQ(ring.Read(out, 6), 5u);
  EXPECT_EQ(std::vector<uint8_t>(out, out + 5), (std::vector<uint8_t>{4, 5, 6, 7, 8}));
  EXPECT_EQ(ring.Read(out, 6), 0u);
}

std::vector<int16_t> MixOnce(zyn::VoiceSpeakers& speakers, size_t samples) {
  // The filler is neither silence nor a value used here, so a byte that MixInto leaves unwritten
  // shows up in the result.
  std::vector<uint8_t> bytes(samples * 2, 0xEE);
  speakers.MixInto(bytes.data(), bytes.size());
  std::vector<int16_t> out(samples);
  // Puts the low byte first. The shift binds tighter than the or, and the cast brings the sign
  // back: 0xFF and 0xFF give 65535, which becomes -1.
  for (size_t i = 0; i < samples; ++i) out[i] = static_cast<int16_t>(bytes[2 * i] | bytes[2 * i + 1] << 8);
  return out;
}

TEST(VoiceSpeakersTest, SpeakersAddUpSaturatingAndTheRestOfTheReadIsSilence) {
  struct Case {
    int16_t a, b, sum;
  };
  // The first two sums, 65534 and -65536, do not fit in 16 bits and stop at the limits instead of
  // wrapping to the other sign.
  const Case cases[] = {{32767, 32767, 32767}, {-32768, -32768, -32768}, {1000, -500, 500}, {-1, 0, -1}};
  for (const Case& c : cases) {
    zyn::VoiceSpeakers speakers;
    speakers.Reallocate(64);
    // The lengths differ on purpose. Of the three samples read, the first has both speakers, the
    // second only this one and the third neither, which gives the sum, a, and 0.
    const int16_t a[] = {c.a, c.a};
    const int16_t b[] = {c.b};
    ASSERT_TRUE(speakers.Deliver(1, reinterpret_cast<const uint8_t*>(a), sizeof a));
    ASSERT_TRUE(speakers.Deliver(2, reinterpret_cast<const uint8_t*>(b), sizeof b));
    EXPECT_EQ(MixOnce(speakers, 3), (std::vector<int16_t>{c.sum, c.a, 0})) << c.a << " + " << c.b;
    EXPECT_EQ(speakers.SpeakerCount(), 0u) << "listed again only by their next packets";
  }
}

TEST(VoiceSpeakersTest, ANinthSpeakerAndSamplesBeyondARingsRoomAreDroppedAndANewSpeakerHearsNoLeftovers) {
  zyn::VoiceSpeakers speakers;
  // Four bytes hold two samples per speaker.
  speakers.Reallocate(4);
  const int16_t sample[] = {7, 7, 7};
  for (uint64_t user = 1; user <= zyn::VoiceSpeakers::kMaxSpeakers; ++user) {
    EXPECT_TRUE(speakers.Deliver(user, reinterpret_cast<const uint8_t*>(sample), 2));
  }
  EXPECT_FALSE(speakers.Deliver(9, reinterpret_cast<const uint8_t*>(sample), 2));
  // Six bytes exceed the four of the ring, and two of those are already taken. The packet is
  // refused whole, so the mix below still gets one sample from user 1.
  EXPECT_FALSE(speakers.Deliver(1, reinterpret_cast<const uint8_t*>(sample), 6)) << "more than the ring's room";
  // Eight speakers with one sample of 7 each give 56. Anything left by the two refused deliveries
  // would raise it.
  EXPECT_EQ(MixOnce(speakers, 1), std::vector<int16_t>{8 * 7});

  // User 1's slot keeps a leftover sample; another user taking the slot must not play it.
  ASSERT_TRUE(speakers.Deliver(1, reinterpret_cast<const uint8_t*>(sample), 4));
  // Reads one of user 1's two samples, so the other is still in the ring when user 20 delivers.
  MixOnce(speakers, 1);
  ASSERT_TRUE(speakers.Deliver(20, reinterpret_cast<const uint8_t*>(sample), 2));
  // Were the leftover still there, the second sample would be 7 instead of silence.
  EXPECT_EQ(MixOnce(speakers, 2), (std::vector<int16_t>{7, 0}));
}

class VoiceChatPCTest : public ::testing::Test {
 protected:
  // Voice objects made in a test body are destroyed before this member, so they still find the
  // fake services when they close.
  voice_test::ScopedFakeVoice fake;
  voice_test::FakeVoiceServices& services = fake.services;
};

TEST_F(VoiceChatPCTest, OpensAStreamOfOneSecondAtTheCappedRateOnlyWithAStoreUserAndAKitThatTakesIt) {
  // The rate is cut to 8000, and one second of 16-bit samples at that rate takes 8000 * 2 = 16000
  // bytes.
  services.sampleRate = 44100;
  zyn::VoiceChatPC voice;
  ASSERT_TRUE(voice.Open());
  EXPECT_EQ(voice.SampleRate(), 8000u);
  EXPECT_EQ(services.shape.lengthBytes, 16000u);
  EXPECT_EQ(services.shape.decodeSamples, 2u * 880u);
  voice.Close();
  EXPECT_EQ(services.mix, nullptr) << "the stream stops at close";

  services.kitAcceptsStream = false;
  EXPECT_FALSE(voice.Open());
  // Accepted again, so that the next failure can come only from the missing store user.
  services.kitAcceptsStream = true;
  services.storeUser = false;
  EXPECT_FALSE(voice.Open());
  const std::vector<uint8_t> packet = Packet(5, 4);
  EXPECT_FALSE(voice.Receive(1, packet.data(), packet.size())) << "closed";
}

TEST_F(VoiceChatPCTest, RecordsAndSendsOnlyWhileThePlayerWantsToTalkAndClampsTheVolume) {
  zyn::VoiceChatPC voice;
  ASSERT_TRUE(voice.Open());
  std::vector<std::vector<uint8_t>> sent;
  const auto send = [&](const std::vector<uint8_t>& payload) { sent.push_back(payload); };
  struct Step {
    bool pushToTalk, held;
    float volume;
    bool recording;
    float clampedVolume;
  };
  // One voice object goes through the steps in order: push-to-talk without the key is quiet,
  // holding the key records, an open microphone records without it, and going back to push-to-talk
  // has to stop the running recording. Volumes outside 0 to 1 are pulled to the nearer end.
  const Step steps[] = {{true, false, 2.0f, false, 1.0f}, {true, true, -1.0f, true, 0.0f},
                        {false, false, 0.5f, true, 0.5f}, {true, false, 0.5f, false, 0.5f}};
  for (const Step& step : steps) {
    services.talk = {step.pushToTalk, step.held, step.volume};
    // Captured samples are there in every step, so a step that sends nothing does so because of
    // the talk settings and not for lack of input.
    services.captured.assign(100, 3);
    sent.clear();
    voice.Pump(send);
    EXPECT_EQ(voice.IsRecording(), step.recording);
    EXPECT_EQ(services.recording, step.recording);
    EXPECT_FLOAT_EQ(services.volume, step.clampedVolume);
    EXPECT_EQ(sent.size(), step.recording ? 1u : 0u) << "nothing recorded, nothing sent";
  }

  // Everything captured goes as one payload, over several fetches (a quarter of the ring
  // each), and decodes whole.
  services.captured.assign(5000, 3);
  services.talk = {true, true, 1.0f};
  sent.clear();
  voice.Pump(send);
  ASSERT_EQ(sent.size(), 1u);
  // 5000 samples decode to 10000 bytes. The buffer has twice that room, so too much output would
  // show in the written size.
  std::vector<uint8_t> samples(20000);
  size_t written = 0;
  EXPECT_EQ(zyn::DecodePcmVoice(sent[0].data(), sent[0].size(), samples.data(), samples.size(), &written),
            VoiceDecode::kOk);
  EXPECT_EQ(written, 10000u);
  EXPECT_TRUE(services.captured.empty());
}

TEST_F(VoiceChatPCTest, AMutedUsersPacketsNeverReachARingUntilUnmuted) {
  zyn::VoiceChatPC voice;
  ASSERT_TRUE(voice.Open());
  voice.Mute(7);
  // Muting twice has to count as once: the single Unmute below makes the user heard again.
  voice.Mute(7);
  const std::vector<uint8_t> packet = Packet(100, 8);
  EXPECT_FALSE(voice.Receive(7, packet.data(), packet.size()));
  // The mute list is checked before the decoder runs, so a muted user's packet costs no decoding.
  EXPECT_EQ(services.decodes, 0u);
  EXPECT_EQ(voice.Speakers().SpeakerCount(), 0u);
  EXPECT_EQ(services.Pull(2), (std::vector<int16_t>{0, 0}));

  voice.Unmute(7);
  EXPECT_FALSE(voice.IsMuted(7));
  EXPECT_TRUE(voice.Receive(7, packet.data(), packet.size()));
  EXPECT_EQ(services.Pull(2), (std::vector<int16_t>{100, 100}));
}

TEST_F(VoiceChatPCTest, RingsGrowForAPacketUpToOneSecondAtTheMostRateAndLargerOrBrokenPacketsAreDropped) {
  services.sampleRate = 2000;  // rings of 4000 bytes
  zyn::VoiceChatPC voice;
  ASSERT_TRUE(voice.Open());
  // One second at 2000 samples of two bytes.
  ASSERT_EQ(voice.Speakers().RingBytes(), 4000u);

  const std::vector<uint8_t> grown = Packet(9, 3000);  // 6000 bytes
  EXPECT_TRUE(voice.Receive(1, grown.data(), grown.size()));
  // The rings grow to what the packet needs, 6000 bytes, and not straight to the limit. The last
  // of the 3000 samples pulled is still 9, so the whole packet fitted.
  EXPECT_EQ(voice.Speakers().RingBytes(), 6000u);
  EXPECT_EQ(services.Pull(3000).back(), 9);

  // 8000 samples are 16000 bytes, which is exactly the limit and still allowed.
  const std::vector<uint8_t> second = Packet(9, 8000);  // exactly one second at 8000 Hz
  EXPECT_TRUE(voice.Receive(2, second.data(), second.size()));
  EXPECT_EQ(voice.Speakers().RingBytes(), zyn::VoiceChatPC::kMostRingBytes);

  // One sample more needs 16002 bytes. The packet is dropped and the rings keep their size.
  const std::vector<uint8_t> tooLarge = Packet(9, 8001);
  EXPECT_FALSE(voice.Receive(3, tooLarge.data(), tooLarge.size()));
  EXPECT_EQ(voice.Speakers().RingBytes(), zyn::VoiceChatPC::kMostRingBytes);
  // The header announces more than the single byte that follows it.
  const std::vector<uint8_t> broken = {0x10, 0x00, 0x01};
  EXPECT_FALSE(voice.Receive(4, broken.data(), broken.size()));
}

TEST(NetVoiceComHearingTest, DeadPlayersHearOnlyEachOtherTheLobbyHearsAllAndTeamsApartDoNotHearEachOther) {
  using H = zyn::NetVoiceCom::Hearer;
  struct Case {
    H listener, speaker;
    bool inLobby, teamsApart, hears;
  };
  // The order of the rules matters. One dead and one living player never hear each other, not even
  // in the lobby; the lobby then overrides teams; and teams count only when they are kept apart.
  // Team 0 on either side lifts that last rule, while -1 is a team like the others.
  const Case cases[] = {
      {{1, true}, {1, false}, false, false, false},  // exactly one is dead
      {{1, false}, {1, true}, true, false, false},   // even in the lobby
      {{1, true}, {2, true}, false, false, true},    // both dead
      {{1, false}, {2, false}, true, true, true},    // the lobby, teams notwithstanding
      {{1, false}, {2, false}, false, true, false},  // teams apart
      {{1, false}, {2, false}, false, false, true},  // the rules keep no teams apart
      {{0, false}, {2, false}, false, true, true},   // team 0 hears everyone
      {{1, false}, {0, false}, false, true, true},
      {{-1, false}, {1, false}, false, true, false},  // a signed team byte
  };
  for (const Case& c : cases) {
    // The team is a signed byte, which a stream would print as a character, so it is widened to
    // int for the message.
    EXPECT_EQ(zyn::NetVoiceCom::Hears(c.listener, c.speaker, c.inLobby, c.teamsApart), c.hears)
        << int{c.listener.team} << c.listener.dead << " hears " << int{c.speaker.team} << c.speaker.dead
        << " lobby " << c.inLobby << " apart " << c.teamsApart;
  }
}

class NetVoiceComBaseTest : public VoiceChatPCTest {};

TEST_F(NetVoiceComBaseTest, RunsOnlyWhenVoiceOpensAndPlaysPacketsOnlyWhileRunning) {
  const std::vector<uint8_t> packet = Packet(40, 4);
  Corvane::qBuffer payload(0, 0);
  ASSERT_TRUE(payload.Append(packet.data(), packet.size()));

  services.storeUser = false;
  zyn::NetVoiceComBase silent;
  silent.Start();
  // Opening voice failed for lack of a store user, so Start leaves the object as it was built.
  EXPECT_EQ(silent.GetState(), zyn::NetVoiceComBase::kBuilt);

  services.storeUser = true;
  zyn::NetVoiceComBase voice;
  voice.RMC_ProcessVoiceData(5, payload);
  EXPECT_EQ(services.decodes, 0u) << "not running yet";
  voice.Start();
  ASSERT_EQ(voice.GetState(), zyn::NetVoiceComBase::kRunning);
  voice.RMC_ProcessVoiceData(5, payload);
  // Playing a packet also marks its sender as talking.
  EXPECT_EQ(voice.GetVoiceState(5), zyn::NetVoiceComBase::kVoiceTalking);
  EXPECT_EQ(services.Pull(4), (std::vector<int16_t>{40, 40, 40, 40}));

  voice.Stop();
  EXPECT_EQ(voice.GetState(), zyn::NetVoiceComBase::kStopped);
  // A user not heard before is used here, since user 5 was already marked talking and could not
  // show that this packet was ignored.
  voice.RMC_ProcessVoiceData(6, payload);
  EXPECT_EQ(voice.GetVoiceState(6), zyn::NetVoiceComBase::kVoiceSilent);
}

TEST_F(NetVoiceComBaseTest, StepsVoiceAfterMoreThanThirtyMillisecondsAndRestartsTheWaitWhenTheClockGoesBack) {
  zyn::NetVoiceComBase voice;
  // Set before Start, because the first wait is counted from the time of the start.
  services.now = 1000;
  voice.Start();
  services.talk = {false, false, 1.0f};
  struct Tick {
    uint32_t now;
    bool recording;
  };
  // Recording starts at the first step, so it shows when a step ran.
  const Tick ticks[] = {{1030, false}, {1031, true}};
  for (const Tick& tick : ticks) {
    services.now = tick.now;
    voice.Update();
    EXPECT_EQ(services.recording, tick.recording) << tick.now;
  }
  // The key is not held, so the next step will stop the recording, and the change shows when that
  // step ran.
  services.talk = {true, false, 1.0f};
  services.now = 500;  // back: the wait starts again from here
  voice.Update();
  // Still recording, so no step ran. With unsigned times, 500 - 1031 would wrap to a huge wait and
  // step at once.
  EXPECT_TRUE(services.recording);
  // 31 after the new starting point of 500, so the step runs.
  services.now = 531;
  voice.Update();
  EXPECT_FALSE(services.recording);
}

TEST_F(NetVoiceComBaseTest, VoiceStatesAreMutedTalkingOrSilentAndTheOverlayClearsTheTalkers) {
  zyn::NetVoiceComBase voice;
  voice.Start();
  EXPECT_EQ(voice.GetVoiceState(3), zyn::NetVoiceComBase::kVoiceSilent) << "a user not seen before";
  voice.MarkTalking(3);
  voice.MarkTalking(1);
  EXPECT_EQ(voice.GetVoiceState(3), zyn::NetVoiceComBase::kVoiceTalking);
  voice.GetVoice().Mute(3);
  // Muting wins over talking: the user was marked as talking just before and is still reported as
  // muted.
  EXPECT_EQ(voice.GetVoiceState(3), zyn::NetVoiceComBase::kVoiceMuted);
  voice.ClearTalking();
  EXPECT_EQ(voice.GetVoiceState(1), zyn::NetVoiceComBase::kVoiceSilent);
}

}  // namespace
