/*
 * Takes the HealthHost slot for as long as the object lives and turns the calls of health
 * components into plain values that tests compare. Lists such as events and scriptHooks grow in
 * call order until a test clears them, while lastChange, lastArmourAmount and record keep only the
 * latest payload. Events are sorted by id, but most payloads are recognised by their size. Named
 * values go into a map that later reads are answered from, so a component gets back what it wrote.
 */
#pragma once
// A HealthHost that keeps what health components tell it: events (with the health-changed
// words, the armour payload's amount and the damage record's address), named values, script
// hook calls, segment switches and player-marker states.

#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "engine/core/events/EventManager.h"
#include "engine/instance/components/health/HealthComponent.h"
#include "engine/instance/components/health/HealthHost.h"

namespace test {

class RecordingHealthHost final : public zyn::HealthHost {
 public:
  RecordingHealthHost() : use_(zyn::HealthHostSlot(), *this) {}

  void SendEvent(zyn::Instance& /*owner*/, zyn::EventId id, const void* payload, uint32_t size) override {
    events.push_back(id);
    if (id == zyn::MakeEventId("ArmorInvulnerableHit")) armourEvents.push_back("invulnerable");
    if (id == zyn::MakeEventId("ArmorDestroy")) armourEvents.push_back("destroy");
    if (id == zyn::MakeEventId("ArmorHitButNotDestroyed")) armourEvents.push_back("hit");
    // The id is already recorded at this point, so events without a payload still count and only
    // the decoding is skipped.
    if (payload == nullptr) return;
    if (size == kChangedPayloadSize) {
      // The payload is six 32-bit words, 24 bytes, of which words 1 to 3 are kept. A drop from 100
      // to 30 leaves health 30 and delta -70.
      const auto* words = static_cast<const int32_t*>(payload);
      lastChange = {words[1], words[2], words[3]};
    }
    if (size == sizeof(zyn::ArmourPayload)) lastArmourAmount = static_cast<const zyn::ArmourPayload*>(payload)->amount;
    if (id == zyn::MakeEventId("Notify_Message_ReceiveDamage") && size == sizeof(void*)) {
      // The payload is itself a pointer, and only that address is copied. A test may compare it
      // later but may read through it only while the sender's record lives.
      std::memcpy(&record, payload, sizeof record);
    }
  }
  void WriteNamedValue(zyn::Instance& /*owner*/, const char* name, const zyn::VariableSlot& value) override {
    values.insert_or_assign(name, value);
    if (std::string(name) == "health_state") state = value.GetInt();
    if (std::string(name) == "health_percent") percent = value.GetFloat();
  }
  zyn::VariableSlot ReadNamedValue(zyn::Instance& /*owner*/, const char* name) override {
    const auto found = values.find(name);
    // A name that was not written before reads as integer 0.
    return found != values.end() ? found->second : zyn::VariableSlot::Int(0);
  }
  void ScriptHealthHook(zyn::Instance& /*owner*/, int32_t delta) override { scriptDeltas.push_back(delta); }
  void ScriptArmourHook(zyn::Instance& /*owner*/, bool destroyed) override {
    scriptHooks.push_back(destroyed ? "armour destroyed" : "armour");
  }
  void ScriptDamageHook(zyn::Instance* attacker, zyn::Instance& /*victim*/, int32_t amount, int32_t type) override {
    scriptHooks.push_back(std::string(attacker != nullptr ? "damage by attacker " : "damage ") +
                          std::to_string(amount) + "/" + std::to_string(type));
  }
  void ScriptDeathHook(zyn::Instance& /*owner*/) override { scriptHooks.push_back("death"); }
  void OnRegenerationStart(zyn::Instance& /*player*/, const zyn::DamageInfo& /*lastDamage*/) override {
    ++regenerationStarts;
  }
  void SetAttachedSegmentBit(zyn::Instance& /*owner*/, int32_t segment, bool on) override {
    segments.push_back((on ? "+" : "-") + std::to_string(segment));
  }
  void ShowPlayerMarker(zyn::Instance& /*owner*/, int32_t markerState) override { markerStates.push_back(markerState); }

  struct Change {
    int32_t health, percent, delta;
  };
  static constexpr uint32_t kChangedPayloadSize = 24;
  std::vector<zyn::EventId> events;
  std::vector<std::string> armourEvents;
  Change lastChange = {0, 0, 0};
  int32_t lastArmourAmount = 0;
  const zyn::DamageInfo* record = nullptr;
  std::map<std::string, zyn::VariableSlot> values;
  // Here and in percent, -1 marks a value not yet written, since 0 can be a real one.
  int32_t state = -1;
  float percent = -1.0f;
  std::vector<int32_t> scriptDeltas;
  std::vector<std::string> scriptHooks;
  int32_t regenerationStarts = 0;
  std::vector<std::string> segments;
  std::vector<int32_t> markerStates;

 private:
  zyn::ScopedService<zyn::HealthHost> use_;
};

}  // namespace test
