// The threat broadcast: what "threatenNpc" carries, the stick's scaling of the far distance,
// the repeat interval counted from the previous due time, and the states that give no values.

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "engine/core/events/EventListener.h"
#include "engine/core/events/EventManager.h"
#include "engine/core/events/EventMessages.h"
#include "game/components/neighbours/ThreatStimulus.h"
#include "game/player/activities/weapon/ThreatenNpc.h"
#include "tests/game/player/activities/ActivityRig.h"

namespace threaten_npc_test {

using test_activities::ActivityRig;
using test_activities::BoundHandler;
using test_activities::Role;

// A function-local static shared by the tests: Hear appends to it, and the ThreatRig constructor
// empties it so that counts start at zero in each test.
std::vector<ThreatStimulus>& Heard() {
  static std::vector<ThreatStimulus> heard;
  return heard;
}

// Copies the payload out, so the records outlive the message. A failed ASSERT returns from Hear
// alone; the test then notices through the count in Heard.
void Hear(zyn::EventListener*, zyn::EventId, zyn::Msg* msg) {
  ThreatStimulus p{};
  ASSERT_NE(msg, nullptr);
  ASSERT_NE(msg->GetPayload(), nullptr);
  std::memcpy(&p, msg->GetPayload(), sizeof p);
  Heard().push_back(p);
}

class ThreatRig : public ActivityRig {
 public:
  // The tests read Heard straight after a handler call, with no event pump between, so the
  // listener has to be kImmediate. Entry 309 is the strength, 313 the far distance and 314 the
  // near one.
  ThreatRig()
      : listener("threatenNpc", nullptr, &Hear, 0, 0,
                 zyn::EventListener::kRegistered | zyn::EventListener::kImmediate) {
    Heard().clear();
    SetFloat(309, 2.0f);
    SetFloat(313, 100.0f);
    SetFloat(314, 20.0f);
  }
  zyn::EventListener listener;
};

TEST(ThreatenNpc, BoundInControllerZero) {
  EXPECT_EQ(BoundHandler(0, 264, Role::kEnter), &zyn::ThreatenNpc_Enter);
  EXPECT_EQ(BoundHandler(0, 264, Role::kContinue), &zyn::ThreatenNpc_Enter);
  EXPECT_EQ(BoundHandler(0, 264, Role::kUpdate), &zyn::ThreatenNpc_Update);
}

TEST(ThreatenNpc, EnterBroadcastsStrengthAndDistances) {
  ThreatRig rig;
  rig.clock.playMs = 5000;
  zyn::ThreatenNpc_Enter(rig.sc);
  ASSERT_EQ(Heard().size(), 1u);
  EXPECT_EQ(Heard()[0].source, rig.hero);
  EXPECT_EQ(Heard()[0].amount, 2.0f);
  // The field names run against the distances: the near 20 travels as outerRadius and the far 100
  // as innerRadius.
  EXPECT_EQ(Heard()[0].outerRadius, 20.0f);
  EXPECT_EQ(Heard()[0].innerRadius, 100.0f);
  EXPECT_EQ(Heard()[0].toLevel, 1);
  EXPECT_EQ(rig.sc->work.threat.threatTime, 5000u);
}

TEST(ThreatenNpc, RepeatsEveryIntervalFromThePreviousDueTime) {
  ThreatRig rig;
  rig.SetInt(315, 10);  // 333 ms
  rig.clock.playMs = 1000;
  zyn::ThreatenNpc_Enter(rig.sc);
  // One millisecond short of the due time, 1000 + 333 = 1333, so the count stays at one.
  rig.clock.playMs = 1332;
  zyn::ThreatenNpc_Update(rig.sc);
  EXPECT_EQ(Heard().size(), 1u);
  rig.clock.playMs = 1340;  // sent late: the next due time still counts from 1333
  zyn::ThreatenNpc_Update(rig.sc);
  EXPECT_EQ(Heard().size(), 2u);
  EXPECT_EQ(rig.sc->work.threat.threatTime, 1333u);
  // Exactly 1333 + 333. Counted from the late send at 1340, the next due time would be 1673 and
  // this update would stay silent.
  rig.clock.playMs = 1666;
  zyn::ThreatenNpc_Update(rig.sc);
  EXPECT_EQ(Heard().size(), 3u);
  // An interval of zero stops the repeat, however much time has passed.
  rig.SetInt(315, 0);
  rig.clock.playMs = 9000;
  zyn::ThreatenNpc_Update(rig.sc);
  EXPECT_EQ(Heard().size(), 3u);
}

TEST(ThreatenNpc, StickScalesTheFarDistanceAtTheUpdateEvenBelowTheNear) {
  ThreatRig rig;
  rig.SetFloat(313, 10.0f);  // far below near
  rig.SetBool(310, true);
  rig.SetInt(315, 1);
  // With the stick at 0.5 the enter halves the strength, 2 to 1, but sends the far distance
  // unscaled as 10. The update goes halfway from near to far: 20 + (10 - 20) * 0.5 = 15.
  rig.Stick(0.5f, {0.0f, 1.0f, 0.0f, 0.0f});
  rig.clock.playMs = 1000;
  zyn::ThreatenNpc_Enter(rig.sc);
  rig.clock.playMs = 2000;
  zyn::ThreatenNpc_Update(rig.sc);
  ASSERT_EQ(Heard().size(), 2u);
  EXPECT_EQ(Heard()[0].innerRadius, 10.0f);
  EXPECT_EQ(Heard()[0].amount, 1.0f);
  EXPECT_EQ(Heard()[1].innerRadius, 15.0f);
}

// The first enter lacks the strength, the second both distances. Neither may send, and threatTime
// must keep its zero.
TEST(ThreatenNpc, NothingWithoutStrengthOrDistance) {
  ThreatRig rig;
  rig.ClearValue(309);
  zyn::ThreatenNpc_Enter(rig.sc);
  rig.SetFloat(309, 2.0f);
  rig.ClearValue(313);
  rig.ClearValue(314);
  zyn::ThreatenNpc_Enter(rig.sc);
  EXPECT_TRUE(Heard().empty());
  EXPECT_EQ(rig.sc->work.threat.threatTime, 0u);
}

}  // namespace threaten_npc_test
