#pragma once
// A light as the Direct3D 11 device draws it: the shared light state and, once per frame it
// is drawn, a light draw record from the frame arena (falloff row, flickered colour, spot
// apex, view and projection matrices, its entry in the frame's light-record table) and the
// constants record of the deferred light shaders. Released lights wait two frames in the
// device's release chain.
//
//   zyn::LightDrawRecord* record = light->CreateDrawRecord(manager, arena, timeMs, flicker);
//   if (record == nullptr) ...not drawn this frame (no row, no table entry or no memory)...

#include <cstdint>

#include "engine/render/dx11/PCDX11RenderExternalResource.h"
#include "engine/render/lights/CommonRenderLight.h"

namespace zyn {

class IRenderDrawable;
class LinearArena;
class PCDX11LightManager;
struct LightConstants;
struct LightDrawRecord;

class PCDX11RenderLight final : public CommonRenderLight, public PCDX11RenderExternalResource {
 public:
  static constexpr uint32_t kObjectSize = 432;

  explicit PCDX11RenderLight(LightResource* resource) : CommonRenderLight(resource) {}

  void Release() override;
  /// Widens the draw record's receiver window by the part of the world box its scene's view
  /// sees, in the light's projected x / z and y / z; points behind the light are left out.
  void AddReceiverBounds(const Vector4& boxMin, const Vector4& boxMax) override;
  bool HasShadowMapThisFrame() const override;
  uintptr_t GetDrawRecordWord() const override;
  uint32_t GetObjectSize() const override { return kObjectSize; }

  /// This frame's draw record, made on first need; null when the light cannot be drawn.
  LightDrawRecord* CreateDrawRecord(PCDX11LightManager& manager, LinearArena& arena, uint32_t frameTimeMs,
                                    bool flickerOption);
  LightDrawRecord* GetDrawRecord() const { return drawRecord_; }
  /// Forgets the frame's record as the frame's memory is rewound.
  void EndFrame() { drawRecord_ = nullptr; }
  /// The deferred light shaders' record of this frame's draw record.
  LightConstants* CreateConstants(const PCDX11LightManager& manager, LinearArena& arena) const;
  /// Adds a shadow caster to the lists the mask selects (directional lights: one per cascade
  /// bit; others: the first) while shadows are active.
  void AddShadowCaster(IRenderDrawable* drawable, uint32_t mask, LinearArena& arena);

  /// The sort value of light sets: the drawn record's brightness, 0 while not drawn.
  float GetPriority() const;
  void MarkUsed(uint32_t frame) { usedFrame_ = frame; }
  uint32_t GetUsedFrame() const { return usedFrame_; }

 protected:
  ~PCDX11RenderLight() override = default;

 private:
  LightDrawRecord* drawRecord_ = nullptr;
  uint32_t usedFrame_ = 0;
};

/// PerspectiveMatrix(field of view, aspect, near, far) in the row-vector convention.
Matrix LightPerspectiveMatrix(float fov, float aspect, float nearZ, float farZ);

}  // namespace zyn
