// The motion state a mover's motions move: its creation values, its ground probe made only
// when the tune asks, the speed limit, the reported position lifted by the probe, the
// surfer's hooks reaching whichever motion the mover runs at the time of the call, and a
// layer that names none, negative included, giving the probe nothing to cast on.
#include <gtest/gtest.h>

#include <vector>

#include "bfx/mover/motion/GroundProbe.h"
#include "bfx/mover/motion/MotionBase.h"
#include "bfx/mover/motion/MotionState.h"
#include "bfx/runtime/geometry/Scalars.h"
#include "bfx/runtime/system/Simulation.h"
#include "tests/bfx/mover/MoverMotionFixture.h"

namespace {

using bfx::Vec3;

// MotionState gets the address of the fixture's currentMotion_ pointer rather than a motion, so a
// test swaps the running motion by assigning that pointer between two moves. This motion stands in
// for a real one: it answers the surfer's question with a settable flag and keeps what each hook
// was told, in order. The tests place the surfer on a small hand-written map, move it across or
// against edges, and read the records. The ground probe is tested apart from this, through the
// position the state reports.
class RecordingMotion final : public bfx::MotionBase {
 public:
  const char* GetName() const override { return "recording"; }
  Vec3 GetPosition() const override { return {}; }
  bfx::Matrix4 GetTransform() const override { return bfx::IdentityMatrix(); }
  void SetTransform(const bfx::Matrix4&, const Vec3&, const bfx::AreaHandle&) override {}
  void Update(float) override {}
  bool AcceptsSurface(bfx::Area* area) override {
    // Refused areas are recorded too, so a repeated question shows up as a second entry.
    asked.push_back(area);
    return accept;
  }
  void OnSurfaceChanged(const Vec3&, bfx::Area* oldArea, const Vec3&, bfx::Area* newArea, const Vec3&) override {
    changes.push_back({oldArea, newArea});
  }
  void OnBlocked(const Vec3& normal) override { blocked.push_back(normal); }
  void OnCornerBlocked(const Vec3& first, const Vec3&) override { corners.push_back(first); }

  bool accept = true;
  std::vector<bfx::Area*> asked;
  std::vector<std::pair<bfx::Area*, bfx::Area*>> changes;
  std::vector<Vec3> blocked;
  std::vector<Vec3> corners;
};

// Two cells side by side, 100 wide, with a layer height of 50 for the probe.
constexpr const char kTwoCells[] = "tile layer 0 clearance 40 parameters 0 50\ngrid 0 0 0 2 1 100\n";
// A right triangle with its legs along x and y. The angles at (100, 0) and (0, 100) are 45
// degrees, which makes them the tight corners.
constexpr const char kTightCorner[] = "tile layer 0 parameters 0 50\narea 0,0,0 100,0,0 0,100,0\n";

class MotionStateTest : public test::MoverMotionFixture {
 protected:
  void SetUp() override {
    MoverMotionFixture::SetUp();
    // The defaults depend on the unit length, so this has to come after the base set-up.
    tune_ = bfx::MoverTune();  // at the fixture's unit length
  }
  bfx::AreaHandle Handle(bfx::Area* area) { return bfx::AreaHandle::To(area, &DefaultPlanner()); }

  bfx::MoverTune tune_;
  // Null means that no motion is running. A motion put here must outlive the moves made while it
  // is set.
  bfx::MotionBase* currentMotion_ = nullptr;
};

TEST_F(MotionStateTest, ANewStateStandsStillAtFullSpeedWithAProbeFromTheTune) {
  tune_.m_probeInterval = 0.5f;
  tune_.m_probeFilterA = 7;
  tune_.m_probeFilterB = 9;
  // 12 is the mover's id and 4 the probe's. The tune is kept by pointer, so tune_ has to outlive
  // the state.
  const bfx::MotionState state(bfx::GetDefaultSpace(), &tune_, 12, &currentMotion_, 4);
  EXPECT_EQ(state.space, bfx::GetDefaultSpace());
  EXPECT_EQ(state.tune, &tune_);
  EXPECT_EQ(state.moverId, 12u);
  EXPECT_EQ(state.flags, 0);
  EXPECT_EQ(state.repulsor, nullptr);
  EXPECT_EQ(state.speedScale, 1.0f);
  EXPECT_EQ(state.walkingSpeedFactor, 1.0f);
  // The lowest float lies before any simulation time, so a new state has no recent disturbance.
  EXPECT_EQ(state.disturbanceTime, -bfx::kMaxFloat);
  EXPECT_EQ(state.externalAcceleration, (Vec3{0, 0, 0}));
  EXPECT_EQ(state.facing.GetMode(), bfx::FacingController::kModeAutomatic);
  EXPECT_EQ(state.facing.GetBlendDuration(), 0.25f);
  ASSERT_NE(state.groundProbe, nullptr);
  EXPECT_EQ(state.groundProbe->GetId(), 4u);
  // The interval used is not quite the tune's: for probe id 4, 0.5 s becomes 0.54 s.
  EXPECT_FLOAT_EQ(state.groundProbe->NextInterval(), 0.5f * 1.08f);
  EXPECT_EQ(state.groundProbe->GetState(), bfx::GroundProbe::kWaiting);

  // Whether there is a probe is settled at construction, so a second state is needed to see this
  // setting take effect.
  tune_.m_groundProbe = 0;
  const bfx::MotionState bare(bfx::GetDefaultSpace(), &tune_, 13, &currentMotion_, 5);
  EXPECT_EQ(bare.groundProbe, nullptr);
}

TEST_F(MotionStateTest, TheSpeedLimitScalesTheTopSpeedAndTheProbeLiftsTheReportedPosition) {
  const Areas cells = Load(kTwoCells);
  collider_.height = 30.0f;
  bfx::MotionState state(bfx::GetDefaultSpace(), &tune_, 1, &currentMotion_, 0);
  state.speedScale = 0.5f;
  state.walkingSpeedFactor = 0.25f;
  // The two factors multiply: 0.5 x 0.25 leaves an eighth of the top speed.
  EXPECT_FLOAT_EQ(state.GetSpeedLimit(), tune_.m_maxSpeed * 0.125f);

  state.surfer.Place({50, 50, 0}, Handle(cells[0]));
  state.facing.SetArea(*cells[0]);
  // The surfer and the facing need their area before the probe starts. The lift to 30 is there
  // straight after the start, without a StepGroundProbe.
  state.StartGroundProbe();
  EXPECT_EQ(state.GetReportedPosition(), (Vec3{50, 50, 30}));

  tune_.m_groundProbe = 0;
  bfx::MotionState bare(bfx::GetDefaultSpace(), &tune_, 2, &currentMotion_, 0);
  bare.surfer.Place({50, 50, 0}, Handle(cells[0]));
  bare.StartGroundProbe();
  EXPECT_EQ(bare.GetReportedPosition(), (Vec3{50, 50, 0})) << "no probe: on the surface";
}

TEST_F(MotionStateTest, TheSurfersHooksReachTheMotionRunningAtTheTimeOfTheCall) {
  const Areas cells = Load(kTwoCells);
  bfx::MotionState state(bfx::GetDefaultSpace(), &tune_, 1, &currentMotion_, 0);
  state.surfer.Place({50, 50, 0}, Handle(cells[0]));
  // From x = 50 to 150, over the border between the cells at x = 100.
  state.surfer.Move({100, 0, 0}, 1.0f);
  EXPECT_EQ(state.surfer.GetArea().GetArea(), cells[1]) << "no motion: every area accepted";

  RecordingMotion first;
  RecordingMotion second;
  second.accept = false;
  currentMotion_ = &first;
  state.surfer.Move({-100, 0, 0}, 1.0f);
  ASSERT_EQ(first.changes.size(), 1u);
  EXPECT_EQ(first.changes[0], std::make_pair(cells[1], cells[0]));
  currentMotion_ = &second;
  // The same crossing as the first move, but now refused: the surfer stays in the first cell and
  // stops on the border.
  state.surfer.Move({100, 0, 0}, 1.0f);
  EXPECT_EQ(state.surfer.GetArea().GetArea(), cells[0]) << "the running motion refused the cell";
  EXPECT_TRUE(state.surfer.IsOnEdge());
  state.surfer.Move({100, 0, 0}, 1.0f);
  // A refusal is not remembered. The second push asks about the same cell again.
  EXPECT_EQ(second.asked, (std::vector<bfx::Area*>{cells[1], cells[1]}));
  // Two moves, one report: being stopped at the edge is not itself a block, but pushing on from
  // there is.
  ASSERT_EQ(second.blocked.size(), 1u) << "pushing on against the refused edge";
  EXPECT_EQ(second.blocked[0], (Vec3{1, 0, 0}));
  EXPECT_TRUE(second.changes.empty());
  EXPECT_EQ(first.asked.size(), 1u) << "the motion no longer running hears nothing more";
}

TEST_F(MotionStateTest, AMoveIntoATightCornerReachesTheMotionsCornerHook) {
  const Areas corner = Load(kTightCorner);
  bfx::MotionState state(bfx::GetDefaultSpace(), &tune_, 1, &currentMotion_, 0);
  RecordingMotion motion;
  currentMotion_ = &motion;
  state.surfer.Place({40, 20, 0}, Handle(corner[0]));
  // The way down meets the bottom edge at (80, 0) after 0.2 s. Carrying on along that edge leads
  // into the 45 degree corner at (100, 0), where the slanted side shuts off the rest of the move.
  state.surfer.Move({200, -100, 0}, 1.0f);
  EXPECT_EQ(motion.corners.size(), 1u);
}

TEST_F(MotionStateTest, ALayerOutsideTheTableGivesTheProbeNothingToCastOn) {
  const Areas cells = Load(kTwoCells);
  collider_.height = 30.0f;
  // The map describes layer 0 alone, so neither the negative number nor the two higher ones name a
  // layer with a probe height.
  for (const int32_t layer : {-1, 5, 32}) {
    tune_.m_layer = layer;
    bfx::MotionState state(bfx::GetDefaultSpace(), &tune_, 1, &currentMotion_, 0);
    state.surfer.Place({50, 50, 0}, Handle(cells[0]));
    state.StartGroundProbe();
    // One second of stepping gives a postponed cast the chance to show up as well.
    for (int i = 0; i < 10; ++i) state.StepGroundProbe(0.1f);
    EXPECT_TRUE(collider_.contexts.empty()) << layer;
    // The collider would have lifted the position to 30, so a height of 0 confirms that no cast
    // took place.
    EXPECT_EQ(state.GetReportedPosition(), (Vec3{50, 50, 0})) << layer;
  }
}

}  // namespace
