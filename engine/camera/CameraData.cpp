/*
 * Finds camera data records and checks that each is large enough for its controller kind before
 * handing it out. Records come by resource id, from a placed object's birth parameters or as a
 * component definition inside an object's section. The resource and definition paths share one
 * size check by kind, which reads the header, so both first make sure that a header is there.
 */
#include "engine/camera/CameraData.h"

#include <cmath>
#include <cstring>

#include "engine/camera/controllers/AimCameraData.h"
#include "engine/camera/controllers/AnchoredCameraData.h"
#include "engine/camera/controllers/CameraBoneCameraData.h"
#include "engine/camera/controllers/exploration/ExplorationCameraData.h"
#include "engine/camera/controllers/ModelviewCameraData.h"
#include "engine/camera/controllers/SimpleCameraData.h"
#include "engine/camera/controllers/SplineCameraData.h"
#include "engine/core/log/Log.h"
#include "engine/instance/componentcore/ComponentDefinitionHooks.h"
#include "engine/instance/componentcore/ComponentRegistry.h"
#include "engine/resource/DTPDataSection.h"

namespace zyn {

namespace {

// The bytes of the kinds whose blocks have one size (0: no block).
uint32_t FixedKindBlockSize(uint32_t kind) {
  switch (kind) {
    case kCameraKindSimple: return sizeof(SimpleCameraData);
    case kCameraKindModelview: return sizeof(ModelviewCameraData);
    case kCameraKindAnchored: return sizeof(AnchoredCameraData);
    case kCameraKindSpline: return sizeof(SplineCameraData);
    case kCameraKindCameraBone: return sizeof(CameraBoneCameraData);
    default: return 0;
  }
}

}  // namespace

bool CameraKindBlockFits(const CameraDataHeader& data, uint32_t size) {
  // Exploration and aim have size checks of their own, and aim's also looks at the record's
  // contents.
  if (data.kind == kCameraKindExploration) return ExplorationCameraDataFits(size);
  if (data.kind == kCameraKindAim) return AimCameraDataFits(data, size);
  const uint32_t block = FixedKindBlockSize(data.kind);
  // The header test comes first because the unsigned subtraction would wrap for a smaller size. A
  // kind with a block size of 0 needs the header alone.
  return size >= sizeof(CameraDataHeader) && size - sizeof(CameraDataHeader) >= block;
}

const CameraDataHeader* FindCameraData(uint32_t id, uint32_t* size) {
  uint32_t found = 0;
  const void* data = FindDTPData(id, &found);
  // Must precede the fit check, which reads the kind from the header.
  if (data == nullptr || found < sizeof(CameraDataHeader)) return nullptr;
  if (!CameraKindBlockFits(*static_cast<const CameraDataHeader*>(data), found)) {
    Log("Camera: camera data %u of kind %u is too short for its block (%u bytes)", id,
        static_cast<const CameraDataHeader*>(data)->kind, found);
    return nullptr;
  }
  // Written only on success; a caller's size is left untouched when null is returned.
  if (size != nullptr) *size = found;
  return static_cast<const CameraDataHeader*>(data);
}

const CameraDataHeader* PlacedCameraData(const void* birthParams) {
  constexpr size_t kEnableOffset = 4;
  constexpr size_t kDataOffset = 8;
  // The record starts 8 bytes in, a multiple of the header's alignment, so aligned parameters also
  // make the record aligned.
  if (birthParams == nullptr || reinterpret_cast<uintptr_t>(birthParams) % alignof(CameraDataHeader) != 0) return nullptr;
  const auto* bytes = static_cast<const uint8_t*>(birthParams);
  uint32_t tag = 0;
  std::memcpy(&tag, bytes, sizeof(tag));
  // The tag decides whether the bytes are a camera block at all, so the enable byte counts only
  // once the tag matches.
  if (tag != kPlacedCameraBlockTag || bytes[kEnableOffset] == 0) return nullptr;
  const auto* data = reinterpret_cast<const CameraDataHeader*>(bytes + kDataOffset);
  // A broken block (a non-finite time factor) leaves the object's own camera in place.
  return std::isfinite(data->realTimeFactor) ? data : nullptr;
}

namespace camera_data {

// Returns false so that a check can set its reason and fail in one statement.
bool Refuse(const char** why, const char* reason) {
  *why = reason;
  return false;
}

bool DefinitionFits(const void* definition, const void* section, uint32_t size, const char** why) {
  const auto begin = reinterpret_cast<uintptr_t>(section);
  const auto start = reinterpret_cast<uintptr_t>(definition);
  // The order matters: once start is known to lie between begin and begin + size, the remaining
  // byte count cannot wrap. In a section of 100 bytes, a definition at offset 80 leaves 20 bytes,
  // less than the 32-byte header, and is refused.
  if (definition == nullptr || start < begin || start % alignof(CameraDataHeader) != 0 || start - begin > size ||
      begin + size - start < sizeof(CameraDataHeader)) {
    return Refuse(why, "camera definition outside the section");
  }
  if (!std::isfinite(static_cast<const CameraDataHeader*>(definition)->realTimeFactor))
    return Refuse(why, "camera definition with a non-finite real-time factor");
  // The size passed is the room up to the section's end, not the definition's own length, so this
  // proves only that the block stays inside the section.
  if (!CameraKindBlockFits(*static_cast<const CameraDataHeader*>(definition),
                           static_cast<uint32_t>(begin + size - start)))
    return Refuse(why, "camera definition too short for its kind's block");
  return true;
}

}  // namespace camera_data

void InstallCameraDefinitionHooks() {
  // Registered under the camera component's key; the two remaining hooks are left null.
  RegisterComponentDefinitionHooks({ComponentKey(kCameraComponentName), &camera_data::DefinitionFits, nullptr, nullptr});
}

}  // namespace zyn
