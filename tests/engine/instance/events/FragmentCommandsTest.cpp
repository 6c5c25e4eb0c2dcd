// Fragment command lists: the walk (end word, body lengths, the list's bytes), the filters
// (disabled, event type, sub-type, event 19), the half-open frame window, the joint runner's
// unfiltered commands, dispatch by kind, and the instance actions.

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "engine/core/events/EventId.h"
#include "engine/core/events/EventSystem.h"
#include "engine/core/statics/Service.h"
#include "engine/instance/events/EventHandlerParts.h"
#include "engine/instance/events/FragmentActions.h"
#include "engine/instance/events/FragmentCommandParts.h"
#include "engine/instance/events/FragmentCommands.h"
#include "engine/instance/events/InstanceEffectsFrame.h"
#include "engine/instance/componentcore/InstanceComponents.h"
#include "tests/support/InstanceFixtures.h"

namespace zyn {
namespace {

using Log = std::vector<std::string>;

// Builds a list: each command its head fields and body words.
struct ListWriter {
  // A command is two head words, 8 bytes, followed by its body. The body's word count goes into
  // the header so the walk can step over it: two body words make a 16-byte command. The frame
  // takes the upper half of the first word, and a subType of 0 leaves the command open to all
  // sub-types.
  ListWriter& Add(uint32_t kind, uint8_t eventType, std::vector<uint32_t> body = {}, uint32_t subType = 0,
                  int16_t frame = 0, bool disabled = false) {
    const uint16_t header = static_cast<uint16_t>(kind | (disabled ? FragmentCommandHead::kDisabled : 0) |
                                                  (subType << FragmentCommandHead::kSubTypeShift) |
                                                  (body.size() << FragmentCommandHead::kBodyWordsShift));
    words.push_back(header | (static_cast<uint32_t>(static_cast<uint16_t>(frame)) << 16));
    words.push_back(eventType);
    words.insert(words.end(), body.begin(), body.end());
    return *this;
  }
  // Closes the list for good: commands added after this lie behind the end word and are not
  // reached.
  FragmentCommandList End() {
    words.push_back(FragmentCommandHead::kEnd);
    return List();
  }
  // The list is a view into words, sized in bytes. It stays valid only while the writer lives and
  // no more words are added, since growth may move the storage.
  FragmentCommandList List() const {
    return {reinterpret_cast<const uint8_t*>(words.data()), static_cast<uint32_t>(words.size() * 4)};
  }
  std::vector<uint32_t> words;
};

// Logs what the commands ask for.
class RecordingFragmentParts final : public FragmentCommandParts, public EventHandlerParts {
 public:
  // Answers for a caller that passes no list. It is empty until a test assigns own, and that test
  // must keep the writer behind it alive.
  FragmentCommandList InstanceList(Instance&) override { return own; }
  // A missing position leaves out the "at" part, so the log tells no position apart from a
  // position at 0. Of a given position only x is logged, as a whole number.
  void StartSound(Instance&, const SoundEvent& event, const Vector3* position, uint32_t surface, bool, uint32_t,
                  bool) override {
    log.push_back("sound " + std::to_string(event.soundId) +
                  (position != nullptr ? " at " + Int(position->x) : "") + " surface " + std::to_string(surface));
  }
  void ApplyEffectEvent(Instance&, const EffectEvent& event) override {
    log.push_back("event " + std::to_string(event.kind));
  }
  void PlayVocalLine(Instance&, const char* name) override { log.push_back(std::string("vocal ") + name); }
  void RunSoundAction(Instance& instance, uint8_t argument) override {
    log.push_back("action " + std::to_string(argument) + " on " + std::to_string(instance.uniqueId));
  }
  void RunTrackEvent(Instance& target, uint32_t key, const uint32_t*, uint32_t words) override {
    log.push_back("track " + std::to_string(target.uniqueId) + " key " + std::to_string(key) + " words " +
                  std::to_string(words));
  }
  void PostAnimationEvent(void*, uint32_t key, const uint32_t*, uint32_t, uint32_t value, uint32_t) override {
    log.push_back("posted " + std::to_string(key) + " value " + std::to_string(value));
  }
  // Reads the first body word without looking at the count, so effect commands in these tests need
  // at least one body word.
  void SpawnEffect(const uint32_t* body, uint32_t, const FragmentEffectContext&, Instance&, const ObjectData*,
                   uint32_t model) override {
    log.push_back("effect " + std::to_string(body[0]) + " model " + std::to_string(model));
  }
  void SetRenderScale(Instance&, float scale) override { log.push_back("scale " + std::to_string(scale)); }
  // A fixed value that no action body here contains, so "scale 2.500000" in a log shows that the
  // scale was asked for here.
  float ObjectScale(Instance&) override { return 2.5f; }
  void SetVariable(Instance&, const FragmentVariable& v) override {
    log.push_back(std::string("variable ") + v.name + " scope " + std::to_string(v.scope) + " kind " +
                  std::to_string(v.kind) + " = " + std::to_string(v.values[0]));
  }
  // The action arrives as raw bytes starting at its type word, so byte 6 is the third byte of the
  // second word: 0x00010000 there is logged as 1.
  void ControlLight(const uint8_t* action) override { log.push_back("light " + std::to_string(action[6])); }
  void PlaySound(Instance&, int32_t sound, uint32_t bone, bool) override {
    log.push_back("play " + std::to_string(sound) + " at " + std::to_string(bone));
  }
  void StopSound(Instance&, int32_t sound, int32_t argument) override {
    log.push_back("stop " + std::to_string(sound) + " " + std::to_string(argument));
  }
  void SetSoundParameter(uint32_t id, float value, float seconds) override {
    log.push_back("parameter " + std::to_string(id) + " " + std::to_string(value) + " " + std::to_string(seconds));
  }
  void RampSoundParameter(uint32_t id, float target, float seconds) override {
    log.push_back("ramp " + std::to_string(id) + " " + std::to_string(target) + " " + std::to_string(seconds));
  }
  uint32_t CurrentSurface(Instance&) override { return surface; }
  void CallScriptFunction(Instance&, const char* name) override { log.push_back(std::string("script ") + name); }
  void RunTypeRecordCommand(Instance&, const uint8_t*) override { log.push_back("type command"); }
  static std::string Int(float v) { return std::to_string(static_cast<int>(v)); }
  uint32_t surface = 0;
  FragmentCommandList own = {};
  Log log;
};

// One recorder serves both the command slot and the event handler slot, so everything a list
// causes lands in one log in the order it ran. Member order matters: world_ must exist before
// instance_ is taken from it, and parts_ must outlive the two registrations.
class FragmentCommandsTest : public testing::Test {
 protected:
  ::test::InstanceWorld world_;
  Instance& instance_ = world_.Add(40);
  RecordingFragmentParts parts_;
  ScopedService<FragmentCommandParts> useParts_{FragmentCommandPartsSlot(), parts_};
  ScopedService<EventHandlerParts> useHandlers_{EventHandlerPartsSlot(), parts_};
};

TEST_F(FragmentCommandsTest, TheWalkEndsAtTheEndWordAndNeverPassesTheListsBytes) {
  ListWriter empty;
  const FragmentCommandList nothing = empty.End();
  RunFragmentCommands(instance_, nullptr, 5, 0, nullptr, &nothing);
  EXPECT_TRUE(parts_.log.empty()) << "a list that starts with the end word";

  ListWriter list;
  // The kind picks the handler: 0 plays a sound, 3 sends an effect event, 1 spawns an effect. A
  // sound's id is its second body word, hence {0, 11} for sound 11.
  list.Add(0, 5, {0, 11}).Add(3, 5, {12}).Add(1, 5, {13});
  FragmentCommandList whole = list.End();
  RunFragmentCommands(instance_, nullptr, 5, 0, nullptr, &whole);
  EXPECT_EQ(parts_.log, (Log{"sound 11 surface 0", "event 12", "effect 13 model 0"}));

  parts_.log.clear();
  FragmentCommandList cut = whole;
  // The first command takes 16 bytes and the second one's head reaches 24, so 26 leaves 2 of its 4
  // body bytes. The first still runs; the second and all after it do not.
  cut.size = 8 + 8 + 8 + 2;  // the second command's body passes the bytes
  RunFragmentCommands(instance_, nullptr, 5, 0, nullptr, &cut);
  EXPECT_EQ(parts_.log, (Log{"sound 11 surface 0"}));

  parts_.log.clear();
  // Built by hand to give the smallest command: a head with a body count of 0, then the end word,
  // 12 bytes together. A walk that took a count of 0 as the end would visit nothing.
  std::vector<uint32_t> noBody = {static_cast<uint32_t>(3 | (0u << 12)), 5, FragmentCommandHead::kEnd};
  int visited = 0;
  ForEachFragmentCommand({reinterpret_cast<const uint8_t*>(noBody.data()), 12}, [&](const FragmentCommandHead& c) {
    EXPECT_EQ(c.BodyWords(), 0u);
    ++visited;
    return true;
  });
  EXPECT_EQ(visited, 1) << "a command of no body words is 8 bytes; the end word follows";
}

TEST_F(FragmentCommandsTest, TheEffectsFrameCountsTheEffectSpawnsAndEffectEventsThatRun) {
  // The counts are not part of the fixture and add up across runs, so they are set to zero before
  // the list runs and again at the end for later tests.
  ResetInstanceEffectsFrame();
  ListWriter list;
  // For event 5 two spawns and one effect event run. The spawn for event 6 is filtered out before
  // it is counted, and the sound adds to neither count.
  list.Add(1, 5, {13}).Add(3, 5, {12}).Add(1, 5, {14}).Add(1, 6, {15}).Add(0, 5, {0, 11});
  const FragmentCommandList commands = list.End();
  RunFragmentCommands(instance_, nullptr, 5, 0, nullptr, &commands);
  const InstanceEffectsFrameCounts& frame = GetInstanceEffectsFrame();
  EXPECT_EQ(frame[InstanceEffectCount::kFragmentSpawns], 2u) << "the other event's spawn does not run";
  EXPECT_EQ(frame[InstanceEffectCount::kEffectEvents], 1u);
  ResetInstanceEffectsFrame();
}

TEST_F(FragmentCommandsTest, DisabledCommandsEventNineteenAndOtherFiltersRunNothing) {
  ListWriter list;
  list.Add(3, 5, {1}, 0, 0, true)  // disabled
      .Add(3, 5, {2}, 3)           // sub-type 3 only
      .Add(3, 6, {3})              // another event
      .Add(3, 5, {4})              // any sub-type
      .Add(3, kNoFragmentEvent, {5});
  const FragmentCommandList commands = list.End();
  // Sub-type 3 takes the command made for 3 and the one with sub-type 0, which fits any. With
  // sub-type 1 below, only the latter is left.
  RunFragmentCommands(instance_, nullptr, 5, 3, nullptr, &commands);
  EXPECT_EQ(parts_.log, (Log{"event 2", "event 4"}));
  parts_.log.clear();
  RunFragmentCommands(instance_, nullptr, 5, 1, nullptr, &commands);
  EXPECT_EQ(parts_.log, (Log{"event 4"}));
  parts_.log.clear();
  // The list's last command carries exactly this event type, so plain matching would run it. The
  // empty log shows that the event type itself is refused.
  RunFragmentCommands(instance_, nullptr, kNoFragmentEvent, 0, nullptr, &commands);
  EXPECT_TRUE(parts_.log.empty()) << "event type 19 never runs commands";
}

TEST_F(FragmentCommandsTest, WithoutAListTheInstancesOwnRunsWithThePosition) {
  ListWriter own;
  own.Add(0, 2, {0, 21});
  // own.End() gives a view into the local writer, which lives until the run below is done.
  parts_.own = own.End();
  const Vector3 at = {7, 0, 0, 0};
  // The fourth argument is the sub-type filter and also the surface the sound reports: the command
  // has sub-type 0, so 4 passes, and the log shows surface 4 although the recorder's current
  // surface is 0.
  RunFragmentCommands(instance_, nullptr, 2, 4, &at, nullptr);
  EXPECT_EQ(parts_.log, (Log{"sound 21 at 7 surface 4"}));
}

// Back-to-back windows share a border frame, and the half-open rule runs a command on it once:
// frame 10 waits in 0 to 10 and runs in 10 to 20. The result is true only when no command ran and
// none lies at or after the window's end, so the window that runs the last commands still returns
// false and the next one reports the list as used up.
TEST_F(FragmentCommandsTest, TheFrameWindowIsHalfOpenAndReportsAUsedUpList) {
  ListWriter list;
  list.Add(3, 1, {1}, 0, 5).Add(3, 1, {2}, 0, 10).Add(3, 2, {3}, 0, 12);
  const FragmentCommandList commands = list.End();
  FragmentEffectContext context;
  EXPECT_FALSE(RunFragmentCommandsInFrameWindow(instance_, nullptr, 0, commands, 0, 0, 0, 10, context));
  EXPECT_EQ(parts_.log, (Log{"event 1"})) << "the command at frame 10 waits";
  parts_.log.clear();
  EXPECT_FALSE(RunFragmentCommandsInFrameWindow(instance_, nullptr, 0, commands, 0, 1, 6, 10, context))
      << "nothing ran, but a command lies at the window's end";
  EXPECT_TRUE(parts_.log.empty());
  EXPECT_FALSE(RunFragmentCommandsInFrameWindow(instance_, nullptr, 0, commands, 0, 0, 10, 20, context));
  EXPECT_EQ(parts_.log, (Log{"event 2", "event 3"})) << "event type 0 is any";
  EXPECT_TRUE(RunFragmentCommandsInFrameWindow(instance_, nullptr, 0, commands, 0, 0, 20, 30, context))
      << "used up";
}

TEST_F(FragmentCommandsTest, TheRunnerAtAPointTakesOnlyUnfilteredCommands) {
  ListWriter list;
  // Of the three, the first asks for sub-type 2 and the third for another event, so only sound 2
  // is left.
  list.Add(0, 9, {0, 1}, 2).Add(0, 9, {0, 2}).Add(0, 10, {0, 3});
  const Vector3 at = {4, 0, 0, 0};
  RunFragmentCommandsAt(list.End(), instance_, 9, &at);
  EXPECT_EQ(parts_.log, (Log{"sound 2 at 4 surface 0"}));
}

// An action body: type and a in the first word, then the words given.
std::vector<uint32_t> Action(int16_t type, int16_t a, std::vector<uint32_t> rest) {
  // The type fills the lower half of the word and a the upper half. Both pass through uint16_t so
  // that a negative type cannot spread its sign bits over a.
  std::vector<uint32_t> body = {static_cast<uint16_t>(type) | (static_cast<uint32_t>(static_cast<uint16_t>(a)) << 16)};
  body.insert(body.end(), rest.begin(), rest.end());
  return body;
}

// Keeps the float's bits instead of converting its value: 0.75 becomes 0x3F400000, not 0.
uint32_t FloatWord(float f) {
  uint32_t w;
  std::memcpy(&w, &f, 4);
  return w;
}

TEST_F(FragmentCommandsTest, InstanceActionsScaleLightSetSoundAndRefuseShortBodies) {
  struct Case {
    std::vector<uint32_t> body;
    Log expected;
  };
  static const char kName[] = "openness";
  const uint32_t name = static_cast<uint32_t>(reinterpret_cast<uintptr_t>(kName));
  // Scales are percent, so 150 gives 1.5, and 0 falls back to the object's own scale. In a sound
  // action the low byte is a signed sound, where 0xFF is -1 and does nothing; bit 8 set plays it,
  // and clear stops it with the upper half as argument, so 0x00050004 stops sound 4 with 5. For
  // sound parameters a counts frames at 30 a second: 15 is 0.5 s. Setting passes the value 25
  // unchanged, while the ramp takes its target in percent, 50 for 0.5.
  const Case cases[] = {
      {Action(kActionHideModel, 0, {}), {"scale 0.000000"}},
      {Action(kActionScaleModel, 150, {}), {"scale 1.500000"}},
      {Action(kActionScaleModel, 0, {}), {"scale 2.500000"}},
      {Action(kActionResetModelScale, 0, {}), {"scale 2.500000"}},
      {Action(kActionLight, 0, {0x00010000, 0, 0, 0, 0, 0, 0}), {"light 1"}},
      {Action(kActionLight, 0, {0, 0}), {}},  // short body
      {Action(kActionVariable, 0, {name, 2, 1, 77, 0, 0}), {"variable openness scope 2 kind 1 = 77"}},
      {Action(kActionSound, 3, {0x00000104}), {"play 4 at 6"}},
      {Action(kActionSound, 3, {0x00050004}), {"stop 4 5"}},
      {Action(kActionSound, 255, {0x00000104}), {}},
      {Action(kActionSound, 3, {0x000001FF}), {}},  // sound -1
      {Action(kActionSoundParameter, 15, {25, 9}), {"parameter 9 25.000000 0.500000"}},
      {Action(kActionSoundParameterRamp, 60, {50, 9}), {"ramp 9 0.500000 2.000000"}},
      {Action(99, 0, {1, 2, 3}), {}},
  };
  // The log is emptied for each case, so an empty expectation means that this very body did
  // nothing, as with the unknown type 99 or the light body that is too short.
  for (const Case& c : cases) {
    parts_.log.clear();
    // The body's size is given in words here, not bytes. The 6 is the bone that a played sound
    // reports as "at 6".
    RunFragmentAction(instance_, 6, {c.body.data(), static_cast<uint32_t>(c.body.size())}, 0, false);
    EXPECT_EQ(parts_.log, c.expected) << c.body[0];
  }
}

// The message handler is a plain function pointer and can hold no state, so what it heard goes
// into globals for the test to read.
uint32_t g_heardMessage = 0;
FragmentValue g_heardValue = {};

// Copies the value because the test looks at it after the send has returned. A message without
// data leaves the earlier value in place.
void HearFragmentValue(Instance*, uint32_t messageId, const void* data) {
  g_heardMessage = messageId;
  if (data != nullptr) std::memcpy(&g_heardValue, data, sizeof(g_heardValue));
}

TEST_F(FragmentCommandsTest, ATypedValueGoesToTheActionGraphsUnlessTheActionNamesAnEvent) {
  InitEventSystem();
  GetObjectComponent(&instance_)->handlers.message = &HearFragmentValue;
  // After the type word come the event name, the value's type and the value. A name of 0 selects
  // the default message to the action graphs; type 3 reads the next word as float bits.
  const std::vector<uint32_t> body = Action(kActionSendValue, 0, {0, 3, FloatWord(0.75f), 0, 0});
  RunFragmentAction(instance_, 0, {body.data(), static_cast<uint32_t>(body.size())}, 0, false);
  EXPECT_EQ(g_heardMessage, MakeEventId("evFragmentToActionGraph"));
  EXPECT_EQ(g_heardValue.type, FragmentValue::kFloat);
  EXPECT_EQ(g_heardValue.floats[0], 0.75f);
  static const char kEvent[] = "evDoorSwing";
  const uint32_t event = static_cast<uint32_t>(reinterpret_cast<uintptr_t>(kEvent));
  // Type 2 takes the low 16 bits as a signed number, so 0xFFFF arrives as -1 and not as 65535.
  const std::vector<uint32_t> named = Action(kActionSendValue, 0, {event, 2, 0xFFFF, 0, 0});
  RunFragmentAction(instance_, 0, {named.data(), static_cast<uint32_t>(named.size())}, 0, false);
  EXPECT_EQ(g_heardMessage, MakeEventId("evDoorSwing"));
  EXPECT_EQ(g_heardValue.integer, -1) << "a 16-bit integer widened";
}

TEST_F(FragmentCommandsTest, TheAnimationCallbackRunsKindFourEventsOnTheirSurface) {
  parts_.surface = 6;
  const uint32_t sound[2] = {0, 31};
  // The record's word holds the command's kind in its low byte and a surface from bit 8 up.
  // Surface 0 fits all; another value must equal the current surface, 6 in this test, so 5 << 8
  // runs nothing. The command's size is given in bytes.
  const auto run = [&](uint32_t eventKind, uint32_t word, const void* command, uint32_t bytes) {
    AnimationFragmentRecord record;
    record.word = word;
    record.command = static_cast<const uint8_t*>(command);
    record.commandBytes = bytes;
    RunAnimationFragmentCommand(eventKind, instance_, record);
  };
  run(kAnimationFragmentEvent, 0, sound, sizeof(sound));
  run(kAnimationFragmentEvent, 6u << 8, sound, sizeof(sound));  // its surface
  run(kAnimationFragmentEvent, 5u << 8, sound, sizeof(sound));  // another surface: nothing
  run(3, 0, sound, sizeof(sound));                               // another event kind: nothing
  EXPECT_EQ(parts_.log, (Log{"sound 31 surface 6", "sound 31 surface 6"}));

  parts_.log.clear();
  static const char kCall[] = ".OnStep";
  // Written as single characters so that no zero follows: the name has no end within its 3 bytes
  // and no script is called. sizeof(kCall), by contrast, includes its closing zero.
  static const char kUnended[] = {'.', 'O', 'n'};
  static const char kNothing[] = "-";
  static const char kType[] = "0";
  // Kind 1 carries either text or a binary effect. A leading dot calls the script function named
  // after it, "-" does nothing, "0" runs the type command, and data such as this word is spawned
  // as an effect.
  const uint32_t effect[1] = {44};
  run(kAnimationFragmentEvent, 1, kCall, sizeof(kCall));
  run(kAnimationFragmentEvent, 1, kUnended, sizeof(kUnended));
  run(kAnimationFragmentEvent, 1, kNothing, sizeof(kNothing));
  run(kAnimationFragmentEvent, 1, kType, sizeof(kType));
  run(kAnimationFragmentEvent, 1, effect, sizeof(effect));
  const std::vector<uint32_t> scale = Action(kActionScaleModel, 50, {});
  // 4 bytes are one word, just the type and a = 50, which is all a scale action needs.
  run(kAnimationFragmentEvent, 2, scale.data(), 4);
  const uint32_t fade[1] = {9};
  run(kAnimationFragmentEvent, 3, fade, sizeof(fade));
  // Seven runs leave five lines: the unended name and the "-" add none.
  EXPECT_EQ(parts_.log, (Log{"script OnStep", "type command", "effect 44 model 0", "scale 0.500000", "event 9"}));
}

}  // namespace
}  // namespace zyn
