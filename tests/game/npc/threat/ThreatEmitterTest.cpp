// The threat a threatening state spreads: on entering, at each whole period after it (late
// periods caught up one a frame), named after the calm NPC, thrown ahead by a panicking one.
#include <cstring>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/events/EventListener.h"
#include "engine/core/events/EventMessages.h"
#include "engine/core/events/EventWorld.h"
#include "game/components/neighbours/ThreatStimulus.h"
#include "game/npc/threat/ThreatEmitter.h"
#include "tests/game/npc/statecontrol/NpcStateControlFixture.h"

namespace test {
namespace {

// Used twice: as the entry the state's data turns on, and as the key under which the controller's
// handlers are looked up.
constexpr int16_t kThreatening = 264;

// The payload carries the float's bit pattern, not its value: 5.0f goes in as 0x40A00000. Copying
// the bytes avoids the numeric conversion an assignment would make.
packer::StateControlValueSource Real(int16_t entry, float f) {
  uint32_t bits = 0;
  std::memcpy(&bits, &f, sizeof bits);
  return {.entry = entry, .type = zyn::StateControlValue::kFloat, .payload = bits};
}

/// Every "threatenNpc" sent, with the instance it came from.
class ThreatLog final : public zyn::EventListener {
 public:
  ThreatLog() {
    global = 1;
    // The tests read the log straight after calling a handler, with nothing in between to deliver
    // queued events, so delivery must be immediate.
    Register(zyn::MakeEventId(kThreatenNpcEvent), 0, nullptr, kUnsetUserWord, kUnsetUserWord, kRegistered | kImmediate);
  }
  void HandleEvent(zyn::EventId id, zyn::Msg* msg) override {
    if (id != eventId || msg->GetPayload() == nullptr) return;
    // The stimulus is copied, so the log does not depend on how long the message's payload lives.
    sent.push_back(*static_cast<const ThreatStimulus*>(msg->GetPayload()));
    // Pushed together with `sent`, so the same index in both lists belongs to the same event.
    senders.push_back(zyn::GetEventInstances().FindInstanceByIntroID(msg->instanceId));
  }
  std::vector<ThreatStimulus> sent;
  std::vector<const zyn::Instance*> senders;
};

class ThreatEmitterTest : public NpcStateControlTest {
 protected:
  // The period is given in frames, 30 to the second, and is stored as a whole number. The two
  // amounts differ so that a test can tell which one was sent.
  NpcComponent* Threatening(float period) {
    return Spawn(rig.Load({Holding({Truth(kThreatening, true), Real(npc_threat::kEntryCalmAmount, 5.0f),
                                    Real(npc_threat::kEntryPanicAmount, 9.0f), Real(npc_threat::kEntryInnerRadius, 100.0f),
                                    Real(npc_threat::kEntryOuterRadius, 800.0f),
                                    Whole(npc_threat::kEntryPeriodFrames, static_cast<int32_t>(period))})}),
                 1);
  }
  // As a member of the derived fixture, the listener is made after the base fixture and destroyed
  // before it.
  ThreatLog log;
};

TEST_F(ThreatEmitterTest, ACalmNpcNamesItselfOnEnteringAndAtEachWholePeriod) {
  rig.clock.playMs = 10000;
  NpcComponent* npc = Threatening(30);  // one second
  zyn::StateControl& control = *npc->stateControl->Controller(0);
  const zyn::StateControlHandlers& bound = control.Handlers(kThreatening);
  EXPECT_EQ(bound.enter, &npc_threat::EmitThreat_Enter);
  // Resuming runs the same function as entering, so a resumed state emits at once too.
  EXPECT_EQ(bound.resume, &npc_threat::EmitThreat_Enter);
  EXPECT_EQ(bound.update, &npc_threat::EmitThreat_Update);
  EXPECT_EQ(bound.exit, nullptr);
  bound.enter(&control);
  ASSERT_EQ(log.sent.size(), 1u) << "on entering";
  const ThreatStimulus& first = log.sent[0];
  EXPECT_EQ(first.source, npc->instance);
  EXPECT_EQ(log.senders[0], npc->instance);
  EXPECT_EQ(first.amount, 5.0f) << "the calm amount";
  EXPECT_EQ(first.innerRadius, 100.0f);
  EXPECT_EQ(first.outerRadius, 800.0f);
  EXPECT_EQ(first.recordSource, 1);
  // Adding the flags checks them together: with each being 0 or 1, a sum of 4 means all four are
  // set, and a sum of 0 further down means all are clear.
  EXPECT_EQ(first.hasPosition + first.radiusLimit + first.distanceFalloff + first.elevation, 4);
  EXPECT_EQ(first.factorFlags[0] + first.factorFlags[1], 2);
  EXPECT_EQ(first.factorFlags[2] + first.picky + first.toLevel, 0);
  EXPECT_EQ(first.subtractFloor + first.applyBoost, 2);

  rig.clock.playMs = 10999;
  bound.update(&control);
  EXPECT_EQ(log.sent.size(), 1u) << "not a whole period yet";
  rig.clock.playMs = 13500;  // two and a half periods late
  // Entered at 10000, the state owes emissions for 11000, 12000 and 13000. Three updates send one
  // each and the fourth finds 14000 not yet due, so the log holds 1 + 3.
  for (int frame = 0; frame < 4; ++frame) bound.update(&control);
  EXPECT_EQ(log.sent.size(), 4u) << "one emission per update until caught up";
  // The stamp moves on by one period per emission instead of jumping to the current time. Storing
  // 13500 at the first late update would have dropped the other two.
  EXPECT_EQ(control.work.threat.threatTime, 13000u) << "the schedule keeps whole periods";
}

TEST_F(ThreatEmitterTest, APanickingNpcThrowsItsThreatAheadWithoutNamingItself) {
  const PackedNpcData panicking("npc-threat-state panicked\nnpc-threat senses-active 1\nnpc-threat memory 5\n");
  NpcComponent* npc = Threatening(0);  // no period: on entering only
  npc_threat::EmitThreat_Enter(npc->stateControl->Controller(0));
  // With a period of zero the update must send nothing, so the single event counted below is the
  // one from entering.
  npc_threat::EmitThreat_Update(npc->stateControl->Controller(0));
  ASSERT_EQ(log.sent.size(), 1u);
  // The same NPC is given the panicked state only now, so the emission before this was still a
  // calm one.
  npc->threat.Setup(*npc, panicking.Data().threatConfig);
  ASSERT_TRUE(npc->threat.IsEnabled());
  npc->instance->position = {0, 0, 0, 0};
  npc->threat.lastThreatPosition = {0, 500, 0, 0};
  npc_threat::EmitThreat_Enter(npc->stateControl->Controller(0));
  ASSERT_EQ(log.sent.size(), 2u);
  const ThreatStimulus& ahead = log.sent[1];
  EXPECT_EQ(ahead.amount, 9.0f) << "the panic amount";
  EXPECT_EQ(ahead.source, nullptr) << "positional";
  EXPECT_EQ(ahead.recordSource, 0);
  // From the origin toward (0, 500), 100 units along give y = 100.
  EXPECT_FLOAT_EQ(ahead.position.y, 100.0f) << "the inner radius toward the threat";
  EXPECT_EQ(npc->threat.transient, 0.0f) << "its own threat does not frighten it";

  npc_threat::EmitThreatenNpc(npc->stateControl->Controller(0), false, 0.0f, 100.0f, 800.0f, 12345, true);
  // A different time from the call before, so the last check shows that this call stored its own
  // even though it sent nothing.
  npc_threat::EmitThreatenNpc(npc->stateControl->Controller(0), false, 5.0f, 0.0f, 0.0f, 12346, true);
  EXPECT_EQ(log.sent.size(), 2u) << "no amount, or no radius: nothing sent";
  EXPECT_EQ(npc->stateControl->Controller(0)->work.threat.threatTime, 12346u) << "the time is kept all the same";
}

}  // namespace
}  // namespace test
