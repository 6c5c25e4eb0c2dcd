/*
 * Receives the throw and zipline calls of a replicated portable and replays them on the local game
 * object. Each handler looks the portable component up anew and converts the network vectors to
 * engine vectors before passing them on.
 */
#include "game/net/components/NetPortableComponent.h"

#include "engine/core/math/Vector.h"
#include "engine/instance/components/PortableComponent.h"
#include "game/components/families/portable/PortableCarry.h"
#include "game/net/objects/NetVector3.h"

namespace zyn {

PortableComponent* NetPortableComponent::FindPortable() const { return FindPortableComponent(GetOwnerInstance()); }

ISavableComponent* NetPortableComponent::FindGameComponent() const { return FindPortable(); }

void NetPortableComponent::RMC_HangToZipline(const NetVector3& vStartPosition, const NetVector3& vEndPosition,
                                             uint32_t initialTime) {
  // A call that arrives while the owner, its game instance or the component is missing is dropped,
  // not kept for later.
  if (PortableComponent* portable = FindPortable())
    ReplayPortableSlide(*portable, FromNetVector(vStartPosition), FromNetVector(vEndPosition), initialTime);
}

void NetPortableComponent::RMC_Throw(const NetVector3& vPosition, const NetVector3& vRightVec,
                                     const NetVector3& vThrowVec) {
  if (PortableComponent* portable = FindPortable())
    ReplayPortableThrow(*portable, FromNetVector(vPosition), FromNetVector(vRightVec), FromNetVector(vThrowVec));
}

}  // namespace zyn
