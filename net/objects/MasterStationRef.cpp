/*
 * Copies master station references and orders their wrapping 8-bit versions.
 */
#include "net/objects/MasterStationRef.h"

namespace Corvane {

MasterStationRef& MasterStationRef::operator=(const MasterStationRef& other) {
  m_refMasterStationRef = other.m_refMasterStationRef;
  m_byVersion = other.m_byVersion;
  return *this;
}

bool MasterStationRef::IsNewerVersion(uint8_t incoming, uint8_t current) {
  constexpr int kHalfRange = 128;
  int d = int{incoming} - int{current};
  if (d > -kHalfRange && d < kHalfRange) return d > 0;
  // Version 2 against 250 gives d = -248, outside the half range; 2 < 250, so 2 is newer.
  return incoming < current;
}

}  // namespace Corvane
