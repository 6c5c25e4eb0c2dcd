/*
 * Check builds a condition record on the stack and calls a handler directly, handing it the cache
 * of that entry in the rig's own state control. What a handler keeps in that cache therefore
 * carries over from one Check to the next, and NextCheck raises the stamp that separates one
 * evaluation from another. Handlers reach the fakes through service slots: a Rig installs its
 * FakeSources for its whole life, while a test that needs SetSenses installs it with its own
 * ScopedService. Tests steer the outcome by writing the fakes' public fields between checks.
 */
#pragma once
// The rig of the tests of her conditions on targets, senses and combat: the activity rig with
// recording condition sources (camera matrices and state point, dead flags, health, visible
// drawables, proxy contacts, the network links, alliances and NPC component stamps as the
// test sets them) and her senses' current targets.
//
//   test_target_sense::Rig rig;
//   rig.sources.health[&npc] = 50.0f;
//   EXPECT_TRUE(rig.Check(&zyn::Condition_SenseTargetHealthAbove, 406, 40, false, kLiteral));

#include <map>
#include <set>
#include <vector>

#include "engine/core/statics/Service.h"
#include "engine/instance/Instance.h"
#include "game/player/combat/CombatSenses.h"
#include "game/player/services/reads/PlayerConditionSources.h"
#include "game/player/statecontrol/StateControl.h"
#include "tests/game/player/activities/ActivityRig.h"
#include "tests/game/player/statecontrol/ConditionRecords.h"

namespace test_target_sense {

class FakeSources final : public zyn::PlayerConditionSources {
 public:
  /// An NPC component's first flag bit and time stamp.
  struct NpcStamp {
    bool firstFlag = false;
    uint32_t stampMs = 0;
  };

  // Both camera reads hang on the one hasCamera flag, so a test cannot offer one matrix while the
  // other is absent.
  bool CameraMatrix(zyn::Instance&, zyn::Matrix* out) override { return Give(camera, out); }
  bool ActiveCameraMatrix(zyn::Instance&, zyn::Matrix* out) override { return Give(activeCamera, out); }
  bool CameraStatePoint(zyn::Instance&, zyn::Vector3* out) override {
    if (hasStatePoint) *out = statePoint;
    return hasStatePoint;
  }
  // Membership in the map decides; the stored bool is not read.
  bool IsFlaggedDead(zyn::Instance& object) override { return dead.count(&object) != 0; }
  // An object without an entry makes the read fail and leaves out untouched, which differs from an
  // entry of 0.0, where the read succeeds with no health.
  bool CurrentHealth(zyn::Instance& object, float* out) override {
    const auto found = health.find(&object);
    if (found == health.end()) return false;
    *out = found->second;
    return true;
  }
  bool IsDrawableVisible(zyn::Instance& object) override { return visible.count(&object) != 0; }
  // Returns the number of records written, not the number held: three contacts with a capacity of
  // 2 write two and return 2.
  uint32_t ProxyContacts(zyn::Instance&, zyn::ProxyContactRecord* out, uint32_t capacity) override {
    uint32_t n = 0;
    for (; n < contacts.size() && n < capacity; ++n) out[n] = contacts[n];
    return n;
  }
  zyn::Player* NetLinkedPlayer(zyn::Instance&) override { return linkedTo; }
  zyn::Instance* NetMeleeVictim(zyn::Instance&) override { return meleeVictim; }
  // An object the test did not list reads as alliance 0, the same as one listed with 0.
  int32_t Alliance(zyn::Instance& object) override {
    const auto found = alliances.find(&object);
    return found != alliances.end() ? found->second : 0;
  }
  // Fails for an unlisted NPC and then writes neither output, so a caller must look at the result
  // first.
  bool NpcTimedFlag(zyn::Instance& npc, bool* firstFlag, uint32_t* stampMs) override {
    const auto found = npcStamps.find(&npc);
    if (found == npcStamps.end()) return false;
    *firstFlag = found->second.firstFlag;
    *stampMs = found->second.stampMs;
    return true;
  }
  // Identity gives a test that just raises hasCamera, or overwrites a single row, a known matrix
  // to start from.
  FakeSources() {
    camera.SetIdentity();
    activeCamera.SetIdentity();
  }
  bool hasCamera = false;
  zyn::Matrix camera;
  zyn::Matrix activeCamera;
  bool hasStatePoint = false;
  zyn::Vector3 statePoint;
  std::map<const zyn::Instance*, bool> dead;
  std::map<const zyn::Instance*, float> health;
  std::set<const zyn::Instance*> visible;
  std::vector<zyn::ProxyContactRecord> contacts;
  zyn::Player* linkedTo = nullptr;  ///< every player's network player links this one
  zyn::Instance* meleeVictim = nullptr;
  std::map<const zyn::Instance*, int32_t> alliances;
  std::map<const zyn::Instance*, NpcStamp> npcStamps;

 private:
  bool Give(const zyn::Matrix& m, zyn::Matrix* out) const {
    if (hasCamera) *out = m;
    return hasCamera;
  }
};

struct Rig {
  Rig() : use(zyn::PlayerConditionSourcesSlot(), sources) {}
  // The entry number goes into the record and also picks the cache, so entries that share a
  // handler, such as 643 and 644, keep separate edge history.
  bool Check(zyn::ConditionHandler handler, int16_t entry, uint32_t operand, bool negate = false,
             uint32_t kind = 0) {
    const zyn::StateControlCondition c = test::ConditionRecord(entry, operand, negate, kind);
    return handler(a.sc, &a.sc->Entry(entry).cache, &c);
  }
  // Raises the stamp and leaves the caches alone, so the previous answer is still there for the
  // tests that ask whether a value has just changed.
  void NextCheck() { ++a.sc->checkStamp; }
  test_activities::ActivityRig a;
  FakeSources sources;
  // Declared after sources, so it is built after them and destroyed before them; the slot's
  // registration ends while the object it refers to still exists.
  zyn::ScopedService<zyn::PlayerConditionSources> use;
};

// Her senses' current targets as the test sets them; nothing else is asked.
class SetSenses final : public zyn::CombatSenses {
 public:
  int32_t TargetingOption() override { return 0; }
  void Refresh(zyn::Player&, uint32_t) override {}
  // The bound keeps a sense number of 2 or more from reading past the array.
  zyn::Instance* CurrentTarget(zyn::Player&, uint32_t sense) override { return sense < 2 ? targets[sense] : nullptr; }
  bool CurrentTargetValid(zyn::Player&, uint32_t) override { return true; }
  bool CurrentTargetResting(zyn::Player&, uint32_t) override { return false; }
  void DropTarget(zyn::Player&, uint32_t) override {}
  void UseDefinition(zyn::Player&, uint32_t, int32_t) override {}
  bool IsLocked(zyn::Player&, uint32_t) override { return false; }
  void Unlock(zyn::Player&, uint32_t) override {}
  void LockBest(zyn::Player&, uint32_t) override {}
  void LockOn(zyn::Player&, uint32_t, zyn::Instance&) override {}
  zyn::Instance* Candidate(zyn::Player&, uint32_t) override { return nullptr; }
  bool PassesCandidateTest(zyn::Player&, uint32_t, zyn::Instance&) override { return false; }
  void SetTargetEnabled(zyn::Player&, zyn::Instance&, bool) override {}
  void AddInstance(zyn::Player&, zyn::Instance&) override {}
  zyn::Instance* targets[2] = {nullptr, nullptr};
};

}  // namespace test_target_sense
