// The middleware context: defaults without one, parameters and world axes by up-axis code,
// module registration, the world's start and the order of a simulation step, the origin
// shift and the refusal of a block too small for the heap.
#include "bfx/runtime/system/SystemContext.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "tests/support/MiddlewareSystemFixture.h"
#include "bfx/runtime/memory/MemoryCategory.h"
#include "bfx/runtime/memory/MemoryManager.h"
#include "bfx/runtime/system/ModuleRegistry.h"
#include "bfx/runtime/system/Simulation.h"
#include "bfx/runtime/system/Space.h"
#include "bfx/runtime/system/World.h"

namespace {

using bfx::Vec3;

// Checks the middleware's global system through its free functions; all tests but the first and
// the last work on the system the shared fixture sets up. Simulation order is made visible by
// modules that place one component in each space: both kinds write text into one static log, which
// a test compares with the exact sequence. Modules have to be registered before the start, because
// the default space gets its components when it is made. The first case destroys any existing
// system before it reads the defaults, so it does not depend on what ran earlier.
TEST(SystemContextTest, WithoutAContextTheQueriesAnswerTheirDefaults) {
  bfx::DestroySystem();
  EXPECT_EQ(bfx::GetWorldScale(), -1.0f);
  EXPECT_EQ(bfx::GetUpAxis(), 2);
}

class SystemContextFixture : public test::MiddlewareSystemFixture {};

// Makes a context per code and reads both axes back. Codes 0 to 2 name x, y and z as up, 3 to 5
// their negatives. Code 9 is outside that range and gets the axes of 2, yet GetUpAxis still
// answers 9, so the code is kept as given.
TEST_F(SystemContextFixture, CreationAppliesTheParametersAndTheAxesOfTheUpCode) {
  struct Case {
    int32_t code;
    Vec3 up;
    Vec3 reference;
  };
  const Case cases[] = {
      {0, {1, 0, 0}, {0, 1, 0}},  {1, {0, 1, 0}, {0, 0, 1}},  {2, {0, 0, 1}, {1, 0, 0}},
      {3, {-1, 0, 0}, {0, 0, 1}}, {4, {0, -1, 0}, {1, 0, 0}}, {5, {0, 0, -1}, {0, 1, 0}},
      {9, {0, 0, 1}, {1, 0, 0}},
  };
  for (const Case& c : cases) {
    bfx::SystemParams params;
    params.worldScale = 200.0f;
    params.upAxis = c.code;
    Create(params);
    Vec3 up, reference;
    bfx::GetUpVector(&up);
    bfx::GetReferenceAxis(&reference);
    EXPECT_EQ(up, c.up) << c.code;
    EXPECT_EQ(reference, c.reference) << c.code;
    EXPECT_EQ(bfx::GetWorldScale(), 200.0f);
    EXPECT_EQ(bfx::GetUpAxis(), c.code);
  }
}

TEST_F(SystemContextFixture, AxisComponentsFollowTheCode) {
  const Vec3 v{1.0f, 2.0f, 3.0f};
  // Codes 3 to 5 pick the same component as 0 to 2, without a change of sign, and 6, past the
  // known codes, answers z.
  const float expected[] = {1, 2, 3, 1, 2, 3, 3};
  for (int32_t code = 0; code < 7; ++code) EXPECT_EQ(bfx::AxisComponent(v, code), expected[code]) << code;
  // The negative frames carry negative zeros off their diagonal.
  EXPECT_TRUE(std::signbit(bfx::AxisFrame(3).m[2][1]));
  EXPECT_TRUE(std::signbit(bfx::AxisFrame(5).m[2][0]));
}

TEST_F(SystemContextFixture, StatisticsAreKeptOnlyWhenAsked) {
  EXPECT_EQ(bfx::g_system->memoryManager->GetOptions(), 0);
  bfx::SystemParams params;
  params.collectMemoryStats = true;
  Create(params);
  EXPECT_EQ(bfx::g_system->memoryManager->GetOptions(), bfx::MemoryManager::kCategoryStatistics);
  // The context itself and its parts live in "bfxSystem".
  EXPECT_GT(bfx::g_system->memoryManager->GetStats(bfx::kCategorySystem).liveBlocks, 0u);
}

// The function-local static is shared by all modules and components and outlives each test, so a
// test must clear it before it compares.
std::vector<std::string>& Calls() {
  static std::vector<std::string> calls;
  return calls;
}

class LoggingComponent final : public bfx::SpaceComponent {
 public:
  LoggingComponent(bfx::Space& space, uint32_t slot) : space_(space), slot_(slot) {}
  void Update(float) override { Log("Update"); }
  void Simulate(float) override { Log("Simulate"); }
  bfx::Space* GetSpace() const override { return &space_; }

 private:
  // An entry reads space id, call, slot: "0 Update 1" is Update in space 0 by the component of
  // slot 1.
  void Log(const char* what) {
    Calls().push_back(std::to_string(space_.GetId()) + " " + what + " " + std::to_string(slot_));
  }
  bfx::Space& space_;
  uint32_t slot_;
};

class LoggingModule final : public bfx::InstanceComponent {
 public:
  explicit LoggingModule(uint32_t slot) : slot_(slot) {}
  void Start() override { Calls().push_back("start " + std::to_string(slot_)); }
  void CreateSpaceComponent(bfx::Space& space) override {
    space.SetComponent(slot_, new (bfx::kCategorySystem) LoggingComponent(space, slot_));
  }

 private:
  uint32_t slot_;
};

TEST_F(SystemContextFixture, AStepUpdatesThenSimulatesEachSpaceInTurn) {
  Calls().clear();
  bfx::ModuleRegistry& modules = *bfx::g_system->modules;
  modules.Register(bfx::kMovementSlot, new (bfx::kCategorySystem) LoggingModule(bfx::kMovementSlot));
  modules.Register(bfx::kPlannerSlot, new (bfx::kCategorySystem) LoggingModule(bfx::kPlannerSlot));
  bfx::Start();
  bfx::World& world = *bfx::g_system->world;
  // Start has already made the default space; this adds a second one with components from the same
  // modules.
  world.CreateSpace(modules);
  ASSERT_EQ(world.spaces.Count(), 2);
  EXPECT_EQ(world.defaultSpace->GetId(), 0);
  EXPECT_EQ(world.spaces[1]->GetId(), 1);
  // Two spaces exist, but each module started once: starting is per module, not per space.
  EXPECT_EQ(Calls(), (std::vector<std::string>{"start 1", "start 4"}));
  EXPECT_FALSE(modules.Activate());

  Calls().clear();
  bfx::SimulateStep(0.25f);
  bfx::SimulateStep(0.5f);
  // Space 0 finishes both phases before space 1 begins, and within a phase slot 1 goes before slot
  // 4.
  const std::vector<std::string> oneStep = {"0 Update 1",   "0 Update 4",   "0 Simulate 1", "0 Simulate 4",
                                            "1 Update 1",   "1 Update 4",   "1 Simulate 1", "1 Simulate 4"};
  std::vector<std::string> twoSteps = oneStep;
  twoSteps.insert(twoSteps.end(), oneStep.begin(), oneStep.end());
  EXPECT_EQ(Calls(), twoSteps);
  EXPECT_EQ(bfx::GetSimulatedTime(), 0.75f);
}

TEST_F(SystemContextFixture, ASecondRegistrationOfASlotOrOneOutOfRangeIsIgnored) {
  bfx::ModuleRegistry& modules = *bfx::g_system->modules;
  LoggingModule* first = new (bfx::kCategorySystem) LoggingModule(bfx::kMovementSlot);
  // These two live on the stack, which works only because the registry refuses them and so does
  // not keep their addresses; the accepted module is allocated instead.
  LoggingModule second(bfx::kMovementSlot);
  LoggingModule outside(8);
  modules.Register(bfx::kMovementSlot, first);
  modules.Register(bfx::kMovementSlot, &second);
  modules.Register(8, &outside);
  EXPECT_EQ(modules.GetInstance(bfx::kMovementSlot), first);
  EXPECT_EQ(modules.GetInstance(8), nullptr);
}

TEST_F(SystemContextFixture, AModuleRegisteredAfterStartHasNoComponentInTheDefaultSpace) {
  // The default space is filled when Start makes it, and a later registration does not go back to
  // it.
  bfx::Start();
  bfx::g_system->modules->Register(bfx::kNavigatorSlot, new (bfx::kCategorySystem) LoggingModule(bfx::kNavigatorSlot));
  EXPECT_EQ(bfx::GetDefaultSpace()->GetComponent(bfx::kNavigatorSlot), nullptr);
}

TEST_F(SystemContextFixture, AnOriginShiftMovesBothTransformsAndAShiftBackRestoresThem) {
  bfx::Start();
  const bfx::Space& space = *bfx::GetDefaultSpace();
  bfx::ShiftOrigin({10.0f, 0.0f, 0.0f});
  EXPECT_EQ(bfx::TranslationOf(space.GetSpaceToWorld()), (Vec3{10.0f, 0.0f, 0.0f}));
  EXPECT_EQ(bfx::TranslationOf(space.GetWorldToSpace()), (Vec3{-10.0f, 0.0f, 0.0f}));
  EXPECT_EQ(space.GetPosition(), (Vec3{10.0f, 0.0f, 0.0f}));
  bfx::ShiftOrigin({-10.0f, 0.0f, 0.0f});
  const bfx::Matrix4 identity = bfx::IdentityMatrix();
  for (int r = 0; r < 4; ++r) {
    for (int c = 0; c < 4; ++c) {
      EXPECT_EQ(space.GetSpaceToWorld().m[r][c], identity.m[r][c]) << r << c;
      EXPECT_EQ(space.GetWorldToSpace().m[r][c] + 0.0f, identity.m[r][c]) << r << c;
    }
  }
  EXPECT_EQ(space.GetInverseOrientation().w, 1.0f);
}

TEST_F(SystemContextFixture, ASpaceTakesWorldOrientationsNormalisedIntoItsAxes) {
  bfx::Start();
  const bfx::Space& space = *bfx::GetDefaultSpace();
  bfx::ShiftOrigin({10.0f, 0.0f, 0.0f});  // moves the space, leaves its axes
  // The input is the identity at length 3. The result has length 1 and reads as a half turn about
  // z, (0, 0, 1, 0), which is how the space's axes see an unturned world.
  const bfx::Quaternion turned = space.ToSpaceOrientation({0.0f, 0.0f, 0.0f, 3.0f});
  EXPECT_EQ(turned.w, 0.0f);
  EXPECT_EQ(turned.z, 1.0f);
  const bfx::Quaternion none = space.ToSpaceOrientation({0.0f, 0.0f, 0.0f, 0.0f});
  EXPECT_EQ(none.w, 1.0f) << "a zero quaternion normalises to the identity";
}

TEST(SystemContextDeathTest, ABlockTooSmallForTheHeapIsReported) {
  // The statement runs in a child process, so its end leaves this one alone. The block is 64 words
  // of 8 bytes, 512 in all, and the message has to name that size.
  EXPECT_DEATH(
      {
        static uint64_t block[64];
        bfx::CreateSystem(block, 512, bfx::SystemParams{}, nullptr);
      },
      "cannot make its heap over 512 bytes");
}

}  // namespace
