#pragma once
// A replicated health component: hit points, the timed state and the armour pieces, each
// sent when its master asks for it. Damage always goes out; healing only once it reaches
// another fiftieth of the maximum, so regeneration does not flood the session.
//
//   net->SetHealth(40, 100);            // the master's game component: a change requested
//   net->PostUpdate();                  // the master frame sends what was requested
//   duplica->PreUpdate(); duplica->ApplyArmor(component);   // a duplica's game component follows

#include <cstdint>

#include "game/net/components/NetComponent.h"
#include "game/net/generated/NetComponentBase_DO_NetHealthComponent.h"

namespace zyn {

class HealthComponent;

class NetHealthComponent : public Corvane::_DO_NetHealthComponent {
 public:
  /// Healing is replicated in steps of the maximum over this.
  static constexpr int32_t kHealingSteps = 50;

  /// Master, not in transition: stores the health; a lower value always requests an update,
  /// a higher one only when it reaches another fiftieth of `maximum` (every change when the
  /// maximum is not positive).
  void SetHealth(int32_t value, int32_t maximum);
  /// Master: stores the health component's first value and requests an update.
  void SetHealthValue0(int32_t value);
  /// Master: stores the timed state's end (session time) and duration (ms), requests an update.
  void SetTimedState(uint64_t end, uint32_t duration);
  /// Master: appends an armour state and requests the armour's update.
  void AddArmorState(bool flag, int32_t value);
  /// Master: the value or flag of an existing armour state; an equal value, an index past
  /// the states or a station that is not the settled master records nothing (false).
  bool SetArmorValue(uint32_t index, int32_t value);
  bool SetArmorFlag(uint32_t index, bool flag);

  /// Duplica: the received health, timed state and armour into the game component (only
  /// the armour slots it has).
  void ApplyTo(HealthComponent& component) const;
  /// The master frame: sends the datasets whose update was requested.
  void PostUpdate() override;
  /// The duplica frame: the received health and timed state into the game component.
  void PreUpdate() override;
  /// Binds to the owner's health component and applies what arrived (pending while either
  /// is missing).
  void Initialize() override;
  /// A twin left master without its component deletes itself.
  void OnOperationEnd(Corvane::DOOperation& operation) override { DeleteWhenOrphaned(operation); }
  /// The owner line, then "\n    m_Data(%d)".
  void DebugDumpDataSets() override;

 protected:
  ISavableComponent* FindGameComponent() const override;

 private:
  void RequestArmor();
  void ApplyHealthTo(HealthComponent& component) const;
};

}  // namespace zyn
