#pragma once
// Which shadow-casting lights of a view get tiles in the shared 4096 x 2048 shadow atlas:
// each accepted light asks one tile per face of its resolution, which drops with the camera's
// distance to the light's volume and with the view's size; requests past the texel budget,
// past 16 tiles, or a third full-size face, are refused and those lights draw unshadowed.
//
//   zyn::PCShadowAtlasRequests atlas;
//   atlas.Reset(viewHalfPerimeter, mainHalfPerimeter);
//   atlas.Admit(shadowList, count, cameraPosition);
//   for (uint32_t i = 0; i < atlas.GetTileCount(); ++i) ...atlas.GetTile(i)...

#include <cstdint>

#include "engine/core/math/Vector.h"

namespace zyn {

struct LightFrameRecord;

constexpr uint32_t kShadowAtlasWidth = 4096;
constexpr uint32_t kShadowAtlasHeight = 2048;
constexpr uint32_t kShadowAtlasTiles = 16;
constexpr uint32_t kShadowTileMaxSize = 2048;
/// A tile request word: size << 16 | tile index.
constexpr uint32_t kShadowTileSizeShift = 16;
constexpr uint32_t kShadowTileIndexMask = 0xFFFF;
/// Full-size faces one view may hold.
constexpr uint32_t kShadowFullSizeFaces = 2;

/// The shadow resolution of a record seen from `camera`, before the view's shift.
uint32_t ShadowResolutionAt(const LightFrameRecord& record, const Vector4& camera);
/// The camera's distance to the light's volume, never below 0.
float DistanceToLightVolume(const LightFrameRecord& record, const Vector4& camera);

class PCShadowAtlasRequests {
 public:
  /// No tiles, the whole budget; the resolution shift is the number of doublings from the
  /// view's size up to the main target's (each the half perimeter, (width + height) / 2).
  void Reset(uint32_t viewSize, uint32_t mainSize);
  /// Offers the records that are used by a light set and have casters: directional lights
  /// first, then the others, each in list order.
  void Admit(LightFrameRecord* const* records, uint32_t count, const Vector4& camera);
  /// One record's request; true when its tiles were granted.
  bool Offer(const LightFrameRecord& record, const Vector4& camera);

  uint32_t GetTileCount() const { return tileCount_; }
  /// (size << 16) | tile index.
  uint32_t GetTile(uint32_t index) const { return index < tileCount_ ? tiles_[index] : 0; }
  /// The record whose request holds tile `index`.
  const LightFrameRecord* GetTileRecord(uint32_t index) const { return index < tileCount_ ? owners_[index] : nullptr; }
  uint64_t GetBudget() const { return budget_; }
  uint32_t GetShift() const { return shift_; }

 private:
  uint32_t tiles_[kShadowAtlasTiles] = {};
  const LightFrameRecord* owners_[kShadowAtlasTiles] = {};
  uint32_t tileCount_ = 0;
  uint64_t budget_ = uint64_t{kShadowAtlasWidth} * kShadowAtlasHeight;
  uint32_t fullSizeFaces_ = 0;
  uint32_t shift_ = 0;
};

}  // namespace zyn
