#pragma once
// The gameplay components that are little more than a value with its owner: the team an
// instance fights for, its network-sync value, its consumable block, its sensible
// definition and its spatial-awareness definition. None saves or replicates anything of its
// own; their users read and write the fields. The arrays that hold them are in
// GameplayComponentArrays.h.
//
//   if (const zyn::TeamComponent* team = zyn::FindTeamComponent(npc)) side = team->team;

#include <cstdint>

#include "engine/instance/componentcore/SavableComponent.h"
#include "game/components/neighbours/NetComponentNeighbour.h"

namespace zyn {

class Instance;

/// The team an instance belongs to, from its team definition's first word.
class TeamComponent final : public ISavableComponent {
 public:
  Instance* owner = nullptr;
  int32_t team = 0;
};

/// The net-sync value of an instance's object data (never zero).
class NetSyncComponent final : public ISavableComponent {
 public:
  uint32_t value = 0;
  Instance* owner = nullptr;
};

/// The consumable block of an object's data: the amount it starts with, its maximum and the
/// rates (per second) it drains and fills at.
struct ConsumableRecord {
  float initialAmount;
  float maximum;
  float decayRate;
  float gainRate;
};
static_assert(sizeof(ConsumableRecord) == 16);

/// A consumable object: an amount that drains and fills over time, kept as a base amount at a
/// base time with the two rates, so reading it never steps anything. The owner hears
/// "evConsumableComponentIsEmpty"/"...IsFull" and the fill and drain starts and stops.
///
///   consumable->now = clockMs;  consumable->Update();   // each frame
///   float left = consumable->GetAmount();
class ConsumableComponent final : public ISavableComponent {
 public:
  /// Takes the record; on a station that owns the consumable, starts from its amounts.
  void Init(Instance& ownerInstance, const ConsumableRecord& record);
  /// The amount at `now`: 0 before the base time, clamped to [0, maximum].
  float GetAmount() const;
  /// GetAmount as a percentage of the maximum (0 when the maximum is 0 or less).
  float GetPercent() const { return GetAmount() * percentFactor; }
  /// Restarts the curve from x (clamped) at now.
  void SetAmount(float x);
  void AddAmount(float delta) { SetAmount(GetAmount() + delta); }
  /// Changes a rate; the curve continues from the present amount.
  void SetDecayRate(float rate);
  void SetGainRate(float rate);
  /// The frame step at `now`: full and empty, fill and drain starts and stops.
  void Update();
  /// The public change: applied here offline; in a session a request to the replicated
  /// object, whose master applies it. Rate changes to the present rate ask nothing.
  void Change(ConsumableRequest request, float value);
  /// Host only: creates and publishes the replicated object with the present values.
  void CreateNetObject() override;

  Instance* owner = nullptr;
  const void* block = nullptr;
  uint32_t now = 0;  ///< game time in ms, set each frame
  float percentFactor = 0.0f;
  float baseAmount = 0.0f;
  uint32_t baseTime = 0;
  float decayRate = 0.0f;
  float gainRate = 0.0f;
  float lastAmount = 0.0f;   ///< the amount at the previous step
  float lastRate = 0.0f;     ///< gain - decay at the previous step
  float rememberedAmount = 0.0f;
  uint8_t reported = 0;  ///< the fill rate was reported once

 private:
  float Maximum() const;
  /// The fill or drain stopped: the owner hears it, and a station that owns the consumable
  /// reports the rate it filled at.
  void Stopped();
};

/// What lets NPC senses perceive an instance: its owner (the key the sensing service knows
/// it by), its sensible data in the object data (SensibleData.h) and the overrides game code
/// sets. Its queries are in SensibleQueries.h.
class SensibleComponent final : public ISavableComponent {
 public:
  /// Bits of `overrideFlags`.
  static constexpr uint8_t kRangeOverridden = 0x1;
  static constexpr uint8_t kSecondValueOverridden = 0x2;

  SensibleComponent() = default;
  /// Unregisters the owner from the sensing service; clears the owner.
  ~SensibleComponent() override;
  SensibleComponent(const SensibleComponent&) = delete;
  SensibleComponent& operator=(const SensibleComponent&) = delete;

  Instance* owner = nullptr;
  const void* definition = nullptr;
  float rangeOverride = 0.0f;
  float secondValueOverride = 0.0f;
  float optionalValue = 0.0f;
  uint8_t optionalValueValid = 0;
  uint8_t overrideFlags = 0;
};

/// What an instance knows of the space around it: a plain record (no savable base) with its
/// owner, its definition and the data the definition carries.
struct SpatialAwarenessComponent {
  Instance* owner = nullptr;
  const void* definition = nullptr;
  const void* data = nullptr;
};

}  // namespace zyn
