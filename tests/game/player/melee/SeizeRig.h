#pragma once
// The rig of the seize tests: an NPC attacker (the melee rig's, with its state control) and
// an NPC defender with a state control of its own, both recording the messages they receive;
// seize moves written by the packer's melee writer and named by entry 653; a settable
// network role (offline by default) and a fake replicated seize that records its remote methods.
//
//   test::SeizeRig s;
//   s.Load({move});
//   s.Start();                       // 343 Enter on the attacker, 344 Enter on the defender
//   s.clock() += 500; s.Frame();      // 343 Update, then 344 Update

#include <string>
#include <vector>

#include "engine/core/events/EventManager.h"
#include "engine/instance/InstanceArray.h"
#include "engine/instance/componentcore/InstanceComponents.h"
#include "game/player/melee/MeleeAttack.h"
#include "game/player/melee/seize/SeizeMeter.h"
#include "game/player/melee/seize/SeizeMoveTree.h"
#include "game/player/melee/seize/SeizeSession.h"
#include "game/player/services/objects/SeizeServices.h"
#include "game/player/statecontrol/StateControl.h"
#include "tests/game/player/SessionNetwork.h"
#include "tests/game/player/melee/MeleeRig.h"

namespace test {

/// Messages as (receiver, event id) in the order they arrived.
struct SeizeMessage {
  zyn::Instance* to;
  uint32_t id;
};
inline std::vector<SeizeMessage>& SeizeMessages() {
  static std::vector<SeizeMessage> messages;
  return messages;
}
inline void RecordSeizeMessage(zyn::Instance* to, uint32_t id, const void*) { SeizeMessages().push_back({to, id}); }

/// A replicated seize that records its remote methods as text.
class RecordingNetSeize final : public zyn::NetSeizeLink {
 public:
  zyn::NetSeizeData RefreshDataset() override { return data; }
  zyn::Instance* PlayerInstance() override { return player; }
  bool PlayerInput(int32_t action) override {
    calls.push_back("input " + std::to_string(action));
    return true;
  }
  void FollowUp(bool attacker, int32_t index, uint64_t) override {
    calls.push_back("followup " + std::to_string(attacker) + " " + std::to_string(index));
  }
  void StateWaiting(bool zero, bool max) override {
    calls.push_back("waiting " + std::to_string(zero) + std::to_string(max));
  }
  void SetResults(int32_t a, int32_t d, int32_t state) override {
    calls.push_back("results " + std::to_string(a) + " " + std::to_string(d) + " " + std::to_string(state));
  }
  void SetActionBegin() override { calls.push_back("begin"); }
  void SetResultDeath(bool a, bool d) override { calls.push_back("death " + std::to_string(a) + std::to_string(d)); }
  void UpdateMeter(float meter) override { calls.push_back("meter " + std::to_string(static_cast<int>(meter))); }
  void Abort() override { calls.push_back("abort"); }
  int32_t TakeRemoteInput() override {
    const int32_t r = remoteInput;
    remoteInput = -1;
    return r;
  }
  float ExchangeSeenMeter(float meter) override {
    const float seen = seenMeter;
    seenMeter = meter;
    return seen;
  }
  zyn::NetSeizeData data;
  zyn::Instance* player = nullptr;
  std::vector<std::string> calls;
  int32_t remoteInput = -1;
  float seenMeter = 0.0f;
};

/// Network time, replicated seizes and rumble as the test sets them.
class FakeSeizeServices final : public zyn::SeizeServices {
 public:
  uint64_t NetworkTimeMs() override { return networkTime; }
  bool CreateNetSeize(zyn::Instance&, zyn::Instance&, int32_t index, bool, uint64_t start) override {
    created.push_back({index, start});
    return createResult;
  }
  zyn::NetSeizeLink* FindNetSeize(zyn::Instance&, zyn::Instance*) override { return present ? &net : nullptr; }
  void StopRumbleEffect(void* effect, uint32_t) override { stopped.push_back(effect); }
  uint64_t networkTime = 0;
  bool createResult = true;
  bool present = false;
  RecordingNetSeize net;
  std::vector<std::pair<int32_t, uint64_t>> created;
  std::vector<void*> stopped;
};

class SeizeRig {
 public:
  SeizeRig() : useRole_(zyn::PlayerNetworkSlot(), role), useServices_(zyn::SeizeServicesSlot(), services) {
    SeizeMessages().clear();
    a = m.attacker;
    d = m.target;
    m.MakeNpc(*d);
    defenderControl = &m.rig.Make(m.rig.Load({DefenderDefinition()}), 0);
    defenderControl->owner = d;
    m.npcs.controls[d] = defenderControl;
    m.npcs.targets[a] = d;
    zyn::GetObjectComponent(a)->handlers.message = &RecordSeizeMessage;
    zyn::GetObjectComponent(d)->handlers.message = &RecordSeizeMessage;
  }
  ~SeizeRig() { m.control->Entry(zyn::kEntrySeizeMoveTree).value = nullptr; }
  SeizeRig(const SeizeRig&) = delete;
  SeizeRig& operator=(const SeizeRig&) = delete;

  static packer::StateControlDefinitionSource DefenderDefinition() {
    packer::StateControlDefinitionSource source;
    source.states = {packer::StateSource{}};
    return source;
  }

  /// Writes the moves and names move `root` on entry 653.
  void Load(const std::vector<packer::SeizeMoveSource>& moves, size_t root = 0) {
    m.Load({}, moves);
    tree.entryId = zyn::kEntrySeizeMoveTree;
    tree.type = zyn::StateControlValue::kInt;
    tree.payload = zyn::Ptr32<const zyn::SeizeMove>(m.Move(root)).Word();
    m.control->Entry(zyn::kEntrySeizeMoveTree).value = &tree;
  }

  uint32_t& clock() { return m.rig.clock.playMs; }
  void Start() {
    zyn::Seize_Attacker_Enter(m.control);
    zyn::Seize_Defender_Enter(defenderControl);
  }
  /// One frame of both sides' updates.
  void Frame() {
    m.control->framesInState += 1;
    defenderControl->framesInState += 1;
    zyn::Seize_Attacker_Update(m.control);
    zyn::Seize_Defender_Update(defenderControl);
  }
  zyn::SeizeParticipant& A() { return *zyn::GetSeizeParticipant(a); }
  zyn::SeizeParticipant& D() { return *zyn::GetSeizeParticipant(d); }
  zyn::SeizeSession& S() { return *zyn::GetSeizeSession(a); }

  /// The receivers of an event, in order.
  static std::vector<zyn::Instance*> Receivers(const char* name) {
    std::vector<zyn::Instance*> out;
    const uint32_t id = zyn::EventManager::MakeEventId(name);
    for (const SeizeMessage& message : SeizeMessages()) {
      if (message.id == id) out.push_back(message.to);
    }
    return out;
  }

  MeleeRig m;
  NetworkRole role;
  FakeSeizeServices services;
  zyn::Instance* a = nullptr;
  zyn::Instance* d = nullptr;
  zyn::StateControl* defenderControl = nullptr;
  zyn::StateControlValue tree{};

 private:
  zyn::ScopedService<zyn::PlayerNetwork> useRole_;
  zyn::ScopedService<zyn::SeizeServices> useServices_;
};

/// A leaf move with a struggle of the given shape: the meter from `initial` to `maximum`,
/// begin and check delays in seconds, a time limit when `duration` is above 0.
inline packer::SeizeMoveSource SeizeLeaf(float initial, float maximum, float beginDelay, float checkDelay,
                                         float duration = 0.0f) {
  packer::SeizeMoveSource move;
  move.record.activeId = 7;
  move.record.initialMeter = initial;
  move.record.meterMaximum = maximum;
  move.record.beginDelay = beginDelay;
  move.record.checkDelay = checkDelay;
  move.record.timed = duration > 0.0f ? 1 : 0;
  move.record.duration = duration;
  return move;
}

/// A role's continuous input of `rate` per step, stepping every `interval` seconds.
inline void Continuous(zyn::SeizeSide& side, float rate, float interval) {
  side.inputKind = zyn::SeizeSide::kContinuous;
  side.input.step = rate;
  side.input.easyBonus = interval;
}

}  // namespace test
