/*
 * Checks that a record is large enough, then views its kind block in place, without copying.
 */
#include "engine/camera/controllers/exploration/ExplorationCameraData.h"

#include "engine/camera/CameraData.h"

namespace zyn {

bool ExplorationCameraDataFits(uint32_t size) {
  // The first test must come first: a size below the header's would make the unsigned subtraction
  // wrap to a huge value and pass.
  return size >= sizeof(CameraDataHeader) && size - sizeof(CameraDataHeader) >= sizeof(ExplorationCameraData);
}

const ExplorationCameraData* AsExplorationData(const CameraDataHeader* header) {
  return reinterpret_cast<const ExplorationCameraData*>(header->KindBlock());
}

}  // namespace zyn
