// The seize sync: where entry 183 is bound, when it does nothing, the stick turn taken,
// dropped past the largest turn and clamped, and the seized character and the synchronised
// animation's anchor turned with her.

#include <cmath>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/math/Euler.h"
#include "engine/core/math/Quaternion.h"
#include "engine/core/math/Scalar.h"
#include "engine/core/variables/VariableRef.h"
#include "engine/instance/Instance.h"
#include "game/player/Player.h"
#include "game/player/activities/weapon/SeizeSync.h"
#include "engine/instance/InstanceArray.h"
#include "game/player/melee/seize/SeizeSession.h"
#include "game/player/services/world/PushPullHooks.h"
#include "tests/game/player/activities/ActivityRig.h"

namespace seize_sync_test {

using test_activities::ActivityRig;
using test_activities::BoundHandler;
using test_activities::Role;
using zyn::kRadiansPerDegree;
using zyn::Vector3;

// Records the turns asked for the seized character. Both vectors grow together, so the same index
// gives the heading, in radians, and the motion source of one call.
class SeizeHooks final : public zyn::PushPullHooks {
 public:
  void SendKeepRopeAttached(zyn::Instance&) override {}
  void SetNpcRotation(zyn::Instance&, const zyn::Euler& rotation, uint32_t source) override {
    turns.push_back(rotation.z);
    sources.push_back(source);
  }
  bool IsNetworkClient() override { return client; }
  bool client = false;
  std::vector<float> turns;
  std::vector<uint32_t> sources;
};

// Her facing (0, -1, 0) turned by the degrees about the up axis.
Vector3 FacingTurnedBy(float degrees) {
  // At zero rotation she faces along -Y, so a stick built this way lies exactly the given degrees
  // off her facing and the expected turn equals the argument.
  zyn::Quaternion q;
  q.FromEuler({0.0f, 0.0f, degrees * kRadiansPerDegree, zyn::kEulerOrderDefault});
  return zyn::QuaternionRotate(q, {0.0f, -1.0f, 0.0f, 0.0f});
}

// Turns up to 90 degrees are taken, clamped to 45, after 5 frames in the state.
class SeizeRig {
 public:
  SeizeRig() : rig({{4120, 90.0f}, {4124, 45.0f}, {4128, 5.0f}}) {
    // The seized character stands 100 units away on X, so that turning the anchor about her and
    // turning it about the origin give different places.
    seized = &rig.p.rig.world.Add(4831);
    seized->position = {100.0f, 0.0f, 0.0f, 0.0f};
    zyn::GetSeizeParticipant(rig.hero)->partner = zyn::HandleOf(seized);
    // Ten frames is past the minimum of 5, so an update acts at once unless a test lowers the
    // time.
    rig.sc->timeInState = 10.0f;
    // Starting from a zero rotation, the heading read after one update is the very turn that was
    // taken.
    rig.hero->rotation = {0.0f, 0.0f, 0.0f, zyn::kEulerOrderDefault};
  }
  /// The stick at full magnitude pointing her facing turned by the degrees (control 214).
  void Stick(float degrees) { rig.Stick(1.0f, FacingTurnedBy(degrees), 214); }
  float Heading() const { return rig.hero->rotation.z / kRadiansPerDegree; }
  ActivityRig rig;
  zyn::Instance* seized = nullptr;
  SeizeHooks hooks;
  // Declared after the hooks it refers to: members are destroyed in reverse order, so this goes
  // while the hooks still exist.
  zyn::ScopedService<zyn::PushPullHooks> useHooks{zyn::PushPullHooksSlot(), hooks};
};

TEST(SeizeSync, IsTheUpdateOfEntry183InControllerZero) {
  EXPECT_EQ(BoundHandler(0, 183, Role::kUpdate), &zyn::SeizeSync_Update);
  EXPECT_EQ(BoundHandler(0, 183, Role::kEnter), nullptr);
  EXPECT_EQ(BoundHandler(1, 183, Role::kUpdate), nullptr);
}

TEST(SeizeSync, TakesTheStickTurnWithinItsLimits) {
  struct Case {
    float stick, turn;  // degrees
  };
  // Two limits act in turn. A stick at 60 is within 90 and is clamped to 45, but one at 100 is
  // past 90 and gives no turn at all rather than 45. Negative angles mirror this.
  for (const Case& c : {Case{30.0f, 30.0f}, Case{-30.0f, -30.0f}, Case{60.0f, 45.0f}, Case{-80.0f, -45.0f},
                        Case{100.0f, 0.0f}, Case{-120.0f, 0.0f}}) {
    SeizeRig s;
    s.Stick(c.stick);
    zyn::SeizeSync_Update(s.rig.sc);
    EXPECT_NEAR(s.Heading(), c.turn, 1e-2f) << c.stick;
    // The seized character turns by as much, booked under motion source 3.
    ASSERT_EQ(s.hooks.turns.size(), 1u) << c.stick;
    // The dropped turns are checked here as well: the hook is still called once, with a turn of 0.
    EXPECT_NEAR(s.hooks.turns[0] / kRadiansPerDegree, c.turn, 1e-2f) << c.stick;
    EXPECT_EQ(s.hooks.sources[0], 3u);
  }
}

TEST(SeizeSync, DoesNothingUntilItMay) {
  struct Case {
    const char* why;
    bool stop;
    float magnitude;
    float timeInState;
    bool seized;
  };
  // Each row breaks one condition and meets the others, so the named reason alone stops the
  // update. The third has 4 frames where 5 are needed.
  for (const Case& c : {Case{"entry 229 stops it", true, 1.0f, 10.0f, true},
                        Case{"the stick is at rest", false, 0.0f, 10.0f, true},
                        Case{"too early in the state", false, 1.0f, 4.0f, true},
                        Case{"nobody is seized", false, 1.0f, 10.0f, false}}) {
    SeizeRig s;
    // The direction stays 30 degrees off even at magnitude 0, so a handler that looked at the
    // direction alone would turn her and fail.
    s.rig.Stick(c.magnitude, FacingTurnedBy(30.0f), 214);
    if (c.stop) s.rig.SetBool(229, true);
    s.rig.sc->timeInState = c.timeInState;
    if (!c.seized) zyn::GetSeizeParticipant(s.rig.hero)->partner = {};
    zyn::SeizeSync_Update(s.rig.sc);
    EXPECT_EQ(s.Heading(), 0.0f) << c.why;
    EXPECT_TRUE(s.hooks.turns.empty()) << c.why;
  }
}

TEST(SeizeSync, EntryOneEightyTwoNamesTheSteeringControl) {
  SeizeRig s;
  s.rig.SetInt(182, 208);
  s.Stick(30.0f);                                    // on control 214: not hers now
  // Both sticks are at full magnitude and point to different sides, so the heading tells which
  // control was read.
  s.rig.Stick(1.0f, FacingTurnedBy(-20.0f), 208);
  zyn::SeizeSync_Update(s.rig.sc);
  EXPECT_NEAR(s.Heading(), -20.0f, 1e-2f);
}

TEST(SeizeSync, TheAnchorTurnsAboutTheSeizedCharacter) {
  SeizeRig s;
  const zyn::VariableRef pos = zyn::VariableRef::MakeInstanceVariable(*s.rig.hero, "sync_anim_pos");
  const zyn::VariableRef rot = zyn::VariableRef::MakeInstanceVariable(*s.rig.hero, "sync_anim_rot");
  pos.SetVector(100.0f, 10.0f, 5.0f);
  rot.SetQuaternion(0.0f, 0.0f, 0.0f, 1.0f);
  s.Stick(30.0f);
  zyn::SeizeSync_Update(s.rig.sc);
  zyn::Quaternion q;
  q.FromEuler({0.0f, 0.0f, 30.0f * kRadiansPerDegree, zyn::kEulerOrderDefault});
  // The anchor's offset from the seized character, (100, 10, 5) less (100, 0, 0), is what turns;
  // her position is then added back. After 30 degrees the Y part is 10 * cos 30, about 8.66.
  const Vector3 offset = zyn::QuaternionRotate(q, {0.0f, 10.0f, 5.0f, 0.0f});
  const zyn::Vector4 p = pos.GetVector();
  EXPECT_NEAR(p.x, 100.0f + offset.x, 1e-3f);
  EXPECT_NEAR(p.y, offset.y, 1e-3f);
  EXPECT_NEAR(p.z, 5.0f, 1e-3f);  // a turn about the up axis keeps the height
  // Checks the horizontal distance without the quaternion helpers, which the expected values above
  // rely on.
  EXPECT_NEAR(std::sqrt((p.x - 100.0f) * (p.x - 100.0f) + p.y * p.y), 10.0f, 1e-3f);
  const zyn::Vector4 r = rot.GetQuaternion();
  // The stored rotation began as the identity, so after the update it must equal the turn itself.
  EXPECT_NEAR(r.z, q.z, 1e-4f);
  EXPECT_NEAR(r.w, q.w, 1e-4f);
}

TEST(SeizeSync, ANetworkClientLeavesTheSeizedNpcToItsHost) {
  SeizeRig s;
  s.hooks.client = true;
  s.Stick(30.0f);
  zyn::SeizeSync_Update(s.rig.sc);
  // Her own turn is still applied on a client; only the call for the seized character is left out.
  EXPECT_NEAR(s.Heading(), 30.0f, 1e-2f);
  EXPECT_TRUE(s.hooks.turns.empty());
}

}  // namespace seize_sync_test
