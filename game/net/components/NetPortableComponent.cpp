#include "game/net/components/NetPortableComponent.h"

#include "engine/core/math/Vector.h"
#include "engine/instance/components/PortableComponent.h"
#include "game/components/families/portable/PortableCarry.h"
#include "game/net/components/ComponentOwner.h"
#include "game/net/instances/NetInstance.h"

namespace zyn {

PortableComponent* NetPortableComponent::FindPortable() const {
  const NetInstance* owner = FindOwnerInstance(*this);
  return owner != nullptr ? FindPortableComponent(owner->GetGameInstance()) : nullptr;
}

void NetPortableComponent::RMC_HangToZipline(const NetVector3& vStartPosition, const NetVector3& vEndPosition,
                                             uint32_t initialTime) {
  if (PortableComponent* portable = FindPortable())
    ReplayPortableSlide(*portable, ToVector3(vStartPosition), ToVector3(vEndPosition), initialTime);
}

void NetPortableComponent::RMC_Throw(const NetVector3& vPosition, const NetVector3& vRightVec,
                                     const NetVector3& vThrowVec) {
  if (PortableComponent* portable = FindPortable())
    ReplayPortableThrow(*portable, ToVector3(vPosition), ToVector3(vRightVec), ToVector3(vThrowVec));
}

}  // namespace zyn
