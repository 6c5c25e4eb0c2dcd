// A flammable object's transitions: what each tells the world and in which order it starts
// or stops the fire's parts; the fire record's reset and teardown; the network authority.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/physics/families/reactions/FireTransitions.h"
#include "game/physics/families/reactions/FlammableParts.h"
#include "game/physics/families/reactions/ReactionMessages.h"
#include "tests/support/InstanceFixtures.h"

namespace {

// Points at the log inside the scene's parts, so stimuli sent to the instance and calls made on
// the parts land in one list and their relative order can be checked.
std::vector<std::string>* g_fireLog = nullptr;

// Writes the mask and value as text. std::to_string prints a float with six decimals, which is why
// the expected lines end in -1.000000.
void RecordStimulus(zyn::Instance*, uint32_t id, const void* data) {
  if (id != zyn::kEventPresentStimulus || g_fireLog == nullptr) return;
  const auto* stimulus = static_cast<const zyn::StimulusRecord*>(data);
  g_fireLog->push_back("stimulus " + std::to_string(stimulus->mask) + " " + std::to_string(stimulus->value));
}

// Actions add a line to the log, while queries such as Record or HasNetworkObject answer from
// fields and add nothing. An expected log therefore lists just what a transition did, in order.
class LoggingFlammable final : public zyn::FlammableParts {
 public:
  // Null tells the caller that the instance has no flammable component.
  zyn::FireRecord* Record(zyn::Instance&) override { return hasComponent ? &record : nullptr; }
  void StartFire(zyn::Instance&, const zyn::Vector3* point) override {
    log.push_back(point != nullptr ? "start at " + std::to_string(point->x) : std::string("start"));
  }
  void CreateFirePoints(zyn::Instance&) override { log.push_back("points"); }
  void ReleaseFirePoints(zyn::Instance&) override { log.push_back("release"); }
  void EmitImmediateStimulus(zyn::Instance&) override { log.push_back("emit"); }
  void ResetFireSource(void*) override { log.push_back("reset source"); }
  void DestroyFireSource(void*) override { log.push_back("destroy source"); }
  bool FindEffectKeySegment(zyn::Instance&, int16_t* segment) override {
    *segment = keySegment;
    // A segment of 0 counts as not found, so the default makes the caller fall back to its own
    // field value.
    return keySegment != 0;
  }
  void PlayEffect(zyn::Instance&, uint32_t id, int16_t field) override {
    log.push_back("effect " + std::to_string(id) + " " + std::to_string(field));
  }
  void RaiseTransitionScriptEvent(zyn::Instance&, int32_t transition) override {
    log.push_back("script " + std::to_string(transition));
  }
  bool HasNetworkObject(zyn::Instance&) override { return networked; }
  bool ParentIsSettledMasterPlayer(zyn::Instance&) override { return parentMaster; }
  bool OwnIsSettledMaster(zyn::Instance&) override { return ownMaster; }

  std::vector<std::string> log;
  zyn::FireRecord record;
  bool hasComponent = true;
  int16_t keySegment = 0;
  bool networked = false, parentMaster = false, ownMaster = false;
};

// Member order matters here: barrel is created through world, and useParts refers to parts. The
// log pointer is cleared in the destructor's body, before the log itself is destroyed.
struct FireScene {
  FireScene() { g_fireLog = &parts.log; }
  ~FireScene() { g_fireLog = nullptr; }
  ::test::InstanceWorld world;
  LoggingFlammable parts;
  zyn::ScopedService<zyn::FlammableParts> useParts{zyn::FlammablePartsSlot(), parts};
  zyn::Instance& barrel = world.Add(6, &RecordStimulus);
};

using Steps = std::vector<std::string>;

// The script event and the stimulus go out before any part of the fire starts, and the effect
// comes last. The key segment 3 is passed to the effect negated, as -3. The intensity left at 5 is
// set back to 0.
TEST(FireTransitions, TheFireStartsAfterItsStimulusAtTheIgnitionPointWhenValid) {
  FireScene scene;
  scene.parts.record.flags = zyn::FireRecord::kIgnitionPointValid;
  scene.parts.record.ignitionPoint = {2.0f, 0.0f, 0.0f, 0.0f};
  scene.parts.record.intensity = 5.0f;
  scene.parts.record.effects[zyn::FireRecord::kStartEffect] = 31;
  scene.parts.keySegment = 3;
  zyn::RunFireTransition44(scene.barrel);
  EXPECT_EQ(scene.parts.log, (Steps{"script 44", "stimulus 262144 -1.000000", "start at 2.000000", "points", "emit",
                                  "effect 31 -3"}));
  EXPECT_EQ(scene.parts.record.intensity, 0.0f);
}

// Either condition stops the transition before its first step, so not even the script event is
// raised.
TEST(FireTransitions, AFireThatMayNotStartOrNoComponentSendsNothing) {
  FireScene scene;
  scene.parts.record.flags = zyn::FireRecord::kMayNotStart;
  zyn::RunFireTransition44(scene.barrel);
  scene.parts.hasComponent = false;
  zyn::RunFireTransition44(scene.barrel);
  EXPECT_TRUE(scene.parts.log.empty());
}

// Transition 46 also empties the fuel. No key segment is found here, so the effects get field -1.
// Transition 48 plays no effect, and the log ends with its stimulus.
TEST(FireTransitions, EndingTransitionsReleaseThePointsBeforeTheirStimulus) {
  FireScene scene;
  scene.parts.record.fuel = 9.0f;
  scene.parts.record.effects[zyn::FireRecord::kBurntOutEffect] = 40;
  scene.parts.record.effects[zyn::FireRecord::kPutOutEffect] = 41;
  zyn::RunFireTransition46(scene.barrel);
  EXPECT_EQ(scene.parts.record.fuel, 0.0f);
  zyn::RunFireTransition47(scene.barrel);
  zyn::RunFireTransition48(scene.barrel);
  EXPECT_EQ(scene.parts.log,
            (Steps{"script 46", "release", "stimulus 2097152 -1.000000", "effect 40 -1",  //
                 "script 47", "release", "stimulus 1048576 -1.000000", "effect 41 -1",  //
                 "script 48", "release", "stimulus 524288 -1.000000"}));
}

// Reset copies the initial fuel and intensity back, zeroes the timers and heat, and resets each
// source but keeps it in the list. Destroy releases the points again, destroys both sources and
// empties the list.
TEST(FireTransitions, ResetRestoresFuelAndIntensityAndDestroyEmptiesTheSources) {
  FireScene scene;
  // Just the addresses of these are used; the logging parts never read through the source
  // pointers.
  int a = 0, b = 0;
  zyn::FireRecord& r = scene.parts.record;
  r.fireState = 6;
  r.flags = 0x7;
  r.fuel = 1.0f;
  r.initialFuel = 50.0f;
  r.intensity = 3.0f;
  r.initialIntensity = 0.5f;
  r.burnTime = 4.0f;
  r.burnTimeTotal = 8.0f;
  r.heat = 2.0f;
  r.stimulusTime = 99;
  r.ignitionPoint = {1.0f, 2.0f, 3.0f, 0.0f};
  r.fireSources = {&a, &b};
  zyn::ResetFlammableState(scene.barrel, r);
  EXPECT_EQ(r.fireState, 0);
  // Of the three low bits set before, the ignition point flag alone survives, although the point
  // itself is zeroed.
  EXPECT_EQ(r.flags, zyn::FireRecord::kIgnitionPointValid);
  EXPECT_EQ(r.fuel, 50.0f);
  EXPECT_EQ(r.intensity, 0.5f);
  EXPECT_EQ(r.burnTime + r.burnTimeTotal + r.heat, 0.0f);
  EXPECT_EQ(r.stimulusTime, 0u);
  EXPECT_EQ(r.ignitionPoint.x, 0.0f);
  EXPECT_EQ(r.fireSources.size(), 2u);
  zyn::DestroyFlammableState(scene.barrel, r);
  EXPECT_TRUE(r.fireSources.empty());
  EXPECT_EQ(scene.parts.log, (Steps{"release", "reset source", "reset source", "release", "destroy source", "destroy source"}));
}

// Without a component or a network object the answer is yes, whatever the master flags say. For a
// networked fire, either the parent or the object itself being a settled master is enough, and
// with neither the answer is no.
TEST(FireTransitions, AuthorityNeedsASettledMasterOnlyForNetworkedFires) {
  struct Case {
    bool component, networked, parent, own, answer;
  };
  const Case cases[] = {{false, true, false, false, true},  {true, false, false, false, true},
                        {true, true, false, false, false},  {true, true, true, false, true},
                        {true, true, false, true, true}};
  for (const Case& c : cases) {
    FireScene scene;
    scene.parts.hasComponent = c.component;
    scene.parts.networked = c.networked;
    scene.parts.parentMaster = c.parent;
    scene.parts.ownMaster = c.own;
    EXPECT_EQ(zyn::IsFireAuthority(scene.barrel), c.answer);
  }
}

}  // namespace
