/*
 * Runs small bytecode programs through the interpreter and through the layer functions that start,
 * tick and stop them, then checks the cells left on the stack, the breach reported and what the
 * layer plays. Most tests share a fixture whose interpreter and layer persist across several runs,
 * which also shows that a failed run doesn't spoil the next. Natives are reached by table and
 * function number; the player table is filled with counters for the length of a test. Programs can
 * also fill and apply targets, which are global or held by the game, so tests have to leave them
 * clean. The last test covers the load check alone, on sets without rows.
 */
#include <gtest/gtest.h>

#include <bit>
#include <cfloat>

#include "engine/anim/layered/program/AnimLayerProgram.h"
#include "engine/anim/layered/program/AnimProgramNatives.h"
#include "engine/anim/layered/program/AnimProgramVM.h"
#include "engine/anim/layered/AnimRequestPlay.h"
#include "engine/anim/layered/AnimSequenceQueue.h"
#include "engine/anim/layered/AnimTarget.h"
#include "engine/core/random/Random.h"
#include "tests/engine/anim/layered/program/AnimProgramBuilder.h"
#include "tests/engine/anim/layered/LayeredTestSupport.h"

namespace {

using namespace zyn;
using test::AnimBytecode;

constexpr uint32_t kProgramBones = 3;

// Rows 0 and 2 name the same clip and row 1 another, so tests use row 1 when they need to tell a
// queued row from a default.
packer::AnimSetSource ProgramRows() {
  packer::AnimSetSource source;
  source.defaultAnimationId = 60;
  source.requests = {packer::AnimRequestSource::Row({61}, kAnimPlayOnce, 0, 0),
                     packer::AnimRequestSource::Row({62}, kAnimPlayOnce, 0, 0),
                     packer::AnimRequestSource::Row({61}, kAnimPlayOnce, 0, 0)};
  // Half of 4096, which shows up later as a channel rate of 0.5.
  source.requests[1].form.speed = 2048;
  source.animations = {{60, -1}, {61, -1}, {62, -1}};
  return source;
}

// Counts of the test's player natives (table 1): 0 counts a Stop, 1 counts a Tick.
struct PlayerCounts {
  // Natives are plain function pointers that get only the interpreter, so the counts have to be
  // static.
  static inline uint32_t stops = 0;
  static inline uint32_t ticks = 0;
  static void Stop(AnimProgramVM&) { ++stops; }
  static void Tick(AnimProgramVM&) { ++ticks; }
};
// The position in this array is the function number that a program pushes before its native call.
constexpr AnimNative kCountingNatives[] = {PlayerCounts::Stop, PlayerCounts::Tick};

struct ProgramFixture : ::testing::Test {
  // Members are built in the order they are declared, not in the order of this list. The rig takes
  // the address of hooks and the interpreter takes the rig's layer, so those declarations can't be
  // swapped freely.
  ProgramFixture()
      : idle(test::RampClip(60, kProgramBones, 2, 0.0f)),
        walk(test::RampClip(61, kProgramBones, 4, 1.0f)),
        wave(test::RampClip(62, kProgramBones, 2, 1.0f)),
        rows(ProgramRows()),
        rig(kProgramBones, 1, &hooks),
        vm(&rig.Layer()) {
    hooks.set = rows.Set();
    hooks.defaultId = 60;
    InitAnimationPools();
    SetPlayerAnimNatives(kCountingNatives, 2);
    // The counts are static and would otherwise carry over from the previous test.
    PlayerCounts::stops = PlayerCounts::ticks = 0;
  }
  ~ProgramFixture() override {
    // Comes first because a Stop entry may call a player native, and because the program's memory
    // in programSets is still alive at this point.
    StopProgram(Layer());
    SetPlayerAnimNatives(nullptr, 0);
    ClearStaticAnimTargets();
  }
  AnimLayer& Layer() { return rig.Layer(); }
  // A set with `programs` that lives as long as the fixture (the layer keeps it until stopped).
  test::ProgramSet& Programs(const std::vector<AnimBytecode>& programs) {
    // Held by pointer, so a reference returned earlier stays valid when the vector grows.
    programSets.push_back(std::make_unique<test::ProgramSet>(*rows.Set(), programs));
    return *programSets.back();
  }
  // Runs a Start entry holding `body` then a return; the cells it left, bottom first.
  std::vector<uint32_t> Run(const std::function<void(AnimBytecode&)>& body, AnimProgramBreach* breach = nullptr) {
    AnimBytecode code;
    // All three entries point at word 3, the first one after the entry words, where the body
    // begins.
    code.Entry(kAnimProgramStart).Entry(kAnimProgramTick).Entry(kAnimProgramStop);
    body(code);
    code.Op(kOpReturn);
    test::ProgramSet set(*rows.Set(), {code});
    // The set copies the row pointers of another block, so the check stops at the lists and can't
    // approve the set. The program is run in spite of that.
    EXPECT_EQ(CheckAnimSet(set.Set(), set.Extent()), AnimSetCheck::kListOutside) << "rows lie elsewhere";
    const bool good = vm.Call(set.Program(0), kAnimProgramStart);
    if (breach != nullptr) *breach = vm.Breach();
    EXPECT_EQ(good, vm.Breach() == AnimProgramBreach::kNone);
    std::vector<uint32_t> cells(vm.Depth());
    // The top cell comes off first and goes to the end of the vector, which gives bottom-first
    // order. It also leaves the stack empty for the next Run on the same interpreter.
    for (size_t i = cells.size(); i > 0; --i) cells[i - 1] = vm.Pop();
    return cells;
  }

  test::LoadedClip idle, walk, wave;
  test::PlacedSet rows;
  test::FakeAnimHooks hooks;
  test::LayeredRig rig;
  AnimProgramVM vm;
  std::vector<std::unique_ptr<test::ProgramSet>> programSets;
};

// Cells are compared as raw words, so an expected float has to be given by its bits.
uint32_t F(float f) { return std::bit_cast<uint32_t>(f); }

TEST_F(ProgramFixture, TheOpcodeTableComputesAsWritten) {
  struct Case {
    const char* name;
    float a, b;
    uint8_t opcode;
    uint32_t expected;
  };
  // The first operand is pushed first: 2 then 3 with subtract gives -1. Division by zero doesn't
  // give infinity or NaN but the largest float with the sign of the dividend, and 0 / 0 gives 0.
  const Case cases[] = {
      {"add", 2.0f, 3.0f, kOpAdd, F(5.0f)},
      {"subtract", 2.0f, 3.0f, kOpSubtract, F(-1.0f)},
      {"multiply", 2.0f, 3.0f, kOpMultiply, F(6.0f)},
      {"divide", 6.0f, 3.0f, kOpDivide, F(2.0f)},
      {"5 / 0", 5.0f, 0.0f, kOpDivide, F(FLT_MAX)},
      {"-5 / 0", -5.0f, 0.0f, kOpDivide, F(-FLT_MAX)},
      {"0 / 0", 0.0f, 0.0f, kOpDivide, F(0.0f)},
      {"less", 1.0f, 2.0f, kOpLess, 1},
      {"less, equal", 2.0f, 2.0f, kOpLess, 0},
      {"less or equal", 2.0f, 2.0f, kOpLessEqual, 1},
      {"equal", 2.0f, 3.0f, kOpEqual, 0},
  };
  for (const Case& c : cases) {
    const std::vector<uint32_t> cells = Run([&](AnimBytecode& code) { code.PushFloat(c.a).PushFloat(c.b).Op(c.opcode); });
    ASSERT_EQ(cells.size(), 1u) << c.name;
    EXPECT_EQ(cells[0], c.expected) << c.name;
  }
  EXPECT_EQ(Run([](AnimBytecode& code) { code.PushFloat(1.5f).Op(kOpNegate); }), std::vector<uint32_t>{F(-1.5f)});
  // Conversion truncates toward zero: -2.7 becomes -2, stored as 0xFFFFFFFE. Rounding down would
  // give -3.
  EXPECT_EQ(Run([](AnimBytecode& code) { code.PushFloat(-2.7f).Op(kOpFloatToInt); }), std::vector<uint32_t>{0xFFFFFFFEu});
  EXPECT_EQ(Run([](AnimBytecode& code) { code.PushInt(7).Op(kOpIntToFloat); }), std::vector<uint32_t>{F(7.0f)});
  // Both results stay on the stack: 1 and 0 leave 0 at the bottom, then 1 or 0 leaves 1 above it.
  EXPECT_EQ(Run([](AnimBytecode& code) { code.PushInt(1).PushInt(0).Op(kOpAnd).PushInt(1).PushInt(0).Op(kOpOr); }),
            (std::vector<uint32_t>{0, 1}));
  // 0x100 isn't zero as a word, but its low byte is, so it counts as false and its negation is 1.
  EXPECT_EQ(Run([](AnimBytecode& code) { code.PushInt(0x100).Op(kOpNot); }), std::vector<uint32_t>{1})
      << "a bool is its low byte";
  EXPECT_EQ(Run([](AnimBytecode& code) { code.Word(0x7C000000u).Op(50).PushInt(4); }), std::vector<uint32_t>{4})
      << "words of 124 and above and unknown opcodes are skipped";
}

TEST_F(ProgramFixture, AnEmptyPopKeepsTheDepthAtZeroAndBranchesFollowTheirCondition) {
  // If the two pops took the depth below zero, the push that follows would land in the wrong cell.
  EXPECT_EQ(Run([](AnimBytecode& code) { code.Op(kOpPop).Op(kOpPop).PushInt(3); }), std::vector<uint32_t>{3});
  // if (cond) push 1 else push 2
  for (const int32_t cond : {1, 0}) {
    const std::vector<uint32_t> cells = Run([cond](AnimBytecode& code) {
      code.PushInt(cond);
      // The jump is written first without an offset, since the position of the else part isn't
      // known yet. Its index is kept so the word can be filled in later.
      const uint32_t branch = code.Here();
      code.Op(kOpJumpIfFalse).PushInt(1);
      const uint32_t jump = code.Here();
      code.Op(kOpJump);
      const uint32_t elseAt = code.Here();
      code.PushInt(2);
      const uint32_t end = code.Here();
      // Offsets count from the word after the jump. Here the branch is word 5 and the else part
      // starts at word 9, so the offset is 3; the jump at word 8 reaches the end at word 11 with
      // an offset of 2.
      code.words[branch] = (kOpJumpIfFalse << 24) | ((elseAt - branch - 1) & 0xFFFFFF);
      code.words[jump] = (kOpJump << 24) | ((end - jump - 1) & 0xFFFFFF);
    });
    EXPECT_EQ(cells, std::vector<uint32_t>{cond != 0 ? 1u : 2u}) << "condition " << cond;
  }
}

TEST_F(ProgramFixture, ProgramsThatBreakTheRulesEndTheirRunAndTheInterpreterGoesOn) {
  struct Case {
    const char* name;
    std::function<void(AnimBytecode&)> body;
    AnimProgramBreach breach;
  };
  // Run appends a return to each body. In the case with a push as its last word, that return at
  // word 6 is taken as the push's operand, and the run then leaves the code at word 7.
  const Case cases[] = {
      {"129 pushes",
       [](AnimBytecode& code) {
         // Each pass adds one cell and jumps back over the push, its operand and the jump itself,
         // an offset of -3. The stack limit is reached before the instruction budget.
         const uint32_t top = code.Here();
         code.PushInt(1).JumpTo(kOpJump, top);
       },
       AnimProgramBreach::kStackOverflow},
      {"an endless loop", [](AnimBytecode& code) { code.JumpTo(kOpJump, code.Here()); }, AnimProgramBreach::kBudget},
      {"a jump past the end", [](AnimBytecode& code) { code.Op(kOpJump, 100); }, AnimProgramBreach::kOutsideCode},
      {"a jump into the entry words", [](AnimBytecode& code) { code.JumpTo(kOpJump, 1); }, AnimProgramBreach::kOutsideCode},
      {"a push word at the end", [](AnimBytecode& code) { code.JumpTo(kOpJump, code.Here() + 2).Op(kOpReturn).Op(kOpPushWord); },
       AnimProgramBreach::kOutsideCode},
      {"table 7", [](AnimBytecode& code) { code.Native(7, 0); }, AnimProgramBreach::kBadNative},
      {"engine native 7", [](AnimBytecode& code) { code.Native(kEngineNatives, 7); }, AnimProgramBreach::kBadNative},
      {"game native 15", [](AnimBytecode& code) { code.Native(kGameNatives, 15); }, AnimProgramBreach::kBadNative},
      {"target 4", [](AnimBytecode& code) { code.PushInt(4).Native(kEngineNatives, 2); }, AnimProgramBreach::kBadTarget},
  };
  for (const Case& c : cases) {
    AnimProgramBreach breach = AnimProgramBreach::kNone;
    Run(c.body, &breach);
    EXPECT_EQ(breach, c.breach) << c.name;
    EXPECT_EQ(vm.Depth(), 0u) << c.name;
    // The same interpreter has to run a good program right after the breach, with no old cells and
    // no old breach left.
    EXPECT_EQ(Run([](AnimBytecode& code) { code.PushInt(9); }), std::vector<uint32_t>{9}) << "after " << c.name;
  }
  AnimBytecode code = AnimBytecode::Empty();
  // Words 0 to 2 hold the entries themselves, so code can start at word 3 at the earliest.
  code.words[kAnimProgramTick] = 1;
  test::ProgramSet set(*rows.Set(), {code});
  EXPECT_FALSE(vm.Call(set.Program(0), kAnimProgramTick));
  EXPECT_EQ(vm.Breach(), AnimProgramBreach::kBadEntry);
  // Start, Tick and Stop are 0 to 2, so 3 names no entry and the call is refused.
  EXPECT_FALSE(vm.Call(set.Program(0), 3));
}

TEST_F(ProgramFixture, GameNativesPushTargetsAndNeutralAnswers) {
  const std::vector<uint32_t> cells = Run([](AnimBytecode& code) {
    // None of these calls is given arguments and each leaves exactly one cell: fifteen from the
    // game table and one from the engine table make the sixteen expected.
    for (uint32_t f = 0; f < 15; ++f) code.Native(kGameNatives, f);
    code.Native(kEngineNatives, 4);
  });
  const std::vector<uint32_t> expected = {1, 2, 3, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
  EXPECT_EQ(cells, expected);
}

TEST_F(ProgramFixture, StartTickAndStopRunTheirEntriesAndABreachStopsTheProgram) {
  AnimBytecode queues;
  queues.Entry(kAnimProgramStart);
  // Arguments are pushed in order and the native call comes last. The first one is the row, so row
  // 1 gets queued.
  queues.PushInt(1).PushInt(0).PushFloat(2.0f).PushFloat(3.0f).Native(kEngineNatives, 0);
  queues.Op(kOpReturn);
  queues.Entry(kAnimProgramTick).Native(kPlayerNatives, 1).Op(kOpReturn);
  queues.Entry(kAnimProgramStop).Native(kPlayerNatives, 0).Op(kOpReturn);
  AnimBytecode breaks = AnimBytecode::Empty();
  // Tick jumps to itself, so only the instruction budget can end it.
  breaks.Entry(kAnimProgramTick).JumpTo(kOpJump, breaks.Here());
  test::ProgramSet& set = Programs({queues, breaks});
  ASSERT_EQ(set.Set()->programCount, 2u);

  const uint32_t before = Layer().playSerial;
  const uint32_t serial = StartProgram(Layer(), 0, 0, set.Set());
  EXPECT_GT(serial, before);
  EXPECT_EQ(Layer().programId, 0);
  EXPECT_EQ(Layer().currentRow, 1) << "the queued row plays";
  EXPECT_FLOAT_EQ(Layer().channels[0].rate, 0.5f) << "at the row's speed";
  TickProgram(Layer());
  TickProgram(Layer());
  EXPECT_EQ(PlayerCounts::ticks, 2u);
  StopProgram(Layer());
  EXPECT_EQ(PlayerCounts::stops, 1u);
  EXPECT_EQ(Layer().programId, -1);
  // Stopping twice must not run the Stop entry again, as the fixture's destructor also stops the
  // layer after tests that already did.
  StopProgram(Layer());
  EXPECT_EQ(PlayerCounts::stops, 1u) << "no program, no Stop";

  StartProgram(Layer(), 1, 0, set.Set());
  EXPECT_EQ(Layer().programId, 1);
  // A breach in a tick has no caller to report to, so the layer drops the program itself and the
  // id goes back to -1.
  TickProgram(Layer());
  EXPECT_EQ(Layer().programId, -1) << "the endless Tick stopped it";
  // The set has programs 0 and 1; an index past them leaves the layer without a program.
  StartProgram(Layer(), 9, 0, set.Set());
  EXPECT_EQ(Layer().programId, -1) << "no such program";
}

// An owner that steps its layers itself updates their channels without the program's tick and
// then steps them: one tick a frame either way.
TEST_F(ProgramFixture, TheLayersPerFrameStepTicksTheProgramOnceAFrameWhoeverRunsIt) {
  AnimBytecode counts;
  counts.Entry(kAnimProgramStart).Op(kOpReturn);
  counts.Entry(kAnimProgramTick).Native(kPlayerNatives, 1).Op(kOpReturn);
  counts.Entry(kAnimProgramStop).Op(kOpReturn);
  test::ProgramSet& set = Programs({counts});
  // A row has to be playing for channel 0 to have a time that can move.
  PlayRequest(Layer(), RequestAt(rows.Set(), 0), nullptr, false);
  StartProgram(Layer(), 0, 0, set.Set());
  const float start = Layer().channels[0].time;

  // One unit of update time moves the channel by 100. This call advances the channels alone, which
  // lets an owner run the layer step separately.
  rig.component.UpdateChannels(1.0f);
  EXPECT_EQ(PlayerCounts::ticks, 0u) << "the channels alone";
  EXPECT_FLOAT_EQ(Layer().channels[0].time, start + 100.0f);
  rig.component.StepLayers();
  EXPECT_EQ(PlayerCounts::ticks, 1u);
  // Does both halves in one call, so an owner uses either this or the two calls above in a frame;
  // mixing them would tick the program twice.
  rig.component.Update(1.0f);
  EXPECT_EQ(PlayerCounts::ticks, 2u) << "the plain update ticks it too";
  EXPECT_FLOAT_EQ(Layer().channels[0].time, start + 200.0f);
}

TEST_F(ProgramFixture, ATargetBuiltByAProgramQueuesOneOfItsChoices) {
  // Three choices on the random target: rows 0, 1, 2 (each one entry).
  AnimBytecode build;
  // Engine native 4 pushes the random target's index, 0, and native 2 takes it from the stack to
  // select that target.
  build.Entry(kAnimProgramStart).Native(kEngineNatives, 4).Native(kEngineNatives, 2);
  for (int32_t row = 0; row < 3; ++row) {
    // Native 5 opens a choice and native 6 closes it. In between, the queue native adds its row to
    // that choice and not to the layer's own queue.
    build.Native(kEngineNatives, 5);
    build.PushInt(row).PushInt(0).PushFloat(-1.0f).PushFloat(-1.0f).Native(kEngineNatives, 0);
    build.Native(kEngineNatives, 6);
  }
  // Applies the selected target, which picks among the three choices collected so far.
  build.Native(kEngineNatives, 3).Op(kOpReturn);
  build.Entry(kAnimProgramTick).Entry(kAnimProgramStop).Op(kOpReturn);
  test::ProgramSet& set = Programs({build});

  const Random saved = GlobalRandom();
  Random copy = saved;
  // Drawn from a copy, so the global generator still stands where it was when the program starts.
  // The test holds only if applying the target takes one number and reduces it by the choice
  // count.
  const uint32_t expected = copy.Next() % 3;
  StartProgram(Layer(), 0, 0, set.Set());
  EXPECT_EQ(Layer().currentRow, static_cast<int16_t>(expected));
  EXPECT_EQ(StaticAnimTarget(kStaticRandomTarget)->ChoiceCount(), 0u) << "applied targets are cleared";
  // Puts the shared generator back, so this test doesn't shift the numbers that later tests draw.
  GlobalRandom() = saved;
}

TEST_F(ProgramFixture, AProgramFillsAndAppliesTheTargetTheGameHoldsForItsLayer) {
  // The game's target keeps its choices and records the layer it was applied to.
  struct HeldTarget final : AnimTarget {
    // Records the layer and leaves the choices in place, unlike the static targets, so the test
    // can look at what the program filled in.
    void Apply(AnimLayer& layer) override { appliedTo = &layer; }
    AnimLayer* appliedTo = nullptr;
  };
  AnimBytecode build;
  // This index stands for whichever target the layer's script parameters hold at the time, so the
  // program needs no knowledge of the object.
  build.Entry(kAnimProgramStart).PushInt(AnimScriptParameters::kHeldTarget).Native(kEngineNatives, 2);
  build.Native(kEngineNatives, 5);
  build.PushInt(1).PushInt(0).PushFloat(-1.0f).PushFloat(-1.0f).Native(kEngineNatives, 0);
  build.Native(kEngineNatives, 6).Native(kEngineNatives, 3).Op(kOpReturn);
  build.Entry(kAnimProgramTick).Entry(kAnimProgramStop).Op(kOpReturn);
  test::ProgramSet& set = Programs({build});

  HeldTarget held;
  // Holding a target also sets the target index that scripts see, and passing null below resets
  // it.
  Layer().scriptParameters.HoldTarget(&held);
  EXPECT_EQ(Layer().scriptParameters.target, AnimScriptParameters::kHeldTarget);
  StartProgram(Layer(), 0, 0, set.Set());
  EXPECT_EQ(held.appliedTo, &Layer());
  ASSERT_EQ(held.ChoiceCount(), 1u) << "the program filled one choice";
  EXPECT_EQ(held.Choice(0)->entries[0].row, 1);
  EXPECT_EQ(Layer().programId, 0);

  // Once the game takes its target back, the index names nothing.
  Layer().scriptParameters.HoldTarget(nullptr);
  EXPECT_EQ(Layer().scriptParameters.target, AnimScriptParameters::kNoTarget);
  // The program still pushes the held index, but nothing stands behind it now, so selecting the
  // target is a breach and the start leaves no program on the layer.
  StartProgram(Layer(), 0, 0, set.Set());
  EXPECT_EQ(Layer().programId, -1) << "a held index without a target breaks the program";
}

struct TargetFixture : ProgramFixture {
  // The caller owns the returned choice until it is added to a target; otherwise it has to be
  // freed by hand.
  AnimChoiceEntry* Choice(std::initializer_list<int16_t> rows) {
    AnimChoiceEntry* choice = CreateChoiceEntry();
    for (int16_t row : rows) AppendToChoice(choice, MakeSequenceEntry(row));
    return choice;
  }
};

TEST_F(TargetFixture, ChoicesHoldFourEntriesAndEachTargetAppliesItsWay) {
  AnimChoiceEntry* full = Choice({0, 1, 2, 0});
  EXPECT_EQ(full->used, 4u);
  // A fifth entry is refused and the choice is left as it was.
  EXPECT_FALSE(AppendToChoice(full, MakeSequenceEntry(1)));
  EXPECT_EQ(full->used, 4u);
  // This choice never went to a target, so no target will free it.
  FreeChoiceEntry(full);

  AnimTarget& turn = *StaticAnimTarget(kStaticTurnChoiceTarget);
  // The turn target applies its first choice: row 1 plays at once and row 2 stays queued. The
  // second choice is dropped when the target is cleared.
  turn.AddChoice(Choice({1, 2}));
  turn.AddChoice(Choice({0}));
  turn.Apply(Layer());
  EXPECT_EQ(Layer().currentRow, 1);
  EXPECT_EQ(QueuedEntries(Layer()), 1u) << "choice 0's second entry waits";
  EXPECT_EQ(turn.ChoiceCount(), 0u);
  StopQueue(Layer());

  const uint32_t serial = Layer().playSerial;
  AnimTarget& getup = *StaticAnimTarget(kStaticGetupChoiceTarget);
  getup.AddChoice(Choice({1}));
  // The getup target only discards its choices, so the play serial has to stay the same.
  getup.Apply(Layer());
  EXPECT_EQ(getup.ChoiceCount(), 0u);
  EXPECT_EQ(Layer().playSerial, serial) << "nothing played";

  const Random saved = GlobalRandom();
  // With no choices there is nothing to take a remainder by, so the target has to return before it
  // draws a number.
  StaticAnimTarget(kStaticRandomTarget)->Apply(Layer());
  EXPECT_EQ(GlobalRandom().high, saved.high) << "no choices: nothing drawn, nothing queued";
  EXPECT_EQ(Layer().playSerial, serial);
  EXPECT_EQ(StaticAnimTarget(99), nullptr);
}

}  // namespace

namespace {

TEST(AnimProgramSetCheck, ProgramsAreCheckedAtLoad) {
  using namespace zyn;
  struct Case {
    const char* name;
    std::function<void(AnimProgramRecord&, uint32_t*)> breakIt;
  };
  // An empty program has four words, so an entry equal to codeWords is the first one out of range.
  // 0x40000000 words of 4 bytes are 2^32 bytes, which would wrap to 0 in 32 bits and seem to fit.
  const Case cases[] = {
      {"an entry into the entry words", [](AnimProgramRecord&, uint32_t* code) { code[kAnimProgramTick] = 2; }},
      {"an entry past the code", [](AnimProgramRecord& r, uint32_t* code) { code[kAnimProgramStop] = r.codeWords; }},
      {"code shorter than its entries", [](AnimProgramRecord& r, uint32_t*) { r.codeWords = 2; }},
      {"code past the data", [](AnimProgramRecord& r, uint32_t*) { r.codeWords = 0x40000000; }},
      {"no code", [](AnimProgramRecord& r, uint32_t*) { r.code = nullptr; }},
  };
  // Without rows no list lies outside the block, so here the check can return kGood and reach the
  // programs.
  const AnimSetData empty{};
  {
    test::ProgramSet good(empty, {test::AnimBytecode::Empty()});
    EXPECT_EQ(CheckAnimSet(good.Set(), good.Extent()), AnimSetCheck::kGood);
  }
  for (const Case& c : cases) {
    test::ProgramSet set(empty, {test::AnimBytecode::Empty()});
    // Program gives read-only access; the cast lets a case damage the record in place after the
    // set was built.
    auto& record = const_cast<AnimProgramRecord&>(*set.Program(0));
    c.breakIt(record, const_cast<uint32_t*>(record.code.Get()));
    EXPECT_EQ(CheckAnimSet(set.Set(), set.Extent()), AnimSetCheck::kProgramBad) << c.name;
  }
  test::ProgramSet outside(empty, {test::AnimBytecode::Empty()});
  // The block holds a single entry, so a table of 1000 would run past its end. That is reported
  // for the list itself, before any program in it is looked at.
  outside.Set()->programCount = 1000;
  EXPECT_EQ(CheckAnimSet(outside.Set(), outside.Extent()), AnimSetCheck::kListOutside);
}

}  // namespace
