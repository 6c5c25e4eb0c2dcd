#pragma once
// A light resource: a copy of the light's loaded record, with what drawing reads of it made
// ready once: the colour, the flicker speed and curve, and the 256-entry falloff table that
// the light manager copies into its falloff texture row.
//
//   zyn::CommonLightResource* light = zyn::NewCommonLightResource(record, recordSize);
//   light->GetFalloffTable()[i];   // byte i of the curve << 16; entry 255 is 0
//   light->Release();

#include <cstdint>

#include "engine/core/math/Vector.h"
#include "engine/render/lights/LightResourceData.h"
#include "engine/render/resources/RenderResources.h"

namespace zyn {

class CommonLightResource : public LightResource {
 public:
  /// Copies the record (bytes past `size` read as zero) and finalises from it. The flicker
  /// curve is taken only when its 256 bytes lie wholly inside the record.
  CommonLightResource(const void* record, uint32_t size);
  CommonLightResource(const CommonLightResource&) = delete;
  CommonLightResource& operator=(const CommonLightResource&) = delete;

  void Release() override;
  const LightResourceParameters& GetParameters() const override { return parameters_; }

  /// The copied record.
  const uint8_t* GetData() const { return data_; }
  uint32_t GetType() const { return parameters_.kind; }
  float GetRange() const;
  float GetIntensity() const;
  float GetSpotInner() const;
  float GetSpotOuter() const;
  float GetSpotSourceWidth() const;
  bool CastsShadows() const { return data_[light_data::kCastsShadows] != 0; }
  bool HasProjectorWobble() const { return data_[light_data::kProjectorWobble] != 0; }
  /// Bytes 24-26 over 255, w 1.
  const Vector4& GetColour() const { return colour_; }

  bool IsAnimated() const { return animated_; }
  bool UsesRandomPhase() const { return randomPhase_; }
  /// Curve cycles per second; 0 for a zero period.
  float GetFlickerSpeed() const { return flickerSpeed_; }
  const uint8_t* GetFlickerCurve() const { return flickerCurve_; }
  const uint32_t* GetFalloffTable() const { return falloff_; }

  void SetProjectorTexture(void* texture) { projectorTexture_ = texture; }
  void* GetProjectorTexture() const { return projectorTexture_; }
  /// A projector needs a texture and a light that is not a point light.
  bool HasProjector() const { return projectorTexture_ != nullptr && GetType() != kLightTypePoint; }

  /// The resource's row in the light manager's falloff texture; -1 while it has none.
  int32_t GetFalloffRow() const { return falloffRow_; }
  void SetFalloffRow(int32_t row) { falloffRow_ = row; }

 protected:
  ~CommonLightResource() override = default;

 private:
  void Finalize(const uint8_t* record, uint32_t size);

  float flickerSpeed_ = 0.0f;
  uint8_t flickerCurve_[kLightCurveEntries] = {};
  bool randomPhase_ = false;
  bool animated_ = false;
  Vector4 colour_{0.0f, 0.0f, 0.0f, 1.0f};
  uint8_t data_[kLightResourceDataSize] = {};
  uint32_t falloff_[kLightCurveEntries] = {};
  void* projectorTexture_ = nullptr;
  int32_t falloffRow_ = -1;
  LightResourceParameters parameters_;
};

/// A light resource in section memory (loaded records hold its address in a 32-bit word);
/// its Release destroys it there.
CommonLightResource* NewCommonLightResource(const void* record, uint32_t size);

}  // namespace zyn
