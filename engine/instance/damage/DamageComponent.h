#pragma once
// The component that makes an instance a source of damage. Code that resolves a hit asks the
// hitting instance's damage component for the amount and type to put in the damage record;
// the definition (DamageDefinition.h) picks a row by the hitting primitive, an entry by the
// target's key, and a rule that turns a measure into the amount.
//
//   zyn::DamageComponent* damage = zyn::CreateDamageComponent(*rock, definition);
//   int32_t type = 0;
//   uint8_t category = 0;
//   int32_t amount = damage->GetDamageForPrimitive(targetKey, &hitPart, speed, type, category, false);
//
// Rule kind 3 measures time from the definition's start event (or from Start) to its stop
// event (or now); the amounts follow the game difficulty (DamageServices).

#include <cstdint>
#include <memory>

#include "engine/core/math/Vector.h"
#include "engine/instance/damage/DamageDefinition.h"
#include "engine/instance/componentcore/SavableComponent.h"

namespace zyn {

class EventListener;
class Instance;

/// The part of the hitting instance a hit came from: a collision primitive, or a contact
/// without one.
struct DamageHitPart {
  bool hasPrimitive = false;
  bool hasContact = false;
  uint32_t primitiveKind = 0;
  int32_t subGroup = kDamageNoSubGroup;
};

class DamageComponent final : public ISavableComponent {
 public:
  /// Bits of a row's flag byte.
  static constexpr uint8_t kRowDisabled = 0x1;
  static constexpr uint8_t kRowOverridden = 0x2;
  /// The row index of no row.
  static constexpr int32_t kNoRow = -1;

  DamageComponent();
  /// Frees the row flags and override values and deletes both listeners.
  ~DamageComponent() override;

  /// Binds the component to its owner and definition: per-row switches cleared, start
  /// position taken, the rule-3 timer's listeners made and the timer started when asked.
  void Start(Instance* instance, const DamageDefinition* definition);

  /// The first row whose primitive kind and sub-group match the part; kNoRow for none.
  int32_t FindRowForPrimitive(const DamageHitPart* part) const;
  /// The amount row `row` deals to a target of `key` at measure x (0 = no damage); writes
  /// the damage type and the category. Relative asks for relative mode of rule kind 5.
  int32_t GetDamage(uint32_t key, int32_t row, float x, int32_t& type, uint8_t& category, bool relative) const;
  /// GetDamage for the row of the hitting part.
  int32_t GetDamageForPrimitive(uint32_t key, const DamageHitPart* part, float x, int32_t& type, uint8_t& category,
                                bool relative) const;
  /// The definition's bonus value; a trait-gated bonus only when the player who fired the
  /// owning projectile has the trait. 0 without definition or owner.
  int32_t GetBonus() const;

  /// Row switches (rows outside the definition are ignored).
  void DisableRow(int32_t row);
  void EnableRow(int32_t row);
  void SetRowOverride(int32_t row, int32_t value);

  /// The rule-3 timer's events.
  void OnStartEvent();
  void OnStopEvent();

  Instance* owner = nullptr;
  uint32_t zeroWord0 = 0;
  const DamageDefinition* definition = nullptr;
  std::unique_ptr<uint8_t[]> rowFlags;         ///< null when the definition has no rows
  std::unique_ptr<int32_t[]> overrideValues;
  uint32_t zeroWord1 = 0;
  Vector3 startPosition = {};
  uint32_t startTime = 0;
  uint32_t stopTime = 0;  ///< 0 = still running
  std::unique_ptr<EventListener> startListener;
  std::unique_ptr<EventListener> stopListener;

 private:
  bool RowInRange(int32_t row) const;
  float RuleValue(uint32_t kind, const DamageRuleParameters& rule, int32_t row, float x, bool relative) const;
  float DistanceTravelled() const;
  float ElapsedSeconds() const;
};

}  // namespace zyn
