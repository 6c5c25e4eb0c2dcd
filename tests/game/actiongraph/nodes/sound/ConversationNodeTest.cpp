// The conversation node over speakers with vocal components and a bark table of three 10 s
// lines (the third turns ending after 0.1 s): the lines in turn with their pauses, pausing and
// resuming, stopping, speakers that do not resolve, NPC speakers that are not available, and
// the NPC status events that break a conversation off and alert the other speakers.

#include <gtest/gtest.h>

#include <bit>
#include <map>
#include <vector>

#include "engine/core/events/EventSystem.h"
#include "engine/core/statics/Service.h"
#include "engine/instance/InstanceArray.h"
#include "game/npc/NpcStates.h"
#include "game/npc/NpcStatusEvent.h"
#include "game/sound/BarkComponent.h"
#include "game/sound/BarkGroups.h"
#include "game/sound/SoundComponent.h"
#include "tests/engine/sound/SoundPlayFixture.h"
#include "tests/game/actiongraph/nodes/NodeHarness.h"
#include "tests/game/sound/BarkGameClock.h"
#include "tests/support/InstanceFixtures.h"
#include "tools/packer/objects/BarkTableWriter.h"

namespace nodetest {
namespace conversation_node {

using zyn::AGValue;

constexpr int16_t kConversation = 398;
// The fixed inputs; one more for each speaker follows them, so input 3 + 2 + i names speaker i,
// counted from 0.
constexpr uint32_t kInputs = 5;
constexpr uint32_t kOutputs = 5;
constexpr uint32_t kLine = 6700;
constexpr uint32_t kEndingLine = 6701;  // turns ending after 0.1 s, its layer 10 s
constexpr uint32_t kTable = 6800;
constexpr uint32_t kFirst = 720;
constexpr uint32_t kSecond = 721;
constexpr uint32_t kThird = 722;
constexpr uint32_t kMute = 723;  // has no vocal component
constexpr uint32_t kNobody = 799;
// One frame of about 0.033 s is too short for this pause and two, about 0.067 s, are enough. The
// pause tests count on exactly that.
constexpr float kShortPause = 0.05f;  // two 30 Hz frames

/// NPC states by instance, and the alerts given.
class FakeNpcStates final : public zyn::NpcStates {
 public:
  struct GivenAlert {
    zyn::Instance* npc;
    zyn::Instance* about;
    float first;
    float second;
    bool flag;
    // Compares the pointers as well, so an alert matches only for the very same instances.
    bool operator==(const GivenAlert&) const = default;
  };
  // An instance without an entry is not an NPC: the answer is false and the output is left
  // untouched.
  bool FromInstance(const zyn::Instance& instance, zyn::NpcState* out) override {
    auto found = states.find(&instance);
    if (found == states.end()) return false;
    *out = found->second;
    return true;
  }
  void Alert(zyn::Instance& npc, zyn::Instance& about, float first, float second, bool flag) override {
    alerts.push_back({&npc, &about, first, second, flag});
  }
  // Having an entry is what makes an instance an NPC here. A test can create one with default
  // values just by indexing the map.
  std::map<const zyn::Instance*, zyn::NpcState> states;
  std::vector<GivenAlert> alerts;
};

/// A line of the data: speaker (1-based), bark of the table, pause before it.
struct ScriptedLine {
  int32_t speaker;
  // Counted from 0, unlike the speaker; the fixture's table has barks 0 to 2.
  uint32_t bark;
  float pause;
};

/// The data's flags and alert values.
struct Options {
  uint8_t listens = 0;
  uint8_t alertsOthers = 0;
  uint8_t alertFlag = 0;
  uint8_t ignoresAlarm = 0;
  // Two different values, so that swapping them on the way to the alert would show.
  float alertValues[2] = {2.5f, 7.0f};
};

// Sets up the sounds, the bark table and the speakers' components, then lets a test drive the node
// by signals and by whole game frames. A line lasts 10 s, longer than any test here runs, so tests
// end lines by hand through EndLine.
class ConversationNodeTest : public zyn::test::SoundPlayTest, public NodeHarness {
 protected:
  ConversationNodeTest() {
    zyn::InitEventSystem();
    // The component arrays must be constructed before the Speaker calls below create components.
    zyn::SoundComponentArray().Construct("SoundComponentArray");
    zyn::BarkComponentArray().Construct("BarkComponentArray");
    packer::SoundResourceWriter line(kLine);
    Place(kLine, line.Finish(line.Silence(10.0f)));
    packer::SoundResourceWriter ending(kEndingLine);
    // The overlap makes the line turn ending after 0.1 s while its sound runs on, which keeps
    // "ending" and "ended" apart.
    Place(kEndingLine, ending.Finish(ending.Overlap({ending.Silence(10.0f)}, 0.1f)));
    zyn::GetBarkGroupRegistry().Setup(nullptr, 0);
    zyn::ResetBarkSystem();
    packer::BarkEntrySource bark;
    bark.soundId = kLine;
    packer::BarkEntrySource endingBark = bark;
    endingBark.soundId = kEndingLine;
    // Barks 0 and 1 play the plain line and bark 2 the one that turns ending early.
    Place(kTable, packer::WriteBarkTable({.barks = {bark, bark, endingBark}, .groups = {}}));
    // Filled in before the speakers are made, because each of them is handed the address of this
    // data.
    data.barkTableId = kTable;
    data.attachment = -1;
    opened.flags = zyn::ObjectData::kAnyInstanceListeners;
    first = Speaker(kFirst);
    second = Speaker(kSecond);
    third = Speaker(kThird);
    // Resolves as an instance but gets no bark component, so a line given to it cannot play.
    world.Add(kMute).objectData = &opened;
  }
  ~ConversationNodeTest() override {
    // The graph is destroyed while the speakers' components still exist; only then are the arrays
    // constructed anew.
    if (graph != nullptr) runtime.DestroyGraph(graph);
    graph = nullptr;
    zyn::BarkComponentArray().Construct("BarkComponentArray");
    zyn::SoundComponentArray().Construct("SoundComponentArray");
    zyn::ResetBarkSystem();
  }
  zyn::BarkComponent* Speaker(uint32_t id) {
    zyn::Instance& instance = world.Add(id);
    instance.objectData = &opened;  // hears the NPC status events sent to it
    return zyn::CreateBarkComponent(instance.handle.slotIndex, instance.handle.uniqueId, &data);
  }
  // The result is dereferenced unchecked, so the id must already have been added to the world.
  static zyn::Instance& Of(uint32_t id) { return *zyn::FindInstanceByIntroID(id); }

  // Writes the node's data block: speaker count at byte 0, stop reason at 4, speaker ids from 8,
  // four flags at 48 to 51, the alert values at 52 and 56, the line count at 60 and the lines from
  // 64. The ids have 40 bytes, which is room for ten.
  static Record Conversation(const std::vector<uint32_t>& speakers, const std::vector<ScriptedLine>& lines,
                             const Options& options = {}) {
    Record record;
    record.U32(0, static_cast<uint32_t>(speakers.size())).I32(4, zyn::kSoundStopKill);
    for (size_t i = 0; i < speakers.size(); ++i) record.U32(static_cast<uint32_t>(8 + 4 * i), speakers[i]);
    record.U8(48, options.listens).U8(49, options.alertsOthers).U8(50, options.alertFlag).U8(51, options.ignoresAlarm);
    record.F32(52, options.alertValues[0]).F32(56, options.alertValues[1]);
    record.U32(60, static_cast<uint32_t>(lines.size()));
    std::vector<int32_t> words;
    for (const ScriptedLine& line : lines) {
      const int32_t fixed = 1;
      // Each line takes six words, or 24 bytes, so the second line starts at byte 88. The pause is
      // stored as the bit pattern of the float because the list holds integers.
      words.insert(words.end(), {line.speaker, static_cast<int32_t>(kTable), static_cast<int32_t>(line.bark), fixed, 0,
                                 std::bit_cast<int32_t>(line.pause)});
    }
    return lines.empty() ? record.U32(64, 0) : record.Words(64, words);
  }
  zyn::ActionGraphInstance* BuildConversation(const Record& record) {
    // The first byte of the record is the low byte of the speaker count. Two speakers thus give
    // seven inputs.
    return Build(kConversation, record, kInputs + record.bytes[0], kOutputs);
  }
  void Act(uint32_t input) {
    Write(input, AGValue::Signal());
    Drain();
  }
  // Game frames: the speakers, the sounds, then the graphs.
  void Frames(int count) {
    for (int i = 0; i < count; ++i) {
      // The graphs come last, so the node sees what the sounds did in this same frame. A line
      // ended before the call is therefore reported within one frame.
      zyn::UpdateBarkComponents(1.0f);
      SoundPlayTest::Frame(1.0f / 30.0f);
      NodeHarness::Frame();
    }
  }
  /// Ends the line the speaker plays (the node's own stop reason kills; so does this).
  static void EndLine(zyn::BarkComponent* speaker) {
    // A failed assertion leaves only this helper, not the test that called it.
    ASSERT_NE(speaker->PlayingLine().Get(), nullptr);
    speaker->PlayingLine().Get()->Stop(zyn::kSoundStopKill);
  }
  // Output 0 carries the number of the line that starts, counted from 1.
  std::vector<int32_t> LinesStarted() const {
    std::vector<int32_t> numbers;
    for (const AGValue& value : On(0)) numbers.push_back(value.AsInt());
    return numbers;
  }
  // The event goes to the NPC's own instance and names it again in the payload. Listeners run
  // during the send, but the node's outputs are read only after a later frame or drain.
  void SendStatus(int32_t code, uint32_t npc) {
    zyn::NpcStatusPayload status{code, 0, Of(npc).handle, {0, 0}};
    zyn::GetEventManager()->Send(zyn::kNpcStatusEvent, &Of(npc), sizeof status, &status, 0);
  }

  // Each fake is declared before the scoped service that refers to it and so outlives it. Both
  // services are in place before the constructor body makes the speakers.
  zyn::test::BarkGameClock clock;
  zyn::ScopedService<zyn::SoundGameServices> useClock{zyn::SoundGameServicesSlot(), clock};
  FakeNpcStates npcs;
  zyn::ScopedService<zyn::NpcStates> useNpcs{zyn::NpcStatesSlot(), npcs};
  ::test::InstanceWorld world;
  zyn::ObjectData opened;
  zyn::VocalData data{};
  zyn::BarkComponent* first = nullptr;
  zyn::BarkComponent* second = nullptr;
  zyn::BarkComponent* third = nullptr;
};

TEST_F(ConversationNodeTest, LinesPlayInTurnOnTheirSpeakersAfterTheirPauses) {
  ASSERT_NE(first, nullptr);
  // Three lines on two speakers: one without a pause, one with a pause and one that turns ending.
  // Output 0 means started, 1 ending, 2 ended and 3 the whole conversation done.
  ASSERT_NE(BuildConversation(Conversation({kFirst, kSecond}, {{1, 0, 0.0f}, {2, 1, kShortPause}, {1, 2, 0.0f}})),
            nullptr);
  Act(0);
  EXPECT_EQ(Outputs(), (std::vector<uint32_t>{0}));
  ASSERT_NE(first->PlayingLine().Get(), nullptr) << "the first line at once";
  Frames(3);
  EXPECT_EQ(Outputs().size(), 1u) << "nothing while it plays";

  EndLine(first);
  Frames(1);
  EXPECT_EQ(Outputs(), (std::vector<uint32_t>{0, 2})) << "ended; the next line waits for its pause";
  EXPECT_EQ(second->PlayingLine().Get(), nullptr);
  // Two more frames, about 0.067 s, pass the pause of 0.05 s and the second speaker begins.
  Frames(2);
  EXPECT_EQ(Outputs(), (std::vector<uint32_t>{0, 2, 0}));
  ASSERT_NE(second->PlayingLine().Get(), nullptr);

  EndLine(second);
  Frames(1);
  EXPECT_EQ(Outputs(), (std::vector<uint32_t>{0, 2, 0, 2, 0})) << "a line without pause follows in the same frame";
  // Six frames are 0.2 s, past the 0.1 s at which the third line turns ending; its sound still
  // plays.
  Frames(6);
  EXPECT_EQ(Outputs(), (std::vector<uint32_t>{0, 2, 0, 2, 0, 1})) << "the third line turns ending";
  Frames(2);
  EXPECT_EQ(Outputs(), (std::vector<uint32_t>{0, 2, 0, 2, 0, 1})) << "once";
  // The first speaker also has the third line, so it is the one to end.
  EndLine(first);
  Frames(1);
  EXPECT_EQ(Outputs(), (std::vector<uint32_t>{0, 2, 0, 2, 0, 1, 2, 3})) << "every line played";
  EXPECT_EQ(LinesStarted(), (std::vector<int32_t>{1, 2, 3}));
  Frames(2);
  EXPECT_EQ(Outputs().size(), 8u) << "off the update list";

  // Run again from the first line.
  Clear();
  // The node starts over after a finished conversation without being rebuilt.
  Act(0);
  EXPECT_EQ(LinesStarted(), (std::vector<int32_t>{1}));
}

TEST_F(ConversationNodeTest, ALineThatCannotPlayEndsAtOnceAndAnUnresolvedSpeakerBreaksTheConversationOff) {
  // A speaker without vocal component: the line is told started, then ended at once.
  ASSERT_NE(BuildConversation(Conversation({kMute, kSecond}, {{1, 0, 0.0f}, {2, 1, 0.0f}})), nullptr);
  // The start is reported in the drain. The following frame finds nothing playing, reports the end
  // and goes on to the second line.
  Act(0);
  Frames(1);
  EXPECT_EQ(Outputs(), (std::vector<uint32_t>{0, 2, 0}));

  struct Case {
    const char* what;
    std::vector<uint32_t> speakers;
    int32_t secondSpeaker;
  };
  // Each case has a valid first line, so the conversation starts and breaks off only on reaching
  // the second. A start needs only the first line's speaker to resolve, even when another speaker
  // is gone.
  for (const Case& c : {Case{"the second speaker is gone", {kFirst, kNobody}, 2},
                        Case{"the line names speaker 0", {kFirst, kSecond}, 0},
                        Case{"the line names a speaker beyond the count", {kFirst, kSecond}, 3}}) {
    SCOPED_TRACE(c.what);
    Rebuild(kConversation, Conversation(c.speakers, {{1, 0, 0.0f}, {c.secondSpeaker, 1, 0.0f}}),
            kInputs + static_cast<uint32_t>(c.speakers.size()), kOutputs);
    Act(0);
    EndLine(first);
    Frames(1);
    // The second line is never reported as started: output 4 follows the end of the first.
    EXPECT_EQ(Outputs(), (std::vector<uint32_t>{0, 2, 4}));
    Frames(1);
    EXPECT_EQ(Outputs().size(), 3u);
  }

  // The first line's speaker gone, or no line: nothing starts.
  for (const Record& record : {Conversation({kNobody}, {{1, 0, 0.0f}}), Conversation({kFirst}, {})}) {
    Rebuild(kConversation, record, kInputs + 1, kOutputs);
    Act(0);
    Frames(1);
    // A conversation that never started does not report a break either.
    EXPECT_TRUE(Outputs().empty());
  }
}

TEST_F(ConversationNodeTest, APauseHoldsTheWaitAndTheNextLineAndResumingGoesOn) {
  ASSERT_NE(BuildConversation(Conversation({kFirst, kSecond}, {{1, 0, kShortPause}, {2, 1, 0.0f}, {1, 2, 0.0f}})),
            nullptr);
  Act(0);
  EXPECT_TRUE(Outputs().empty()) << "the first line waits for its pause";
  // One frame uses up 0.033 s of the 0.05 s pause before it is held.
  Frames(1);
  Act(2);
  Frames(5);
  EXPECT_TRUE(Outputs().empty()) << "the wait is held";
  Act(3);
  // This frame brings the wait to about 0.067 s. Had the resume started the pause afresh, 0.033 s
  // would not be enough and the line would stay silent.
  Frames(1);
  EXPECT_EQ(Outputs(), (std::vector<uint32_t>{0})) << "and goes on where it was";

  // Paused while a line plays: it ends, and the next one waits for the resume.
  Act(2);
  EndLine(first);
  Frames(3);
  // The end is reported despite the pause; only the start of the next line is held back.
  EXPECT_EQ(Outputs(), (std::vector<uint32_t>{0, 2}));
  EXPECT_EQ(second->PlayingLine().Get(), nullptr);
  Act(0);  // a start while paused resumes too
  Frames(1);
  EXPECT_EQ(Outputs(), (std::vector<uint32_t>{0, 2, 0}));

  // Paused during the last line: the end is not held.
  EndLine(second);
  Frames(1);
  // No line is left to hold back, so the pause does not delay the done output.
  Act(2);
  EndLine(first);
  Frames(1);
  EXPECT_EQ(Outputs(), (std::vector<uint32_t>{0, 2, 0, 2, 0, 2, 3}));
}

TEST_F(ConversationNodeTest, StopEndsTheLineWithItsReasonAndStartsOverAfterwards) {
  ASSERT_NE(BuildConversation(Conversation({kFirst, kSecond}, {{1, 0, 0.0f}, {2, 1, 0.0f}})), nullptr);
  Act(1);
  EXPECT_TRUE(Outputs().empty()) << "nothing runs";
  Act(0);
  EndLine(first);
  Frames(1);
  ASSERT_NE(second->PlayingLine().Get(), nullptr);
  Act(1);
  // The break is reported in the drain itself, while the sound stops with the next sound frame.
  EXPECT_EQ(Outputs(), (std::vector<uint32_t>{0, 2, 0, 4}));
  Frames(1);
  EXPECT_EQ(second->PlayingLine().Get(), nullptr) << "killed: the reason of input 4";
  EXPECT_EQ(Outputs().size(), 4u);

  Clear();
  Act(0);
  EXPECT_EQ(LinesStarted(), (std::vector<int32_t>{1})) << "from the first line again";
}

TEST_F(ConversationNodeTest, IncapacitatedOrAlarmedSpeakersAreNotAvailable) {
  struct Case {
    const char* what;
    zyn::NpcState state;
    uint8_t ignoresAlarm;
    bool starts;
  };
  // The state belongs to the second speaker, who has no line here, so any unavailable speaker
  // prevents the start. Ignoring alarms lifts only the alarm: an incapacitated speaker still
  // blocks it.
  for (const Case& c : {Case{"incapacitated", {.incapacitated = true}, 0, false},
                        Case{"incapacitated, alarms ignored", {.incapacitated = true}, 1, false},
                        Case{"alarmed", {.alarmed = true}, 0, false},
                        Case{"alarmed, alarms ignored", {.alarmed = true}, 1, true},
                        Case{"aware only", {.aware = true}, 0, true}}) {
    SCOPED_TRACE(c.what);
    // The first speaker has no entry, so it is not an NPC and its availability is not in question.
    npcs.states.clear();
    npcs.states[&Of(kSecond)] = c.state;
    Rebuild(kConversation, Conversation({kFirst, kSecond}, {{1, 0, 0.0f}}, {.ignoresAlarm = c.ignoresAlarm}),
            kInputs + 2, kOutputs);
    Act(0);
    EXPECT_EQ(Outputs().size(), c.starts ? 1u : 0u);
    // Leaves the first speaker silent for the next case.
    if (c.starts) EndLine(first);
    Frames(1);
  }

  // Resuming while a speaker has been incapacitated breaks the conversation off.
  npcs.states.clear();
  Rebuild(kConversation, Conversation({kFirst, kSecond}, {{1, 0, 0.0f}, {2, 1, 0.0f}}), kInputs + 2, kOutputs);
  Act(0);
  Act(2);
  // Changed while paused, so the resume must check the speakers again and not rely on the check at
  // the start.
  npcs.states[&Of(kSecond)].incapacitated = true;
  Act(3);
  // The resume itself breaks the conversation off; the playing line is stopped in the frame after.
  EXPECT_EQ(Outputs(), (std::vector<uint32_t>{0, 4}));
  Frames(1);
  EXPECT_EQ(first->PlayingLine().Get(), nullptr);
}

TEST_F(ConversationNodeTest, StatusEventsOfASpeakerBreakTheConversationOffByTheirKind) {
  struct Case {
    int32_t code;
    bool aware;
    uint8_t ignoresAlarm;
    bool breaks;
  };
  // Codes 1, 5 and 6 break off even with an unaware speaker. Codes 2 and 10 do so only with an
  // aware one, and 10 only while alarms are not ignored. Codes 4 and 7 leave the conversation
  // running even when the speaker is aware.
  for (const Case& c : {Case{1, false, 0, true}, Case{5, false, 0, true}, Case{6, false, 0, true},
                        Case{2, false, 0, false}, Case{2, true, 0, true}, Case{3, true, 0, true},
                        Case{10, false, 0, false}, Case{10, true, 0, true}, Case{10, true, 1, false},
                        Case{4, true, 0, false}, Case{7, true, 0, false}}) {
    SCOPED_TRACE(c.code);
    SCOPED_TRACE(c.aware);
    npcs.states.clear();
    npcs.states[&Of(kSecond)].aware = c.aware;
    Rebuild(kConversation,
            Conversation({kFirst, kSecond}, {{1, 0, 0.0f}}, {.listens = 1, .ignoresAlarm = c.ignoresAlarm}),
            kInputs + 2, kOutputs);
    Act(0);
    // The event comes from the speaker who is silent, so it need not be the one whose line is
    // playing.
    SendStatus(c.code, kSecond);
    Frames(1);
    EXPECT_EQ(Outputs(), c.breaks ? (std::vector<uint32_t>{0, 4}) : (std::vector<uint32_t>{0}));
    // Where the conversation goes on, its only line is ended by hand, so the check below holds for
    // both outcomes and the next case starts with a silent speaker.
    if (!c.breaks) EndLine(first);
    Frames(1);
    EXPECT_EQ(first->PlayingLine().Get(), nullptr) << "a broken-off line is stopped";
  }

  // Not a speaker, or not listening: nothing.
  for (const Options& options : {Options{.listens = 1}, Options{}}) {
    Rebuild(kConversation, Conversation({kFirst, kSecond}, {{1, 0, 0.0f}}, options), kInputs + 2, kOutputs);
    Act(0);
    // With listening on, the event comes from an instance outside the conversation; with it off,
    // from a real speaker. Each round thus fails for one reason only.
    SendStatus(1, options.listens != 0 ? kThird : kSecond);
    Frames(1);
    EXPECT_EQ(Outputs(), (std::vector<uint32_t>{0}));
    EndLine(first);
    Frames(1);
  }

  // A conversation that has ended hears nothing more.
  Rebuild(kConversation, Conversation({kFirst, kSecond}, {{1, 0, 0.0f}}, {.listens = 1}), kInputs + 2, kOutputs);
  Act(0);
  EndLine(first);
  Frames(1);
  SendStatus(1, kSecond);
  Frames(1);
  // The done output is the last: the event sent after it adds no output 4.
  EXPECT_EQ(Outputs(), (std::vector<uint32_t>{0, 2, 3}));
}

TEST_F(ConversationNodeTest, ABrokenOffSpeakerAlertsTheNpcSpeakersBeyondItsHearingLessAMargin) {
  zyn::Instance& fourth = world.Add(724);
  // The others stand 100, 250 and 400 from the origin, each on an axis of its own.
  Of(kSecond).position = {100.0f, 0.0f, 0.0f, 0.0f};
  Of(kThird).position = {0.0f, 250.0f, 0.0f, 0.0f};
  fourth.position = {0.0f, 0.0f, 400.0f, 0.0f};  // far, but not an NPC
  struct Case {
    float hearing;
    std::vector<zyn::Instance*> alerted;
  };
  // With a hearing range of 300 the speaker at 250 is still alerted and the one at 100 is not,
  // which puts the margin between 50 and 200. A range of 100 alerts both, and one of 500 reaches
  // beyond them all.
  for (const Case& c : {Case{300.0f, {&Of(kThird)}}, Case{100.0f, {&Of(kSecond), &Of(kThird)}},
                        Case{500.0f, {}}}) {
    SCOPED_TRACE(c.hearing);
    npcs.states.clear();
    npcs.alerts.clear();
    npcs.states[&Of(kFirst)].hearingRange = c.hearing;
    // Indexing alone adds a default state, which makes this speaker an NPC. The fourth gets none
    // and is never alerted.
    npcs.states[&Of(kSecond)];
    npcs.states[&Of(kThird)];
    Rebuild(kConversation,
            Conversation({kFirst, kSecond, kThird, 724}, {{1, 0, 0.0f}},
                         {.listens = 1, .alertsOthers = 1, .alertFlag = 1}),
            kInputs + 4, kOutputs);
    Act(0);
    SendStatus(6, kFirst);
    std::vector<FakeNpcStates::GivenAlert> expected;
    for (zyn::Instance* npc : c.alerted) expected.push_back({npc, &Of(kFirst), 2.5f, 7.0f, true});
    // Checked before any frame runs, so the alerts must be given while the event is being sent.
    // The order and the values count too, and the first speaker does not alert itself.
    EXPECT_EQ(npcs.alerts, expected);
    Frames(1);
    EXPECT_EQ(Outputs(), (std::vector<uint32_t>{0, 4}));
  }
}

TEST_F(ConversationNodeTest, RecordsItCannotReadMakeNoNode) {
  Record tooMany = Conversation({kFirst}, {{1, 0, 0.0f}});
  // Overwrites only the count. An eleventh id would lie at byte 48, where the flags begin.
  tooMany.U32(0, 11);
  ASSERT_NE(Build(kConversation, tooMany, kInputs + 11, kOutputs), nullptr);
  // The graph itself is still built; only the node's place in it stays empty.
  EXPECT_EQ(graph->nodes[0], nullptr) << "room for ten speakers";
  Record pastTheBlock = Conversation({kFirst}, {{1, 0, 0.0f}});
  // At 24 bytes a line this count asks for about 6.4 billion bytes, far past the data and more
  // than 32 bits can hold.
  pastTheBlock.U32(60, 0x10000000);
  Rebuild(kConversation, pastTheBlock, kInputs + 1, kOutputs);
  EXPECT_EQ(graph->nodes[0], nullptr) << "lines beyond the graph data";
}

}  // namespace conversation_node
}  // namespace nodetest
