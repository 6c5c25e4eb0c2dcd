#pragma once
// The flags word render targets and depth buffers of the Direct3D 9 device share.

#include <cstdint>

namespace zyn {

/// The surface is (or is copied into) a texture that can be sampled.
constexpr uint32_t kTargetHasTexture = 1u << 0;
/// Acquired when created and kept until destroyed; not released per frame.
constexpr uint32_t kTargetPersistent = 1u << 2;
/// The size is in percent of a reference size.
constexpr uint32_t kTargetPercentSize = 1u << 3;
/// Made in frame memory: when its depth buffer lets it go it is only released, not deleted.
constexpr uint32_t kTargetFrameOwned = 1u << 4;
/// Multisampled when the device's multisampling is on.
constexpr uint32_t kTargetMultisampled = 1u << 5;
constexpr uint32_t kTargetExplicitFormat = 1u << 6;
/// A G16R16F colour format instead of A8R8G8B8 (without an explicit format).
constexpr uint32_t kTargetHalfFloatPair = 1u << 7;
/// Percent sizes refer to the device's current view size instead of the context's size.
constexpr uint32_t kTargetViewRelative = 1u << 8;
constexpr uint32_t kTargetLockable = 1u << 9;
/// The texture is read with sRGB conversion.
constexpr uint32_t kTargetSRGB = 1u << 10;
/// No surface of its own: the render context gives it (back-buffer targets).
constexpr uint32_t kTargetNoSurface = 1u << 31;

/// The flags of a depth buffer's companion colour target: persistent or frame-owned, with or
/// without multisampling.
constexpr uint32_t kCompanionPersistentMultisampled = 101;
constexpr uint32_t kCompanionFrameMultisampled = 113;
constexpr uint32_t kCompanionPersistent = 69;
constexpr uint32_t kCompanionFrame = 81;

}  // namespace zyn
