/*
 * Builds a small world in which fires run against scripted surroundings and what they announce
 * ends up as text in one ordered log. FireScene::Object places an instance, attaches seven
 * transition listeners and creates its fire from bytes written out of a Burnable description; the
 * instance also joins the list that the scripted box search walks. Messages and transitions arrive
 * through plain functions without a scene argument, so they find the log through a global, which
 * ties the helpers to one live scene at a time. Tests drop the set-up lines with Take(), step the
 * fire by hand and compare the next Take() with exact lines.
 */
#pragma once
// A small burning world: instances with flammable components whose fires are the game's, a
// scripted fire world (markers at the owner, a chosen set of instances in the box, walls that
// block sight to chosen instances, a settable clock) and one log of what the fires tell the
// world: transition events ("T44"), stimuli ("S40000", hex) and damage ("D<uid> <amount>").
//
//   FireScene scene;
//   zyn::GameFlammableState& crate = scene.Fire(scene.Burnable(20, {0, 0, 0}, CrateData()));

#include <cstdint>
#include <cstdio>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/core/events/EventListener.h"
#include "engine/core/events/EventSystem.h"
#include "engine/instance/Instance.h"
#include "engine/instance/components/health/DamageInfo.h"
#include "engine/instance/components/FlammableComponentArray.h"
#include "game/components/fire/FireWorld.h"
#include "game/components/fire/GameFlammableState.h"
#include "game/physics/families/reactions/FlammableParts.h"
#include "game/physics/families/reactions/ReactionMessages.h"
#include "tests/support/InstanceFixtures.h"
#include "tests/support/PlacedLayout.h"
#include "tools/packer/objects/combat/FlammableDataWriter.h"

namespace fire_test {

using zyn::Instance;
using zyn::Vector3;

// Points at the live scene's log, or is null between scenes. A second scene alive at once would
// take over the first one's lines, and its destructor would leave both without a log.
inline std::vector<std::string>* g_log = nullptr;

inline void Log(const std::string& line) {
  if (g_log != nullptr) g_log->push_back(line);
}

inline void HearMessage(Instance* instance, uint32_t id, const void* data) {
  if (id == zyn::kEventPresentStimulus && data != nullptr) {
    char text[16];
    std::snprintf(text, sizeof text, "S%x", static_cast<const zyn::StimulusRecord*>(data)->mask);
    Log(text);
  } else if (id == zyn::MakeEventId("evObjectDamaged") && data != nullptr) {
    Log("D" + std::to_string(instance->uniqueId) + " " +
        std::to_string(static_cast<const zyn::DamageInfo*>(data)->amount));
  }
}

/// Hears one "ObjTrans_<n>" on one instance.
class HeardTransition final : public zyn::EventListener {
 public:
  HeardTransition(int32_t number, const Instance& on)
      : zyn::EventListener(Name(number).c_str(), &on, &Heard, static_cast<uint32_t>(number), 0,
                           kRegistered | kImmediate),
        number_(number) {}

 private:
  static std::string Name(int32_t number) { return "ObjTrans_" + std::to_string(number); }
  static void Heard(zyn::EventListener* listener, zyn::EventId, zyn::Msg* msg) {
    std::string line = "T" + std::to_string(static_cast<HeardTransition*>(listener)->number_);
    // Only the first payload byte is shown: transition 52 sent with a byte of 1 reads "T52=1", and
    // a transition without payload reads just "T44".
    if (msg != nullptr && msg->GetPayload() != nullptr) {
      line += "=" + std::to_string(*static_cast<const uint8_t*>(msg->GetPayload()));
    }
    Log(line);
  }
  int32_t number_;
};

class ScriptedFireWorld final : public zyn::FireWorld {
 public:
  Vector3 MarkerPosition(Instance& owner, int32_t) override { return owner.position; }
  // Tests the position alone, bounds included, and ignores an instance's size. Hits come in the
  // order they were added, and those beyond the capacity are dropped, so the returned count never
  // exceeds it.
  uint32_t InstancesInBox(const Vector3& low, const Vector3& high, Instance** out, uint32_t capacity) override {
    uint32_t count = 0;
    for (Instance* instance : inBox) {
      const Vector3& p = instance->position;
      if (count < capacity && p.x >= low.x && p.x <= high.x && p.y >= low.y && p.y <= high.y && p.z >= low.z &&
          p.z <= high.z) {
        out[count++] = instance;
      }
    }
    return count;
  }
  // The answer depends only on whether the ignored instance is in `walled`; the two points play no
  // part. The mask of each call is kept for a test to check.
  bool SightBlocked(const Vector3&, const Vector3&, uint32_t mask, Instance& ignore) override {
    masks.push_back(mask);
    return walled.count(&ignore) != 0;
  }
  Vector3 TestPoint(Instance& target, const Vector3&) override { return target.position; }
  Instance* Carrier(Instance&) override { return carrier; }
  bool NpcFireImmune(Instance& npc) override { return immune.count(&npc) != 0; }
  uint32_t NowMs() override { return now; }
  void Threaten(Instance& owner, float rangeA, float) override {
    Log("threat " + std::to_string(owner.uniqueId) + " " + std::to_string(static_cast<int>(rangeA)));
  }

  std::vector<Instance*> inBox;
  std::set<Instance*> walled;
  std::set<Instance*> immune;
  Instance* carrier = nullptr;
  uint32_t now = 0;
  std::vector<uint32_t> masks;
};

/// A fire of one flame point of `radius` at the owner.
inline packer::FlammableDataContents Burnable(float fuel, float resistance, float radius) {
  packer::FlammableDataContents data;
  data.fire.initialFuel = fuel;
  data.fire.burnRate = 30.0f;  // one unit a 30 Hz frame
  data.fire.heatPerContact = 30.0f;
  // Zero lets a heated fire ignite on its next step; a negative value makes one that never
  // ignites.
  data.fire.ignitionResistance = resistance;
  data.fire.resistanceRecovery = 3.0f;
  data.fire.flamePoints.push_back({0, 0, radius});
  return data;
}

class FireScene {
 public:
  // The parts slot is read before the body installs the flammable states, so the destructor can
  // put back what was there.
  FireScene() : previousParts_(zyn::FlammablePartsSlot().Get()) {
    g_log = &log;
    zyn::InitEventSystem();
    zyn::ConstructFlammableComponentArray();
    zyn::InstallFlammableStates();
  }
  ~FireScene() {
    // Listeners go first, then components, while the instances and the placed data they were made
    // from still exist. g_log is cleared last, so lines sent during this teardown still have a log
    // to land in.
    heard_.clear();
    zyn::TearDownFlammableComponentArray();
    zyn::SetFlammableStateCreator(nullptr);
    zyn::FlammablePartsSlot().Install(previousParts_);
    g_log = nullptr;
  }
  FireScene(const FireScene&) = delete;
  FireScene& operator=(const FireScene&) = delete;

  /// A flammable instance at `at`, heard by the log.
  Instance& Object(uint32_t uniqueId, const Vector3& at, const packer::FlammableDataContents& contents) {
    Instance& instance = world.Add(uniqueId, &HearMessage);
    instance.position = at;
    packer::ByteLayout layout;
    packer::AppendFlammableData(layout, contents);
    placed_.push_back(std::make_unique<::test::PlacedLayout>(layout));
    // Listening starts before the fire is created, so transitions sent by its set-up are logged as
    // well.
    for (const int32_t n : {44, 46, 47, 48, 50, 51, 52}) heard_.push_back(std::make_unique<HeardTransition>(n, instance));
    zyn::CreateFlammableComponent(instance, placed_.back()->As<zyn::FlammableData>(0));
    fireWorld.inBox.push_back(&instance);
    return instance;
  }
  /// A plain instance (no fire) at `at` that hears damage.
  Instance& Bystander(uint32_t uniqueId, const Vector3& at, uint16_t flags = 0) {
    Instance& instance = world.Add(uniqueId, &HearMessage);
    instance.position = at;
    instance.flags = static_cast<uint16_t>(instance.flags | flags);
    fireWorld.inBox.push_back(&instance);
    return instance;
  }
  static zyn::GameFlammableState& Fire(Instance& instance) { return *zyn::FindGameFlammableState(&instance); }
  // Swapping leaves the vector itself in place, so g_log stays valid and later lines start from an
  // empty log.
  std::vector<std::string> Take() {
    std::vector<std::string> taken;
    taken.swap(log);
    return taken;
  }

  std::vector<std::string> log;
  ::test::InstanceWorld world;
  ScriptedFireWorld fireWorld;
  zyn::ScopedService<zyn::FireWorld> useWorld{zyn::FireWorldSlot(), fireWorld};

 private:
  zyn::FlammableParts& previousParts_;
  std::vector<std::unique_ptr<::test::PlacedLayout>> placed_;
  std::vector<std::unique_ptr<HeardTransition>> heard_;
};

}  // namespace fire_test
