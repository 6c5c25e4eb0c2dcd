// The push and pull and the press-time record: where entries 260 and 187 are bound, the push
// window and its ramp, the impulse on the pushed object's body and the notice it hears, the
// element faults that restart the ramp, and the stamps entry 187 takes while her
// press-recording control is down.

#include <gtest/gtest.h>

#include <bit>
#include <cstring>
#include <map>
#include <vector>

#include "engine/core/events/EventListener.h"
#include "engine/core/events/EventManager.h"
#include "engine/core/events/EventMessages.h"
#include "engine/core/events/EventSystem.h"
#include "engine/instance/Instance.h"
#include "engine/instance/InstanceArray.h"
#include "engine/physics/PhysicsBody.h"
#include "game/physics/RigidbodyComponentArray.h"
#include "game/player/Player.h"
#include "game/player/activities/markup/PushPull.h"
#include "game/player/activities/markup/PushPullNotice.h"
#include "game/player/services/world/PlayerGroundProbes.h"
#include "game/player/statecontrol/StateControlRecords.h"
#include "tests/game/player/activities/ActivityRig.h"
#include "tests/game/player/activities/FakeGroundProbes.h"

namespace push_pull_test {

using test_activities::ActivityRig;
using test_activities::BoundHandler;
using test_activities::Near;
using test_activities::Role;

constexpr int16_t kEntryElement = 571;
constexpr uint16_t kElementType = 77;
constexpr int32_t kElement = 3;
constexpr float kTuningImpulse = 40.0f;

float Bits(uint32_t word) { return std::bit_cast<float>(word); }

/// Her tuning: the default end impulse and two element ids for each push kind.
test_activities::Tuning PushTuning() {
  return {{4480, kTuningImpulse}, {964, Bits(11)}, {984, Bits(12)}, {1048, Bits(21)},
          {1084, Bits(22)},       {1040, Bits(31)}, {1076, Bits(32)}};
}

using test_activities::FakeElements;

/// Copies every "evNotifyPushPull" record sent to one instance, as the graphs hear it.
class HeardNotices final : public zyn::EventListener {
 public:
  explicit HeardNotices(const zyn::Instance& to) {
    flags = kRegistered;
    zyn::GetEventManager()->RegisterListener(zyn::kNotifyPushPull, to.uniqueId, this, true);
  }
  void HandleEvent(zyn::EventId, zyn::Msg* msg) override {
    const zyn::PushPullNotice* notice = nullptr;
    std::memcpy(&notice, msg->GetPayload(), sizeof notice);
    notices.push_back(*notice);
  }
  std::vector<zyn::PushPullNotice> notices;
};

/// Her push rig: a crate with a resting physics body that element 3 of her record touches at
/// (1, 2, 3), pointing from (0, 0, 0) to (0, -2, 0); entry 571 names the element; the play
/// clock at 10000 ms with the window just opened.
class PushRig {
 public:
  PushRig() : rig(PushTuning()), crate(rig.p.rig.world.Add(5350)), heard(crate) {
    zyn::ConstructRigidbodyComponentArray();
    body.Reset(nullptr);
    body.inverseMass = 1.0f;
    body.Sleep();
    zyn::CreateRigidbodyComponent(crate, nullptr)->body = &body;
    zyn::PlayerProbeResult& e = elements.elements[kElement];
    e.hit = 1;
    e.kind = zyn::PlayerProbeResult::kInstancePart;
    e.start = {0, 0, 0, 0};
    e.end = {0, -2, 0, 0};
    e.point = {1, 2, 3, 0};
    e.hitInstance = zyn::HandleOf(&crate);
    rig.SetValue(kEntryElement, kElementType, kElement);
    Times().windowStart = rig.clock.playMs;
  }
  ~PushRig() { zyn::RemoveRigidbodyComponent(crate); }

  zyn::PushPullTimes& Times() { return rig.sc->work.pushPull; }
  zyn::PlayerProbeResult& Element() { return elements.elements[kElement]; }
  /// One update; true when the crate heard a notice.
  bool Push() {
    const size_t before = heard.notices.size();
    zyn::PushPull_Update(rig.sc);
    return heard.notices.size() > before;
  }

  ActivityRig rig;
  zyn::Instance& crate;
  zyn::PhysicsBody body{};
  FakeElements elements;
  zyn::ScopedService<zyn::PlayerGroundProbes> useElements{zyn::PlayerGroundProbesSlot(), elements};
  HeardNotices heard;
};

TEST(PushPull, PushAndPressRecordAreBoundInControllerZero) {
  EXPECT_EQ(BoundHandler(0, 260, Role::kUpdate), &zyn::PushPull_Update);
  EXPECT_EQ(BoundHandler(0, 260, Role::kEnter), nullptr);
  EXPECT_EQ(BoundHandler(1, 260, Role::kUpdate), nullptr);
  EXPECT_EQ(BoundHandler(0, 187, Role::kEnter), &zyn::PressRecord_Clear);
  EXPECT_EQ(BoundHandler(0, 187, Role::kExit), &zyn::PressRecord_Clear);
  EXPECT_EQ(BoundHandler(0, 187, Role::kUpdate), &zyn::PressRecord_Update);
  EXPECT_EQ(BoundHandler(1, 187, Role::kUpdate), nullptr);
}

TEST(PushPull, ThePushMovesTheBodyAlongTheElementAndTellsTheObject) {
  PushRig r;
  r.rig.SetFloat(562, 10.0f);
  r.rig.SetFloat(563, 50.0f);
  r.rig.clock.step = 0.5f;
  // The element runs along the wall's normal, partly upward: the push follows it normalised.
  r.Element().end = {0, -3, 4, 0};
  ASSERT_TRUE(r.Push());
  const float size = 10.0f + 0.1f * 40.0f;  // the ramp's first frame
  const zyn::PushPullNotice& n = r.heard.notices.back();
  EXPECT_EQ(n.character, r.rig.hero);
  EXPECT_TRUE(n.flag);
  EXPECT_TRUE(Near(n.point, {1, 2, 3, 0}));
  EXPECT_TRUE(Near(n.direction, {0, -0.6f, 0.8f, 0}));
  EXPECT_FLOAT_EQ(n.magnitude, size);  // not scaled by the frame step
  EXPECT_EQ(n.phase, 0);               // a probe's element carries no id
  // The body is woken and takes the impulse scaled by the frame step, at the contact point
  // (off its centre, so it spins too).
  EXPECT_FALSE(r.body.IsAsleep());
  EXPECT_TRUE(Near(r.body.linearVelocity, {0, -0.6f * size * 0.5f, 0.8f * size * 0.5f, 0}, 1e-3f));
  EXPECT_GT(r.body.angularVelocity.Length(), 0.0f);
  EXPECT_EQ(r.Times().pushStart, r.rig.clock.playMs);
}

TEST(PushPull, TheRampCountsWholeFramesOfThePushAndOfTheWindow) {
  struct Case {
    uint32_t windowAgoMs;
    uint32_t pushAgoMs;  // 0: the push starts this frame
    float ramp;
  };
  const Case cases[] = {
      {0, 0, 0.1f},      // both counts 0
      {33, 0, 0.1f},     // 0.99 frames count as none
      {100, 100, 0.6f},  // 3 + 3 frames
      {167, 0, 0.5f},    // 5 frames of the window alone
      {167, 167, 1.0f},  // 5 + 5 frames: full
      {1999, 0, 1.0f},   // the window's last moment, the ramp held at full
  };
  for (const Case& c : cases) {
    PushRig r;
    r.rig.SetFloat(562, 10.0f);
    r.rig.SetFloat(563, 50.0f);
    const uint32_t now = r.rig.clock.playMs;
    r.Times().windowStart = now - c.windowAgoMs;
    r.Times().pushStart = c.pushAgoMs == 0 ? 0 : now - c.pushAgoMs;
    ASSERT_TRUE(r.Push()) << c.windowAgoMs << " " << c.pushAgoMs;
    EXPECT_NEAR(r.heard.notices.back().magnitude, 10.0f + c.ramp * 40.0f, 1e-4f)
        << c.windowAgoMs << " " << c.pushAgoMs;
  }
}

TEST(PushPull, NoPushOutsideTheWindow) {
  // 2000 ms after the start, the closing instruction's 10000 ms back, and a start stamped in
  // the future (unsigned: far outside).
  for (const int64_t ago : {int64_t{2000}, int64_t{10000}, int64_t{-5}}) {
    PushRig r;
    r.Times().windowStart = static_cast<uint32_t>(static_cast<int64_t>(r.rig.clock.playMs) - ago);
    r.Times().pushStart = 1234;
    EXPECT_FALSE(r.Push()) << ago;
    EXPECT_TRUE(r.body.IsAsleep()) << ago;
    EXPECT_EQ(r.Times().pushStart, 1234u) << ago;  // the ramp's stamp is left as it was
  }
}

TEST(PushPull, TheEndImpulseFallsBackToHerTuning) {
  struct Case {
    bool hasStart;
    float start;
    float end;  // 0 or less: her tuning's
    float size;
  };
  // With 562 absent the impulse is the ramp times the end impulse (full ramp: the end one).
  const Case cases[] = {{false, 0, 0, kTuningImpulse}, {true, 10, -5, kTuningImpulse}, {true, 10, 30, 30},
                        {false, 0, 25, 25}};
  for (const Case& c : cases) {
    PushRig r;
    if (c.hasStart) r.rig.SetFloat(562, c.start);
    r.rig.SetFloat(563, c.end);
    r.Times().windowStart = r.rig.clock.playMs - 500;  // 15 frames: full ramp
    ASSERT_TRUE(r.Push());
    EXPECT_FLOAT_EQ(r.heard.notices.back().magnitude, c.size) << c.start << " " << c.end;
  }
  PushRig r;
  r.rig.SetFloat(563, 0.0f);
  ASSERT_TRUE(r.Push());  // the ramp's first frame: 0.1 of the end impulse
  EXPECT_FLOAT_EQ(r.heard.notices.back().magnitude, 0.1f * kTuningImpulse);
}

TEST(PushPull, AnInvalidElementRestartsTheRamp) {
  enum Fault { kNegative, kMissing, kInactive };
  for (const Fault fault : {kNegative, kMissing, kInactive}) {
    PushRig r;
    r.Times().pushStart = r.rig.clock.playMs - 1000;
    if (fault == kNegative) r.rig.SetValue(kEntryElement, kElementType, static_cast<uint32_t>(-1));
    if (fault == kMissing) r.rig.SetValue(kEntryElement, kElementType, 9);
    if (fault == kInactive) r.Element().hit = 0;
    EXPECT_FALSE(r.Push()) << fault;
    EXPECT_TRUE(r.body.IsAsleep()) << fault;
    EXPECT_EQ(r.Times().pushStart, 0u) << fault;
    // The next valid frame starts the ramp again from its first step.
    r.rig.SetValue(kEntryElement, kElementType, kElement);
    r.Element().hit = 1;
    r.rig.clock.playMs += 10;
    ASSERT_TRUE(r.Push()) << fault;
    EXPECT_EQ(r.Times().pushStart, r.rig.clock.playMs) << fault;
    EXPECT_FLOAT_EQ(r.heard.notices.back().magnitude, 0.1f * kTuningImpulse) << fault;
  }
}

TEST(PushPull, WithoutAnElementValueOrABodyNothingIsPushed) {
  {
    PushRig r;  // entry 571 empty, or of another type: nothing at all
    r.Times().pushStart = 77;
    r.rig.ClearValue(kEntryElement);
    EXPECT_FALSE(r.Push());
    r.rig.SetValue(kEntryElement, zyn::StateControlValue::kInt, kElement);
    EXPECT_FALSE(r.Push());
    EXPECT_EQ(r.Times().pushStart, 77u);
  }
  {
    PushRig r;  // the touched object has no body: the push has begun, but nothing moves or hears
    zyn::RemoveRigidbodyComponent(r.crate);
    EXPECT_FALSE(r.Push());
    EXPECT_EQ(r.Times().pushStart, r.rig.clock.playMs);
  }
  {
    PushRig r;  // the element touches no instance
    r.Element().kind = zyn::PlayerProbeResult::kPrimitive;
    r.Element().hitInstance = {0, 0};
    EXPECT_FALSE(r.Push());
    EXPECT_TRUE(r.body.IsAsleep());
  }
}

TEST(PushPull, AZeroLengthElementWakesTheBodyWithoutMovingIt) {
  PushRig r;
  r.Element().end = r.Element().start;
  ASSERT_TRUE(r.Push());
  EXPECT_FALSE(r.body.IsAsleep());
  EXPECT_TRUE(Near(r.body.linearVelocity, {0, 0, 0, 0}));
  EXPECT_TRUE(Near(r.heard.notices.back().direction, {0, 0, 0, 0}));
}

TEST(PushPull, TheElementIdGivesThePushKind) {
  struct Case {
    uint16_t id;
    int32_t kind;
  };
  const Case cases[] = {{11, 4}, {12, 4}, {21, 3}, {22, 3}, {31, 2}, {32, 2}, {99, 0},
                        {zyn::PlayerProbeResult::kNoId, 0}};
  PushRig r;
  for (const Case& c : cases) {
    r.Element().id = c.id;
    ASSERT_TRUE(r.Push());
    EXPECT_EQ(r.heard.notices.back().phase, c.kind) << c.id;
  }
}

TEST(PushPull, PressRecordStampsEachFrameTheControlIsDown) {
  ActivityRig rig;
  rig.player->pressRecordControl = 31;
  zyn::PlayerControlRecord down;
  down.flags = zyn::PlayerControlRecord::kDown;
  // Another control down is not hers.
  rig.controls.records[30] = down;
  zyn::PressRecord_Update(rig.sc);
  EXPECT_EQ(rig.player->pressTimes.Count(), 0u);
  rig.controls.records[31] = down;
  zyn::PressRecord_Update(rig.sc);
  zyn::PressRecord_Update(rig.sc);
  ASSERT_EQ(rig.player->pressTimes.Count(), 2u);
  EXPECT_LE(rig.player->pressTimes[0], rig.player->pressTimes[1]);  // the game clock never runs back
  rig.controls.records[31] = zyn::PlayerControlRecord{};
  zyn::PressRecord_Update(rig.sc);
  EXPECT_EQ(rig.player->pressTimes.Count(), 2u);
  zyn::PressRecord_Clear(rig.sc);
  EXPECT_EQ(rig.player->pressTimes.Count(), 0u);
}

}  // namespace push_pull_test
