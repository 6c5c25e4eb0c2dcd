#include "game/net/components/NetPortableComponent.h"

#include "game/net/components/ComponentOwner.h"

namespace zyn {

namespace {
NetPortableComponent::Point PortablePoint(const NetVector3& vector) { return {vector.m_x, vector.m_y, vector.m_z}; }
}  // namespace

void NetPortableComponent::RMC_HangToZipline(const NetVector3& vStartPosition, const NetVector3& vEndPosition,
                                             uint32_t initialTime) {
  if (FindOwnerInstance(*this) == nullptr) return;
  lastMove_ = {"RMC_HangToZipline", PortablePoint(vStartPosition), PortablePoint(vEndPosition), {}, initialTime};
}

void NetPortableComponent::RMC_Throw(const NetVector3& vPosition, const NetVector3& vRightVec,
                                     const NetVector3& vThrowVec) {
  if (FindOwnerInstance(*this) == nullptr) return;
  lastMove_ = {"RMC_Throw", PortablePoint(vPosition), PortablePoint(vRightVec), PortablePoint(vThrowVec), 0};
}

}  // namespace zyn
