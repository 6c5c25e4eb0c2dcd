#pragma once
// A replicated portable object, over the generated NetPortableComponent: the calls that throw
// it and hang it on a zipline. The master sends them; the other stations hand the values to
// the portable component of the game instance the owner mirrors, which replays the throw or
// the slide down the line without sending it again.

#include <cstdint>

#include "game/net/components/NetComponent.h"
#include "game/net/generated/NetPortableComponent_DO.h"
#include "game/net/objects/NetVector3.h"

namespace zyn {

class PortableComponent;

class NetPortableComponent : public Corvane::_DO_NetPortableComponent {
 public:
  using Corvane::_DO_NetPortableComponent::RMC_HangToZipline;
  using Corvane::_DO_NetPortableComponent::RMC_Throw;

  /// The slide from the start down to the end, begun at `initialTime`.
  void RMC_HangToZipline(const NetVector3& vStartPosition, const NetVector3& vEndPosition, uint32_t initialTime);
  /// The throw from `vPosition`, spun about `vRightVec`, at the velocity `vThrowVec`.
  void RMC_Throw(const NetVector3& vPosition, const NetVector3& vRightVec, const NetVector3& vThrowVec);

  /// Binds to the owner's portable component (pending while either is missing).
  void Initialize() override { BindToGameComponent(); }

 protected:
  ISavableComponent* FindGameComponent() const override;

 private:
  /// The portable component of the owner's game instance; null while the owner, its game
  /// instance or the component is missing.
  PortableComponent* FindPortable() const;
};

}  // namespace zyn
