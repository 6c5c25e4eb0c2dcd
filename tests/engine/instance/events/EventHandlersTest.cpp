// Effect and sound events as decoded and routed, and the event-track readers: the time
// window and kinds, the end header, keys, targets by intro id, the resolver and composites'
// sections.

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "engine/core/statics/Service.h"
#include "engine/instance/events/EventHandlerParts.h"
#include "engine/instance/events/EventHandlers.h"
#include "engine/instance/events/EventTracks.h"
#include "engine/instance/uber/UberObjectComposite.h"
#include "tests/engine/instance/uber/UberCompositeFixture.h"

namespace zyn {
namespace {

using namespace uber_fixture;
using Log = std::vector<std::string>;

// Stands in for the game's event handlers and records each call instead of acting on it. Effect
// events are kept whole so a test can compare decoded fields; the other calls become strings in
// one log, so a single vector comparison checks which calls came, in what order and with what
// arguments.
class RecordingHandlers final : public EventHandlerParts {
 public:
  void ApplyEffectEvent(Instance&, const EffectEvent& event) override { events.push_back(event); }
  void PlayVocalLine(Instance&, const char* name) override { log.push_back(std::string("vocal ") + name); }
  void RunSoundAction(Instance& instance, uint8_t argument) override {
    log.push_back("action " + std::to_string(argument) + " on " + std::to_string(instance.uniqueId));
  }
  void StartSound(Instance& instance, const SoundEvent& event, const Vector3*, uint32_t, bool, uint32_t,
                  bool) override {
    log.push_back("sound " + std::to_string(event.soundId) + " on " + std::to_string(instance.uniqueId));
  }
  // The first payload word is read only when words is above 0, because a record without payload
  // has no word to read.
  void RunTrackEvent(Instance& target, uint32_t key, const uint32_t* payload, uint32_t words) override {
    log.push_back("track " + std::to_string(target.uniqueId) + " key " + std::to_string(key) + " words " +
                  std::to_string(words) + (words > 0 ? " first " + std::to_string(payload[0]) : ""));
  }
  // The node pointer and payload are dropped, so tests see only the key and the value handed
  // through with it.
  void PostAnimationEvent(void*, uint32_t key, const uint32_t*, uint32_t, uint32_t value, uint32_t) override {
    log.push_back("posted " + std::to_string(key) + " value " + std::to_string(value));
  }
  std::vector<EffectEvent> events;
  Log log;
};

class EventHandlersTest : public UberObjectCompositeTest {
 protected:
  // The resolver is set through a free function and outlives the fixture, so one left behind by a
  // test would go on answering ids in the next. It is cleared before the base fixture tears down
  // the instances it may return.
  void TearDown() override {
    SetIntroInstanceResolver(nullptr);
    UberObjectCompositeTest::TearDown();
  }
  RecordingHandlers handlers_;
  // Declared after handlers_ because members are destroyed in reverse order: the registration ends
  // while the recorder still exists.
  ScopedService<EventHandlerParts> useHandlers_{EventHandlerPartsSlot(), handlers_};
};

std::vector<uint8_t> Record(std::vector<uint8_t> head, std::vector<uint8_t> rest = {}) {
  head.insert(head.end(), rest.begin(), rest.end());
  return head;
}

// Copies the float's bit pattern in the host's byte order, the form in which the decoder reads it
// out of a record.
std::vector<uint8_t> FloatBytes(float f) {
  std::vector<uint8_t> bytes(4);
  std::memcpy(bytes.data(), &f, 4);
  return bytes;
}

// Byte 0 of a record is the kind and byte 2 carries hundredths of a second; frames run at 30 a
// second and never fall below 1. The camera angle case has 50, which gives 0.5 s and 15 frames,
// and its 90 degrees arrive as 1.5707963 radians. Kind 7 holds bytes in hundredths, so 25 becomes
// 0.25. The rumble's first float comes from byte 8, after a four-byte field.
TEST_F(EventHandlersTest, EffectEventsAreDecodedForTheirKind) {
  Instance& instance = world_.Add(5);
  struct Case {
    std::vector<uint8_t> record;
    float seconds;
    int32_t fadeFrames;
    float firstFloat;
  };
  const Case cases[] = {
      {Record({kEffectFadeIn, 0, 1, 0}), 0.01f, 1, 0.0f},     // 1 hundredth: 1 frame
      {Record({kEffectFadeOut, 0, 0, 0}), 0.0f, 1, 0.0f},     // 0: still 1 frame
      {Record({kEffectFadeIn, 0, 100, 0}), 1.0f, 30, 0.0f},   // a second
      {Record({kEffectCameraAngle, 2, 50, 0}, FloatBytes(90.0f)), 0.5f, 15, 1.5707963f},
      {Record({7, 0, 0, 0}, {25, 50, 75, 100}), 0.0f, 1, 0.25f},
      {Record({kEffectRumble, 0, 1, 0}, Record({3, 0, 0, 0}, FloatBytes(6.0f))), 0.01f, 1, 6.0f},
  };
  for (const Case& c : cases) {
    // Cleared for each case, so the size check below counts this record's event alone.
    handlers_.events.clear();
    RunEffectEvent(c.record.data(), static_cast<uint32_t>(c.record.size()), instance);
    ASSERT_EQ(handlers_.events.size(), 1u) << int{c.record[0]};
    const EffectEvent& event = handlers_.events[0];
    EXPECT_EQ(event.kind, c.record[0]);
    EXPECT_FLOAT_EQ(event.seconds, c.seconds) << int{c.record[0]};
    EXPECT_EQ(event.fadeFrames, c.fadeFrames) << int{c.record[0]};
    EXPECT_FLOAT_EQ(event.floats[0], c.firstFloat) << int{c.record[0]};
  }
  handlers_.events.clear();
  const std::vector<uint8_t> unknown = Record({20, 0, 0, 0});
  RunEffectEvent(unknown.data(), 4, instance);
  EXPECT_TRUE(handlers_.events.empty()) << "no kind 20";
  // The record is 6 bytes long while the angle needs bytes 4 to 7. The event is still delivered,
  // with the angle as 0, instead of being dropped.
  const std::vector<uint8_t> cut = Record({kEffectCameraAngle, 0, 0, 0}, {0, 0});
  RunEffectEvent(cut.data(), static_cast<uint32_t>(cut.size()), instance);
  ASSERT_EQ(handlers_.events.size(), 1u);
  EXPECT_EQ(handlers_.events[0].floats[0], 0.0f) << "a field past the record reads 0";
}

// A fade-in record of this shape reaches the handler in the test above, so the empty list here
// comes from netHandle alone.
TEST_F(EventHandlersTest, OnAStationThatDoesNotMasterTheInstanceEffectEventsDoNothing) {
  Instance& instance = world_.Add(5);
  instance.netHandle = 77;  // a replicated object this station does not hold
  const std::vector<uint8_t> fade = Record({kEffectFadeIn, 0, 10, 0});
  RunEffectEvent(fade.data(), 4, instance);
  EXPECT_TRUE(handlers_.events.empty());
}

// Six calls leave four log lines, in call order. The composite's owner has id 10 and its section 2
// has id 702.
TEST_F(EventHandlersTest, SoundEventsPlayVocalLinesSoundsAndSectionActions) {
  UberObjectComposite& composite = *new UberObjectComposite(NewComposite(), false);
  Instance& owner = *composite.owner;
  const std::vector<uint8_t> line = Record({SoundEvent::kVocalLine, 0, 0, 0}, {'h', 'i', 0, 0});
  RunSoundEvent(line.data(), static_cast<uint32_t>(line.size()), &owner, nullptr, 0, false, 0, false);
  // The bytes stop after "hi" with no zero among them, so the name has no end inside the record
  // and is not played.
  const std::vector<uint8_t> open = Record({SoundEvent::kVocalLine, 0, 0, 0}, {'h', 'i'});
  RunSoundEvent(open.data(), static_cast<uint32_t>(open.size()), &owner, nullptr, 0, false, 0, false);
  const std::vector<uint8_t> sound = Record({SoundEvent::kSound, 0, 0, 0}, {9, 0, 0, 0});
  RunSoundEvent(sound.data(), static_cast<uint32_t>(sound.size()), &owner, nullptr, 0, false, 0, false);
  // The body's first byte is the action's argument and the second picks the section: 4 and 2 give
  // argument 4 on instance 702.
  const std::vector<uint8_t> onSection = Record({SoundEvent::kComponentAction, 0, 0, 0}, {4, 2, 0, 0});
  RunSoundEvent(onSection.data(), 8, &owner, nullptr, 0, false, 0, false);
  // 255 in the section byte means no section, so the action runs on the owner itself.
  const std::vector<uint8_t> onItself = Record({SoundEvent::kComponentAction, 0, 0, 0}, {4, 255, 0, 0});
  RunSoundEvent(onItself.data(), 8, &owner, nullptr, 0, false, 0, false);
  RunSoundEvent(sound.data(), 8, nullptr, nullptr, 0, false, 0, false);
  EXPECT_EQ(handlers_.log, (Log{"vocal hi", "sound 9 on 10", "action 4 on 702", "action 4 on 10"}))
      << "an unended name plays nothing; no instance, nothing";
}

// A track of records {header, time, target, section, group, payload words}.
struct TrackWriter {
  // Writes three words, 12 bytes, and then the payload. The payload's word count is merged into
  // the header, so callers must leave those header bits clear; a walk needs the count to find the
  // next record. Time fills the upper half of the first word, and the group sits above the section
  // in the third.
  TrackWriter& Add(uint16_t header, uint16_t time, uint32_t target, uint16_t section = EventTrackRecord::kNoSection,
                   uint8_t group = 0, std::vector<uint32_t> payload = {}) {
    header = static_cast<uint16_t>(header | (payload.size() << EventTrackRecord::kPayloadWordsShift));
    words.push_back(header | (static_cast<uint32_t>(time) << 16));
    words.push_back(target);
    words.push_back(section | (static_cast<uint32_t>(group) << 16));
    words.insert(words.end(), payload.begin(), payload.end());
    return *this;
  }
  // The track points into words and owns nothing, so the writer must outlive it. Adding words
  // afterwards may move the storage and leave the track pointing at freed memory. The size counts
  // bytes and includes the end word.
  EventTrack End() {
    words.push_back(EventTrackRecord::kEnd);
    return {reinterpret_cast<const uint8_t*>(words.data()), static_cast<uint32_t>(words.size() * 4)};
  }
  std::vector<uint32_t> words;
};

TEST_F(EventHandlersTest, TrackRecordsOfTheWindowReachTheirIntrosInstances) {
  world_.Add(500);
  TrackWriter writer;
  writer.Add(0x0001, 5, 500, EventTrackRecord::kNoSection, 2, {77})  // runs
      .Add(0x0000, 10, 500)                                         // at "to": waits
      .Add(0x0004, 6, 500)                                          // disabled
      .Add(0x0400, 6, 500)                                          // another track kind
      .Add(0x0000, 7, 404);                                         // no such intro
  const EventTrack track = writer.End();
  // The window runs from 0 up to but not including 10, so only the first record passes: the others
  // fail on time, the disabled bit, the kind bits or a missing target.
  RunTrackEventsForIntros(0, 10, 0, track);
  // The group starts at bit 24, the no-section pattern fills bits 16 to 23 and the header's low
  // bit is bit 0: 0x2FF0001, or 50266113. With group 0 and no low bits set, the key is 0xFF0000,
  // the 16711680 seen in later checks.
  const uint32_t key = ((2u << 20 | 0xFF000u) << 4) | 1u;
  EXPECT_EQ(handlers_.log, (Log{"track 500 key " + std::to_string(key) + " words 1 first 77"}));
  handlers_.log.clear();
  // Starting at 6 drops the record at 5, and without an upper bound the one at 10 now runs.
  RunTrackEventsForIntros(6, -1, 0, track);
  EXPECT_EQ(handlers_.log.size(), 1u) << "to = -1: no upper bound";
  handlers_.log.clear();
  RunTrackEventsForIntros(0, 1, 0x0400, track);
  EXPECT_EQ(handlers_.log, (Log{"track 500 key 16711680 words 0"})) << "a kind other than 0 ignores the window";
}

TEST_F(EventHandlersTest, TheEndHeaderAndTheTracksBytesEndTheWalk) {
  Instance& target = world_.Add(500);
  TrackWriter writer;
  writer.Add(0, 1, 500);
  // End() adds a second end word after the last record, so the track's size reaches past this one.
  // Only the header check stops the walk before the record at time 2.
  writer.words.push_back(EventTrackRecord::kEnd);
  writer.Add(0, 2, 500);
  const EventTrack track = writer.End();
  RunTrackEventsForIntros(0, 10, 0, track);
  EXPECT_EQ(handlers_.log.size(), 1u) << "the end header mid-window ends the track";
  handlers_.log.clear();
  TrackWriter long_;
  long_.Add(0, 1, 500, EventTrackRecord::kNoSection, 0, {1, 2, 3});
  EventTrack cut = long_.End();
  // The record needs 12 bytes of head and 12 of payload. With 20 bytes only two of its three
  // payload words fit, and the record is skipped whole rather than run with a shorter payload.
  cut.size = 12 + 8;
  RunTrackEventsForIntros(0, 10, 0, cut);
  EXPECT_TRUE(handlers_.log.empty()) << "a payload past the bytes";
  (void)target;
}

TEST_F(EventHandlersTest, ACompositesSectionAndTheResolverGiveTargets) {
  UberObjectComposite& composite = *new UberObjectComposite(NewComposite(), false);
  Instance& plain = world_.Add(600);
  TrackWriter writer;
  // The same section word 1 is used twice: on the composite it leads to instance 701, on the plain
  // instance it is ignored. Id 99 belongs to no instance in this world.
  writer.Add(0, 1, composite.owner->uniqueId, 1).Add(0, 1, 600, 1).Add(0, 1, 99);
  const EventTrack track = writer.End();
  RunTrackEventsForIntros(0, 10, 0, track);
  ASSERT_EQ(handlers_.log.size(), 2u) << "no resolver: intro 99 has no target";
  EXPECT_EQ(handlers_.log[0].rfind("track 701 ", 0), 0u) << "the composite's section 1";
  EXPECT_EQ(handlers_.log[1].rfind("track 600 ", 0), 0u) << "a section word on a plain instance";
  handlers_.log.clear();
  // The resolver maps 99 to instance 600, so the third log line carries the id of the instance
  // found, not the id in the record.
  SetIntroInstanceResolver([](uint32_t id) -> Instance* { return id == 99 ? FindInstanceByIntroID(600) : nullptr; });
  RunTrackEventsForIntros(0, 10, 0, track);
  ASSERT_EQ(handlers_.log.size(), 3u);
  EXPECT_EQ(handlers_.log[2].rfind("track 600 ", 0), 0u) << "the resolver's answer";
  (void)plain;
}

TEST_F(EventHandlersTest, AnimationTracksPostToTheNodeSkippingRequestedOnesWhenAsked) {
  TrackWriter writer;
  // Both records lie in the window and differ in header bit 0x0008, which marks the one left out
  // when the skip flag is true. Their target is 0, as these events go to the node and not to an
  // instance.
  writer.Add(0x0008, 1, 0).Add(0x0000, 2, 0);
  const EventTrack track = writer.End();
  // Only its address is passed on and the recorder ignores it, so an int can stand for the node.
  int node = 0;
  RunAnimationTrackEvents(0, 10, track, 5, 0, true, 0, &node);
  EXPECT_EQ(handlers_.log, (Log{"posted 16711680 value 5"}));
  handlers_.log.clear();
  RunAnimationTrackEvents(0, 10, track, 5, 0, false, 0, &node);
  EXPECT_EQ(handlers_.log.size(), 2u);
}

}  // namespace
}  // namespace zyn
