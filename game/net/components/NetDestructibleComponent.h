#pragma once
// A replicated destructible component: whether the object is destroyed and whether its
// children went with it. Only the first destruction is replicated.
//
//   net->SetDestroyed(true);            // the master: sent at once
//   duplica->ApplyTo(*component);       // a duplica's component breaks as the master's did

#include "game/net/components/NetComponent.h"
#include "game/net/generated/NetComponentBase_DO_NetDestructibleComponent.h"

namespace zyn {

class DestructibleComponent;

class NetDestructibleComponent : public Corvane::_DO_NetDestructibleComponent {
 public:
  /// Master, not in transition, not destroyed yet: records the children flag and the
  /// destruction and sends them at once; false when nothing was recorded.
  bool SetDestroyed(bool children);
  /// Breaks the game component as the master's broke (nothing before a destruction).
  void ApplyTo(DestructibleComponent& component) const;
  /// Binds to the owner's destructible and applies the state that arrived (pending while
  /// either is missing).
  void Initialize() override;
  /// A twin left master without its component deletes itself.
  void OnOperationEnd(Corvane::DOOperation& operation) override { DeleteWhenOrphaned(operation); }
  /// The duplica's component, when it has one: what a received state is applied to.
  DestructibleComponent* FindDestructible() const;

 protected:
  ISavableComponent* FindGameComponent() const override;
};

}  // namespace zyn
