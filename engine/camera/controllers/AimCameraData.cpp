/*
 * Checks that a camera data record really contains its aim block and the tables that block points
 * to, then gives typed access to them. AsAimData and AimProfile test no sizes, so
 * AimCameraDataFits has to succeed before either is used.
 */
#include "engine/camera/controllers/AimCameraData.h"

#include "engine/camera/CameraData.h"

namespace zyn {

namespace {

// Whether `count` records of `bytes` each at `address` lie inside [begin, end), aligned.
bool Inside(uintptr_t address, uint64_t bytes, uint64_t count, uintptr_t begin, uintptr_t end) {
  if (address % alignof(float) != 0 || address < begin || address > end) return false;
  // The earlier test guarantees address <= end, so the subtraction cannot wrap, and no end address
  // is computed that could overflow.
  return bytes * count <= end - address;
}

}  // namespace

bool AimCameraDataFits(const CameraDataHeader& header, uint32_t size) {
  // The header size is compared first because the unsigned subtraction would wrap for a shorter
  // record.
  if (size < sizeof(CameraDataHeader) || size - sizeof(CameraDataHeader) < sizeof(AimCameraData)) return false;
  const AimCameraData& data = *AsAimData(&header);
  const auto begin = reinterpret_cast<uintptr_t>(&header);
  const uintptr_t end = begin + size;
  if (data.tuning.Word() != 0 && !Inside(data.tuning.Word(), sizeof(AimTuningBlock), 1, begin, end)) return false;
  if (data.profileCount != 0 &&
      !Inside(data.profiles.Word(), sizeof(AimTuningProfile), data.profileCount, begin, end))
    return false;
  return true;
}

const AimCameraData* AsAimData(const CameraDataHeader* header) {
  return reinterpret_cast<const AimCameraData*>(header->KindBlock());
}

const AimTuningProfile& AimProfile(const AimCameraData& data, uint32_t index) {
  return index < data.profileCount ? data.profiles.Get()[index] : data.defaultProfile;
}

}  // namespace zyn
