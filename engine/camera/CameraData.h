#pragma once
// Camera data: the design-data record that describes one camera (which controller class, its
// tuning, how it reaches views and input), found by resource id. Every record starts with the
// 32-byte header below; the block of its controller kind follows (the free and dummy cameras
// read none). Records come from loaded data: FindCameraData checks the block holds a header.
//
//   const zyn::CameraDataHeader* data = zyn::FindCameraData(id);   // null: absent or too short
//   if (data != nullptr && data->kind == zyn::kCameraKindFree) ...

#include <cstddef>
#include <cstdint>

namespace zyn {

/// Controller kinds of a camera data record.
inline constexpr uint32_t kCameraKindFree = 0;
inline constexpr uint32_t kCameraKindSimple = 1;
inline constexpr uint32_t kCameraKindModelview = 2;
inline constexpr uint32_t kCameraKindAnchored = 3;
inline constexpr uint32_t kCameraKindSpline = 4;
inline constexpr uint32_t kCameraKindDummy = 5;
inline constexpr uint32_t kCameraKindForce = 6;
inline constexpr uint32_t kCameraKindCameraBone = 7;
inline constexpr uint32_t kCameraKindExploration = 8;
inline constexpr uint32_t kCameraKindAim = 9;
inline constexpr uint32_t kCameraKindCount = 10;

/// The input pad that means "the owning player's own controls".
inline constexpr int32_t kCameraPadPlayerControls = -2;

struct CameraDataHeader {
  uint8_t showInView;      ///< building a controller also shows the component in view viewKey
  uint8_t exclusive;       ///< copied into the controller (views blend it in a second pass)
  uint8_t deferred;        ///< registration only records the data; the component comes on demand
  uint8_t unused3;
  float realTimeFactor;    ///< 0 game time, 1 real time
  uint32_t viewKey;        ///< the view of showInView
  int32_t pad;             ///< kCameraPadPlayerControls, else a pad index
  int32_t ownControls;     ///< non-zero: the component gets a mapping of its own for the pad
  uint8_t unused20[4];
  uint32_t kind;           ///< kCameraKind*
  uint32_t category;       ///< key into the camera category flags
  // The kind's block follows.

  /// The kind's block, right after the header.
  const uint8_t* KindBlock() const { return reinterpret_cast<const uint8_t*>(this) + sizeof(CameraDataHeader); }
};
static_assert(sizeof(CameraDataHeader) == 32);
static_assert(offsetof(CameraDataHeader, realTimeFactor) == 4);
static_assert(offsetof(CameraDataHeader, viewKey) == 8);
static_assert(offsetof(CameraDataHeader, pad) == 12);
static_assert(offsetof(CameraDataHeader, ownControls) == 16);
static_assert(offsetof(CameraDataHeader, kind) == 24);
static_assert(offsetof(CameraDataHeader, category) == 28);

/// Whether a record of `size` bytes holds the whole block its kind reads (kinds without a
/// checked block always fit).
bool CameraKindBlockFits(const CameraDataHeader& data, uint32_t size);
/// The camera data of a resource id; null when absent, not ready, shorter than a header or
/// too short for its kind's block (logged).
/// The record's size in bytes goes to `size` when given.
const CameraDataHeader* FindCameraData(uint32_t id, uint32_t* size = nullptr);

/// Birth parameters of a placed instance that carry a camera of their own: the first word is
/// this tag, the byte at +4 enables the block and the camera data record starts at +8.
inline constexpr uint32_t kPlacedCameraBlockTag = 1029;
/// The camera data of a placement's birth parameters when they carry an enabled camera block,
/// else null.
const CameraDataHeader* PlacedCameraData(const void* birthParams);

/// The name of an object's camera definition (a camera data record) among its component
/// definitions.
inline constexpr char kCameraComponentName[] = "CameraComponent";
/// Registers the check of objects' camera definitions: the header lies wholly inside the
/// object's section, aligned, with a finite real-time factor.
void InstallCameraDefinitionHooks();

/// A camera data record as controllers compare it (released data is named by its id).
struct CameraDataRef {
  uint32_t id = 0;
  const CameraDataHeader* data = nullptr;
};

}  // namespace zyn
