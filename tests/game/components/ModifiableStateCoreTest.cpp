// Entering a modifiable state: what the gameplay side does to the object (animation, kill,
// leaving play, markup-free flags, attachment, messages, mirror, sound), and the queries the
// state answers.
#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/collision/CollisionPrimRef.h"
#include "engine/collision/CollisionSet.h"
#include "engine/collision/components/CollideComponentArray.h"
#include "engine/core/math/Vector.h"
#include "engine/instance/componentcore/GameFlagComponent.h"
#include "engine/instance/componentcore/InstanceComponents.h"
#include "engine/instance/hierarchy/HierarchyComponent.h"
#include "engine/instance/Instance.h"
#include "engine/instance/lifecycle/InstanceRemoval.h"
#include "game/components/ModifiableComponent.h"
#include "game/components/ModifiableStateCore.h"
#include "game/components/ModifiableStateQuery.h"
#include "game/components/neighbours/SoundNeighbour.h"
#include "game/physics/families/reactions/ReactionCore.h"
#include "game/physics/families/reactions/ReactionState.h"
#include "tests/game/components/families/FamilyFixtures.h"
#include "tests/game/physics/families/reactions/ReactionTables.h"

namespace zyn {
namespace modifiable_state_core_test {

// One message as the crate received it: its id and the first 32-bit word of its data. The
// defaulted comparison lets whole message lists be compared in one check.
struct Message {
  uint32_t id;
  uint32_t word;
  bool operator==(const Message&) const = default;
};
// The message handler is a plain function without a context argument, so the log has to be
// reachable from everywhere. It outlives each test, which is why the fixture clears it.
std::vector<Message>& Messages() {
  static std::vector<Message> messages;
  return messages;
}
void RecordMessage(Instance*, uint32_t id, const void* data) {
  // A message without data is logged with word 0, so it looks the same as one whose first word is
  // 0. Handlers are expected to get at least four readable bytes otherwise.
  Messages().push_back({id, data != nullptr ? *static_cast<const uint32_t*>(data) : 0u});
}

// Keeps the state ids in the order they were set. Nothing clears the list between entries, so it
// also holds the id set by the reset in Use.
class SoundLog final : public SoundNeighbour {
 public:
  void SetEmitterState(Instance&, int16_t stateId) override { states.push_back(stateId); }
  void StopSounds(Instance&) override {}
  std::vector<int16_t> states;
};

// Runs the real ModifiableStateCore on one crate and records what it does to the animation player,
// the messages and the sound. A test describes its states in a builder, calls Use to put the crate
// into the first, and then calls Enter with the index of another.
class ModifiableStateCoreTest : public testing::Test {
 protected:
  ModifiableStateCoreTest() {
    Messages().clear();
    // The hierarchy table is shared by the whole program, so it is emptied here and again in the
    // destructor.
    HierarchyComponentTable().Construct("HierarchyComponentArray");
    crate.objectData = &object;
    CreateGameFlagComponent(crate);
  }
  ~ModifiableStateCoreTest() override {
    // A state that kills queues the crate for removal. The entry has to be dropped before the
    // scene, and the crate with it, is destroyed.
    ForgetInstanceRemoval(crate);
    DestroyModifiableComponent(crate);
    HierarchyComponentTable().Construct("HierarchyComponentArray");
  }

  /// The table as the crate's own, its state made over it and reset into the first state.
  ReactionState& Use(const ::test::ReactionTableBuilder& builder) {
    table = builder.Build();
    ModifiableComponent& component = EnsureModifiableComponent(crate);
    component.AttachTable(table.Bytes(), table.StateList(), table.ReactionList());
    // Made directly on the component instead of through EnsureReactionState, so no state host is
    // needed and a loop can put in a new table for each case. The assignment frees the state of
    // the case before.
    component.state = std::make_unique<ReactionState>(table.Table(), table.State(0), table.State(0));
    Messages().clear();
    component.state->Reset(crate);
    return *component.state;
  }
  void Enter(size_t index) {
    // Drops what earlier entries and the reset in Use logged, so a test sees the effects of this
    // one entry. The sound states and the mirror calls are not cleared and add up over the test.
    scene.player.log.clear();
    Messages().clear();
    FindModifiableComponent(&crate)->state->Enter(crate, table.State(index));
  }
  bool Queued() const { return (crate.flags & Instance::kQueuedForRemoval) != 0; }

  ::test::FamilyScene scene;
  ScopedService<ReactionCore> useCore{ReactionCoreSlot(), ModifiableStateCore()};
  SoundLog sound;
  ScopedService<SoundNeighbour> useSound{SoundNeighbourSlot(), sound};
  ObjectData object;
  // Declared after scene, which owns it, and created with RecordMessage as its message handler.
  Instance& crate = scene.AddFamilyInstance(40, &RecordMessage);
  ::test::BuiltReactionTable table;
};

TEST_F(ModifiableStateCoreTest, TheStateSendsItsBurnMessagesInOrderThenItsEngagementWordAndSetsTheSound) {
  ::test::ReactionTableBuilder builder;
  builder.AddState(::test::StateRow{});
  // Five flag bits stand for the five burn messages. Setting them together fixes the order too: 10
  // is sent before 8, and the engagement word follows the last burn message.
  builder.AddState(::test::StateRow{.flags = 0x80 | 0x100 | 0x200 | 0x400 | 0x800, .dataWord = 77});
  Use(builder);
  Enter(1);
  const std::vector<Message> expected = {{kObjectBurnMessage, 2},  {kObjectBurnMessage, 4},
                                         {kObjectBurnMessage, 6},  {kObjectBurnMessage, 10},
                                         {kObjectBurnMessage, 8},  {kSetEngagementPropMessage, 77}};
  EXPECT_EQ(Messages(), expected);
  // The 0 comes from the reset into the first state in Use, the 1 from Enter(1).
  EXPECT_EQ(sound.states, (std::vector<int16_t>{0, 1}));
}

TEST_F(ModifiableStateCoreTest, TheAnimationLoopsPlaysOnceOrIsFinishedAtOnce) {
  struct Case {
    uint16_t flags;
    uint8_t animation;
    std::vector<std::string> log;
    bool finished;
  };
  // Flag 0x2 selects mode 2, the looping one, and without it the animation plays in mode 1.
  // Animation 255 means none: a state that would play once is then finished at once, while a
  // looping state has no end to report.
  const Case cases[] = {
      {0x2, 5, {"play 5 on 0", "mode 2 on 0"}, false},
      {0x0, 5, {"play 5 on 0", "mode 1 on 0"}, false},
      {0x0, 255, {}, true},  // nothing to play: the animation counts as ended
      {0x2, 255, {}, false},
  };
  for (const Case& c : cases) {
    ::test::ReactionTableBuilder builder;
    // The first state plays another animation, 9. If Enter did not clear the log, or the entered
    // state did not use its own number, a 9 would turn up in the comparison.
    builder.AddState(::test::StateRow{.flags = 0x2, .animation = 9});
    builder.AddState(::test::StateRow{.flags = c.flags, .animation = c.animation});
    Use(builder);
    ::test::FamilyScene::State(crate).stateFlags = 0;
    Enter(1);
    EXPECT_EQ(scene.player.log, c.log) << "flags " << c.flags << " animation " << int(c.animation);
    EXPECT_EQ((::test::FamilyScene::State(crate).stateFlags & FamilyState::kAnimationFinished) != 0, c.finished)
        << "flags " << c.flags << " animation " << int(c.animation);
  }
}

TEST_F(ModifiableStateCoreTest, AFirstStateFlaggedToKillKillsOnAStateWithoutAnimation) {
  struct Case {
    uint16_t firstFlags;
    uint8_t animation;
    bool killed;
  };
  // Flag 0x1000 is set on the first state but takes effect when a later state without an animation
  // (255) is entered. The second case has an animation and the third lacks the flag, so neither
  // kills.
  const Case cases[] = {{0x1000, 255, true}, {0x1000, 4, false}, {0x0, 255, false}};
  for (const Case& c : cases) {
    // All cases share one crate, and a kill leaves traces in three places: the removal queue, the
    // instance's flag and the object component's flags. Each is undone, or a killed first case
    // would make the later ones look killed too.
    ForgetInstanceRemoval(crate);
    crate.flags &= static_cast<uint16_t>(~Instance::kQueuedForRemoval);
    // The object component may not exist yet on the first pass.
    if (ObjectComponent* component = GetObjectComponent(&crate)) component->stateFlags = 0;
    ::test::ReactionTableBuilder builder;
    builder.AddState(::test::StateRow{.flags = c.firstFlags, .animation = 3});
    builder.AddState(::test::StateRow{.animation = c.animation});
    Use(builder);
    Enter(1);
    EXPECT_EQ(Queued(), c.killed) << "first flags " << c.firstFlags << " animation " << int(c.animation);
  }
}

TEST_F(ModifiableStateCoreTest, LeavingPlayDisablesTheObjectAndShowsTheFirstStatesModelAndAnimation) {
  ::test::ReactionTableBuilder builder;
  builder.AddState(::test::StateRow{.animation = 6});
  builder.AddState(::test::StateRow{.flags = 0x1, .animation = 8});
  Use(builder);
  Enter(1);
  EXPECT_NE(GetObjectComponent(&crate)->stateFlags & ObjectComponent::kDisabled, 0u);
  // The entered state names animation 8, but flag 0x1 makes the object show the first state's 6
  // again, in the looping mode 2.
  EXPECT_EQ(scene.player.log, (std::vector<std::string>{"play 6 on 0", "mode 2 on 0"}));
}

TEST_F(ModifiableStateCoreTest, GameFlagsFollowTheStateAndTheObjectData) {
  struct Case {
    uint16_t flags;
    uint32_t objectFlags;
    uint32_t before;
    uint32_t after;
  };
  const Case cases[] = {
      {0x20, 0, 0, 0x10},                      // sets 0x10
      {0x00, 0, 0x10, 0},                      // without the flag it clears it
      {0x2000, kObjectKeepsGameFlag8, 0x8, 0},  // the state clears 0x8 whatever the data says
      {0x00, kObjectKeepsGameFlag8, 0, 0x8},   // else the object data sets it
      {0x00, 0, 0x8, 0x8},                     // else it stays as it is
  };
  for (const Case& c : cases) {
    ::test::ReactionTableBuilder builder;
    builder.AddState(::test::StateRow{});
    builder.AddState(::test::StateRow{.flags = c.flags});
    Use(builder);
    object.flagWord = c.objectFlags;
    // Written after Use, so nothing the reset into the first state does to the word can reach the
    // check.
    crate.gameFlags->gameFlags = c.before;
    Enter(1);
    EXPECT_EQ(crate.gameFlags->gameFlags, c.after) << "flags " << c.flags;
  }
}

TEST_F(ModifiableStateCoreTest, OnlyStatesWithMirrorBitsSetTheMirror) {
  ::test::ReactionTableBuilder builder;
  builder.AddState(::test::StateRow{});
  builder.AddState(::test::StateRow{.flags = 0x8000});
  builder.AddState(::test::StateRow{.flags = 0x4000});
  builder.AddState(::test::StateRow{.flags = 0xC000});
  Use(builder);
  for (size_t i = 1; i <= 3; ++i) Enter(i);
  // Flag 0x8000 turns the mirror on and 0x4000 turns it off. With both set the result is off, so
  // 0x4000 wins. The list has three entries because the reset into the first state, which has
  // neither bit, made no call.
  EXPECT_EQ(scene.player.mirrors, (std::vector<bool>{true, false, false}));
}

TEST_F(ModifiableStateCoreTest, ANewParentSegmentRehangsTheObjectAndMinusOneDetachesIt) {
  Instance& holder = scene.world.Add(41);
  HierarchyComponent::Create(holder);
  HierarchyComponent* links = HierarchyComponent::Create(crate);
  ASSERT_NE(links, nullptr);
  // Hangs the crate on segment 1 of the holder, the same segment the first state names, so the
  // reset in Use has nothing to change.
  links->AttachTo(&holder, kSegmentBone, 1, kSegmentBone, -1);
  ASSERT_EQ(links->parent, &holder);

  ::test::ReactionTableBuilder builder;
  builder.AddState(::test::StateRow{.parentSegment = 1});
  builder.AddState(::test::StateRow{.parentSegment = 2});
  builder.AddState(::test::StateRow{.parentSegment = -1});
  Use(builder);
  Enter(1);
  EXPECT_EQ(links->parent, &holder);
  // The parent stays the same and just the segment moves from 1 to 2.
  EXPECT_EQ(links->parentSegment, 2);
  Enter(2);
  EXPECT_EQ(links->parent, nullptr);
}

// Sphere records of subgroups 1, 2 and 3 (group 0, surface 9 for the last), at addresses
// the references' 32-bit words can hold.
alignas(16) uint8_t g_spheres[3][kSphereRecordSize];
// Byte offsets of the fields inside a sphere record, used to fill in the raw bytes below.
constexpr uint32_t kSphereSurface = 2, kSphereGroup = 3, kSphereSubGroup = 4;

TEST_F(ModifiableStateCoreTest, StatesSwitchTheirSubgroupsOffAndTheNextStateBringsThemBack) {
  InitCollideComponentArray();
  CollideComponent* collide = CreateCollideComponent(crate.handle.slotIndex, crate.handle.uniqueId, nullptr);
  ASSERT_NE(collide, nullptr);
  CollisionPrimRef entries[3] = {};
  for (uint8_t i = 0; i < 3; ++i) {
    std::fill(std::begin(g_spheres[i]), std::end(g_spheres[i]), uint8_t{0});
    g_spheres[i][kSphereSubGroup] = static_cast<uint8_t>(i + 1);
    g_spheres[i][kSphereGroup] = 0;
    // Surface 9 on the third sphere alone, so the flag 0x10 state at the end has one sphere to
    // switch off and two to leave alone.
    g_spheres[i][kSphereSurface] = i == 2 ? 9 : 1;
    entries[i].kindAndOwned = kPrimSphere;
    // The reference keeps 32 bits of the address, so a record on a high stack or heap address
    // would be cut off and read from the wrong place.
    entries[i].data = Ptr32<uint8_t>::FromWord(static_cast<uint32_t>(reinterpret_cast<uintptr_t>(g_spheres[i])));
    entries[i].SetEnabled(true);
  }
  CollisionSet set = {entries, 3, nullptr, 0};
  // Frees the tables the component already has before its pointer is overwritten with the test's
  // own set.
  collide->FreePrimTables();
  collide->primTables = &set;
  collide->setCount = 1;
  // Captures the entries by reference, so each call reads their present state.
  auto enabled = [&entries] {
    return std::vector<bool>{entries[0].IsEnabled(), entries[1].IsEnabled(), entries[2].IsEnabled()};
  };

  ::test::ReactionTableBuilder builder;
  builder.AddState(::test::StateRow{});
  builder.AddState(::test::StateRow{.disabledSubgroups = {1, 3}});
  builder.AddState(::test::StateRow{.disabledSubgroups = {2}});
  builder.AddState(::test::StateRow{});
  builder.AddState(::test::StateRow{.flags = 0x10});
  Use(builder);
  // Enter(1) switches off subgroups 1 and 3. Enter(2) first switches these back on and then takes
  // off 2, which leaves {on, off, on}. Enter(3) has nothing to switch off, so subgroup 2 comes
  // back and all three are on.
  Enter(1);
  EXPECT_EQ(enabled(), (std::vector<bool>{false, true, false}));
  Enter(2);
  EXPECT_EQ(enabled(), (std::vector<bool>{true, false, true})) << "the previous state's go back on first";
  Enter(3);
  EXPECT_EQ(enabled(), (std::vector<bool>{true, true, true}));
  Enter(4);
  EXPECT_EQ(enabled(), (std::vector<bool>{true, true, false})) << "collision off: group 0, surfaces 9 and 8";

  // The set and its entries are local variables, so they are taken off the component before its
  // removal could free them.
  collide->primTables = nullptr;  // the table is the test's
  collide->setCount = 0;
  RemoveCollideComponent(crate.handle.slotIndex, crate.handle.uniqueId);
}

TEST_F(ModifiableStateCoreTest, TheQueriesAnswerFromTheState) {
  ::test::ReactionTableBuilder builder;
  const int interact = builder.AddReaction({.mask = 0x1, .nextState = 3});
  // The builder returns the reaction's index in the table, which is also the id the last-condition
  // query reports further down.
  const int damage = builder.AddReaction({.mask = kWatchedDamageMask, .nextState = 3});
  builder.AddState(::test::StateRow{.reactions = {interact}});
  builder.AddState(::test::StateRow{});
  builder.AddState(::test::StateRow{});
  builder.AddState(::test::StateRow{.reactions = {damage}, .flags = 0x40});
  ReactionState& state = Use(builder);
  // Set by hand so that the second word of the snapshot can be told from the first, the state id.
  state.stateSet = 5;

  EXPECT_EQ(ModifiableStateQuery(crate, kQueryHasModifiableState), 1u);
  EXPECT_EQ(ModifiableStateQuery(crate, kQueryInteractionMask), kInteractableAnswer);
  EXPECT_EQ(ModifiableStateQuery(crate, kQueryWatchesDamage), 0u);
  EXPECT_EQ(ModifiableStateQuery(crate, kQueryStateFlagged), 0u);
  // Queries answer with a uintptr_t. For the snapshot and the focus position this is an address to
  // read from, for the others it is the value itself.
  const auto* first = reinterpret_cast<const uint32_t*>(ModifiableStateQuery(crate, kQueryModifiableSnapshot));
  EXPECT_EQ(first[0], 0u);
  EXPECT_EQ(first[1], 5u);
  // No reaction has fired yet, and the query says so with -1, hence the cast to a signed type
  // before comparing.
  EXPECT_EQ(static_cast<int32_t>(ModifiableStateQuery(crate, kQueryLastConditionId)), -1);

  Enter(3);
  // Enter changes the state without a reaction, so the last reaction is filled in here as if the
  // damage one had led to it.
  state.lastReaction = table.Reaction(static_cast<size_t>(damage));
  const auto* fourth = reinterpret_cast<const uint32_t*>(ModifiableStateQuery(crate, kQueryModifiableSnapshot));
  EXPECT_EQ(fourth[0], 3u);
  EXPECT_EQ(ModifiableStateQuery(crate, kQueryModifiableStateId), 3u);
  EXPECT_EQ(ModifiableStateQuery(crate, kQueryInteractionMask), 0u);
  EXPECT_EQ(ModifiableStateQuery(crate, kQueryWatchesDamage), 1u);
  EXPECT_EQ(ModifiableStateQuery(crate, kQueryStateFlagged), 1u);
  EXPECT_EQ(ModifiableStateQuery(crate, kQueryLastConditionId), static_cast<uintptr_t>(damage));

  state.armedMask = 0;  // a reaction fired: its next state is pending
  // The state is still number 3 and still lists the damage reaction, so the answer follows the
  // armed mask and not the state's list alone.
  EXPECT_EQ(ModifiableStateQuery(crate, kQueryWatchesDamage), 0u);

  crate.position = Vector3{1.0f, 2.0f, 3.0f, 0.0f};
  const auto* position = reinterpret_cast<const float*>(ModifiableStateQuery(crate, kQueryFocusPosition));
  EXPECT_EQ(position[0], 1.0f);
  EXPECT_EQ(position[2], 3.0f);
}

// Use is not called here, so the crate has no modifiable component and the queries must cope
// without one.
TEST_F(ModifiableStateCoreTest, AnObjectWithoutStateAnswersNothing) {
  for (uint32_t query : {kQueryInteractionMask, kQueryHasModifiableState, kQueryModifiableStateId, kQueryWatchesDamage})
    EXPECT_EQ(ModifiableStateQuery(crate, query), 0u) << query;
}

TEST_F(ModifiableStateCoreTest, ARestoredSpawnerIntroIdLinksTheIntroToTheLiveSpawnersOne) {
  IntroComponent* intro = CreateIntroComponent(crate);
  ASSERT_NE(intro, nullptr);
  Instance& spawner = scene.world.Add(7700);
  const uint32_t params = 5;
  CreateIntroComponent(spawner)->birthParams = &params;
  ReactionCore& core = ReactionCoreSlot().Get();
  // The id that means no spawner leaves the crate's birth parameters null.
  core.LinkIntroToSpawner(crate, ReactionState::kNoIntro);
  EXPECT_EQ(intro->birthParams, nullptr) << "no spawner";
  core.LinkIntroToSpawner(crate, 7700);
  // Pointer equality: the crate's intro shares the spawner's parameters instead of getting a copy.
  // The spawner is found by its unique id, 7700, so it must be alive when the link is made.
  EXPECT_EQ(intro->birthParams, &params);
  EXPECT_EQ(core.IntroId(spawner), 7700) << "what the spawned message records";
}

}  // namespace modifiable_state_core_test
}  // namespace zyn
