// The NPC hears its animation graph: from the frame its instance has an animated component,
// the NPC's clip events (cues, instructions) reach its callback with its locomotion, the
// states its graph enters and leaves reach its listener and their nodes, other records are
// left to the graph's own handling, and a gone NPC is heard no more.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <vector>

#include "engine/anim/graph/clips/AnimClipEvents.h"
#include "engine/anim/graph/components/AnimatedComponent.h"
#include "engine/anim/graph/components/AnimatedComponentArray.h"
#include "engine/anim/graph/pose/Skeleton.h"
#include "engine/anim/graph/states/AnimStateGraph.h"
#include "engine/instance/Instance.h"
#include "engine/instance/events/EventTracks.h"
#include "engine/instance/lifecycle/InstanceRemoval.h"
#include "game/npc/NpcComponent.h"
#include "game/npc/NpcComponentArray.h"
#include "game/npc/body/NpcAnimEventHosts.h"
#include "game/npc/body/NpcAnimEventListener.h"
#include "game/npc/body/NpcAnimEvents.h"
#include "tests/game/npc/NpcWorld.h"

namespace test {
namespace {

// Logs the event objects notified and the generic instructions; answers nothing else.
class ObjectHosts final : public NpcAnimEventHosts {
 public:
  // Hands the data back unchanged; the tests here look at the recorded opcode, not at the answer.
  int32_t GenericInstruction(zyn::Instance&, const NpcAnimEvent& event, int32_t data) override {
    generic.push_back(event.instruction.opcode);
    return data;
  }
  // Returning false declines the instruction, so it goes on to the handlers that come after the
  // character's.
  bool CharacterInstruction(zyn::Instance&, const NpcAnimEvent&, int32_t, int32_t*) override { return false; }
  void CharacterModeInstruction(zyn::Instance&, int32_t, int32_t, int32_t) override {}
  void SpawnEffect(zyn::Instance&, const NpcAnimEvent&) override { ++effects; }
  int32_t SynchroniseAnimated(zyn::Instance&, zyn::Instance&) override { return 0; }
  void SetAnimatedSource(zyn::Instance&, zyn::Instance&) override {}
  void NotifyEventObject(void* object, bool on) override { notified.push_back({object, on}); }
  void SetLocomotionState(zyn::Instance&, int32_t state) override { states.push_back(state); }
  int32_t LocomotionAnswer(zyn::Instance&, int32_t data) override { return data; }
  void CallForHelp(zyn::Instance&, zyn::Instance&) override {}

  struct Notice {
    void* object;
    bool on;
  };
  std::vector<uint16_t> generic;
  std::vector<Notice> notified;
  std::vector<int32_t> states;
  int effects = 0;
};

// A clip-track record of the sub-type and event type with its payload words.
class ClipRecord {
 public:
  // Builds the record in plain words: three for the head, then the payload. The header packs the
  // sub-type from bit 0, the event type from bit 4 and the number of payload words from the
  // payload shift. The other head fields stay zero. Short payloads are allowed on purpose, so that
  // tests can fire records lacking the words their type needs.
  ClipRecord(uint16_t subType, uint32_t type, std::vector<uint32_t> payload) : words_(3 + payload.size(), 0) {
    zyn::EventTrackRecord head = {};
    head.header = static_cast<uint16_t>(subType | (type << 4) | (payload.size() << zyn::EventTrackRecord::kPayloadWordsShift));
    std::memcpy(words_.data(), &head, sizeof(head));
    std::memcpy(words_.data() + 3, payload.data(), payload.size() * sizeof(uint32_t));
  }
  // The reference points into this object's own words, so it is good only as long as the
  // ClipRecord lives.
  const zyn::EventTrackRecord& Record() const { return *reinterpret_cast<const zyn::EventTrackRecord*>(words_.data()); }

 private:
  std::vector<uint32_t> words_;
};

// The opcode takes the low half of the word and the argument the high half. Going through uint16_t
// keeps a negative argument within its 16 bits: opcode 61 with argument -3 becomes 0xFFFD003D.
uint32_t InstructionWord(uint16_t opcode, int16_t argument) {
  return opcode | static_cast<uint32_t>(static_cast<uint16_t>(argument)) << 16;
}

// Each test gets a world with one spawned NPC, whose instance starts without an animated
// component; Animate adds it when the test wants it. The instance is also kept in owner, because a
// test may remove the NPC and the teardown still needs the instance.
class NpcAnimEventListenerTest : public ::testing::Test {
 protected:
  NpcAnimEventListenerTest() {
    npc = world.Spawn(10, {0, 0, 0, 0});
    EXPECT_NE(npc, nullptr);
    owner = npc->instance;
  }
  // The destructor's body runs before the members are destroyed, so the animated component goes
  // while the world that holds its instance still exists.
  ~NpcAnimEventListenerTest() override { zyn::DestroyAnimatedComponent(*owner); }
  zyn::AnimatedComponent& Animate() {
    zyn::AnimatedComponent* animated = zyn::CreateAnimatedComponent(*owner, zyn::Skeleton(nullptr, 0));
    EXPECT_NE(animated, nullptr);
    return *animated;
  }
  // The graph fires the record as one of its clips' events.
  static void Fire(zyn::AnimatedComponent& animated, const ClipRecord& clip) {
    // The notice only borrows the record. A ClipRecord made in the call to Fire lives until that
    // call's full expression ends, which covers the whole Notify.
    zyn::AnimEventNotice notice = {&animated, &clip.Record(), 0, 0};
    animated.Notify(zyn::kAnimNotifyEvent, &notice, 0);
  }

  NpcWorld world;
  ObjectHosts hosts;
  // Declared after hosts, so it is destroyed first and the service's scope ends before the object
  // it refers to is gone.
  zyn::ScopedService<NpcAnimEventHosts> useHosts{NpcAnimEventHostsSlot(), hosts};
  NpcComponent* npc = nullptr;
  zyn::Instance* owner = nullptr;
};

// Runs whole NPC frames without calling Listen, so it shows that the frame itself starts the
// listening, and that a frame which finds no animated component does not keep a later one from
// doing so.
TEST_F(NpcAnimEventListenerTest, TheNpcsFrameStartsListeningOnceItsInstanceIsAnimated) {
  UpdateAllNpcs(1.0f / 30.0f);
  EXPECT_FALSE(npc->animEvents.Listening()) << "no animated component yet";
  zyn::AnimatedComponent& animated = Animate();
  UpdateAllNpcs(1.0f / 30.0f);
  EXPECT_TRUE(npc->animEvents.Listening());
  UpdateAllNpcs(1.0f / 30.0f);  // registered once: one event is heard once
  // Cleared after the frames, so the exact comparison below sees only what the fired cue sets.
  npc->locomotion.stepFlags2 = 0;
  Fire(animated, ClipRecord(kNpcAnimEventSubType, NpcAnimEvent::kSecondCue, {}));
  EXPECT_EQ(npc->locomotion.stepFlags2, kNpcAnimSecondCueBit) << "the cue an animation played reached the NPC";
}

TEST_F(NpcAnimEventListenerTest, ThePlayedClipsCuesAndInstructionsReachTheCallback) {
  zyn::AnimatedComponent& animated = Animate();
  // Called directly, with no NPC frame run, so the results below come from the fired records
  // alone.
  npc->animEvents.Listen(*npc);
  Fire(animated, ClipRecord(kNpcAnimEventSubType, NpcAnimEvent::kCueOn, {}));
  EXPECT_NE(npc->locomotion.stepFlags & kNpcAnimCueBit, 0) << "cue on";
  Fire(animated, ClipRecord(kNpcAnimEventSubType, NpcAnimEvent::kCueOff, {}));
  EXPECT_EQ(npc->locomotion.stepFlags & kNpcAnimCueBit, 0) << "cue off";

  // An NPC instruction dropping every item: the NPC's held item is killed.
  zyn::Instance& item = world.AddInstance(30, {});
  npc->SetItemSlot(1, &item);
  // The first payload word is the instruction's kind and the second its packed opcode and
  // argument. Opcode 132 drops items, and argument 0 names no particular kind, so whatever is held
  // goes.
  Fire(animated, ClipRecord(kNpcAnimEventSubType, NpcAnimEvent::kInstruction,
                            {NpcAnimEvent::kNpcKind, InstructionWord(132, 0)}));
  EXPECT_EQ(npc->GetItemInstance(1), nullptr);
  EXPECT_TRUE(item.IsDying());

  Fire(animated, ClipRecord(kNpcAnimEventSubType, NpcAnimEvent::kInstruction,
                            {NpcAnimEvent::kEffectKind, InstructionWord(5, 0)}));
  EXPECT_EQ(hosts.effects, 1) << "an effect instruction";
  // Kind 9 is neither the NPC's nor the effects' kind. The recorded 61 also shows that the opcode
  // is unpacked from the low half without the negative argument spilling into it.
  Fire(animated, ClipRecord(kNpcAnimEventSubType, NpcAnimEvent::kInstruction, {9, InstructionWord(61, -3)}));
  EXPECT_EQ(hosts.generic, (std::vector<uint16_t>{61})) << "another kind goes to the generic handler";
  // This event type carries a single payload word, the state itself, which reaches the host as 42.
  Fire(animated, ClipRecord(kNpcAnimEventSubType, NpcAnimEvent::kAnimationState, {42}));
  EXPECT_EQ(hosts.states, (std::vector<int32_t>{42}));
}

TEST_F(NpcAnimEventListenerTest, OtherRecordsAndShortOnesAreNotTheNpcs) {
  zyn::AnimatedComponent& animated = Animate();
  npc->animEvents.Listen(*npc);
  npc->locomotion.stepFlags = 0;
  // The event type is the one that sets the cue bit in the other tests; only the sub-type differs,
  // so the sub-type alone must keep the record away from the NPC.
  Fire(animated, ClipRecord(zyn::kAnimEventScriptType, NpcAnimEvent::kCueOn, {zyn::kAnimEventScriptCode}));
  EXPECT_EQ(npc->locomotion.stepFlags, 0) << "a script-call record is the graph's own";
  // An instruction needs two payload words and this one has only its kind; the state record after
  // it has none at all. Both must be dropped, not read past their payload.
  Fire(animated, ClipRecord(kNpcAnimEventSubType, NpcAnimEvent::kInstruction, {NpcAnimEvent::kEffectKind}));
  Fire(animated, ClipRecord(kNpcAnimEventSubType, NpcAnimEvent::kAnimationState, {}));
  EXPECT_EQ(hosts.effects, 0) << "an instruction without its instruction word";
  EXPECT_TRUE(hosts.states.empty()) << "a state without its word";
}

TEST_F(NpcAnimEventListenerTest, EnteredAndLeftStatesReachTheListenerAndTheirNodes) {
  zyn::AnimatedComponent& animated = Animate();
  npc->animEvents.Listen(*npc);
  // The lookup goes from an instance to its NPC's listener, and gives null for an instance that
  // has no NPC.
  EXPECT_EQ(GetAnimEventListener(npc->instance), &npc->animEvents);
  EXPECT_EQ(GetAnimEventListener(&world.AddInstance(31, {})), nullptr) << "no NPC, no listener";
  // Plain ints stand in for graph nodes. The test uses just their addresses, as identities, and
  // its hosts record the pointers without reading through them.
  int nodeA = 0, nodeB = 0;
  zyn::AnimStateChange enteredA = {reinterpret_cast<zyn::IAnimGraphNode*>(&nodeA), nullptr};
  zyn::AnimStateChange enteredB = {reinterpret_cast<zyn::IAnimGraphNode*>(&nodeB), nullptr};
  animated.Notify(zyn::kAnimNotifyStateEntered, &enteredA, 0);
  EXPECT_EQ(npc->animEvents.ActiveObject(), &nodeA);
  // B was never entered. Its leaving notice is still handed on to B, but the active object changes
  // only when the node that leaves is the active one.
  animated.Notify(zyn::kAnimNotifyStateLeaving, &enteredB, 0);
  EXPECT_EQ(npc->animEvents.ActiveObject(), &nodeA) << "leaving another state keeps the one that is on";
  animated.Notify(zyn::kAnimNotifyStateLeaving, &enteredA, 0);
  EXPECT_EQ(npc->animEvents.ActiveObject(), nullptr);
  // The notices in order are A on, B off and A off, so even the one that left the active object
  // alone was passed along.
  ASSERT_EQ(hosts.notified.size(), 3u) << "each notice handed on to its node once";
  EXPECT_EQ(hosts.notified[0].object, &nodeA);
  EXPECT_TRUE(hosts.notified[0].on);
  EXPECT_EQ(hosts.notified[1].object, &nodeB);
  EXPECT_FALSE(hosts.notified[1].on);
}

TEST_F(NpcAnimEventListenerTest, AGoneNpcIsHeardNoMore) {
  zyn::AnimatedComponent& animated = Animate();
  npc->animEvents.Listen(*npc);
  npc->animEvents.StopListening();
  EXPECT_FALSE(npc->animEvents.Listening());
  // Cleared so that a cue which still came through after StopListening would show as a set bit.
  npc->locomotion.stepFlags = 0;
  Fire(animated, ClipRecord(kNpcAnimEventSubType, NpcAnimEvent::kCueOn, {}));
  EXPECT_EQ(npc->locomotion.stepFlags, 0) << "stopped listening";

  npc->animEvents.Listen(*npc);
  NpcComponentArray().RemoveAll();  // the NPC goes; its instance and animated component stay
  // The pointer dangles once the array is emptied. The teardown works through owner, which stays
  // valid.
  npc = nullptr;
  // There is no NPC left whose flags could be checked, so the test passes by getting through this
  // call.
  Fire(animated, ClipRecord(kNpcAnimEventSubType, NpcAnimEvent::kCueOn, {}));  // must not reach it
  SUCCEED();
}

}  // namespace
}  // namespace test
