#pragma once
// A light as the Direct3D 9 device draws it: the shared light state with this back end's
// shadow-bias defaults and, once per frame it is drawn, a frame record from the frame memory
// (position, direction, flickered colour, fades, matrices, caster lists and the parameter
// record the light sets upload), made by the light manager on first need.
//
//   zyn::IRenderLight* light = device->CreateRenderLight(resource);   // a PCRenderLight
//   light->AddReceiverBounds(boxMin, boxMax);   // widens this frame's light-space bounds
//   light->HasShadowMapThisFrame();             // used by a light set and given casters
//   light->Release();                           // destroyed two frames later

#include <cstdint>

#include "engine/render/dx9/device/PCRenderExternalResource.h"
#include "engine/render/dx9/lights/PCLightFrame.h"
#include "engine/render/lights/CommonRenderLight.h"

namespace zyn {

class PCLightManager;
struct LightFrameRecord;

class PCRenderLight final : public CommonRenderLight, public PCRenderExternalResource {
 public:
  /// The shadow biases a light has until it is given its own, and again when they are
  /// switched off.
  static constexpr float kDefaultShadowBias = 1.52587890625e-05f;  // 2^-16
  static constexpr float kDefaultShadowSlopeBias = 2.2f;
  /// The shadow-map side a light asks for; light data carries none.
  static constexpr uint32_t kDefaultShadowResolution = 1024;

  /// `manager` (may be null: the light never gets a frame record) makes its frame records.
  PCRenderLight(LightResource* resource, PCLightManager* manager);

  void Release() override;
  /// Off restores this back end's defaults.
  void SetShadowBias(bool on, float depthBias, float slopeBias, float third) override;
  /// The box (corner to corner) clipped to the light's frustum widens this frame's receiver
  /// bounds; nothing without a frame record.
  void AddReceiverBounds(const Vector4& boxMin, const Vector4& boxMax) override;
  /// Casts shadows and its frame record is used by a light set and has casters.
  bool HasShadowMapThisFrame() const override;
  /// The address of this frame's parameter record (the frame record made on demand); 0 when
  /// the light has none this frame.
  uintptr_t GetDrawRecordWord() const override;
  /// Cascade slices are the shadow atlas renderer's; the bounds are left as they are.
  void ComputeCascadeBounds(const IRenderScene*, Vector4*) override {}
  uint32_t GetObjectSize() const override { return sizeof(PCRenderLight); }

  /// Shadows enabled and the resource casts them, and the light is directional or casts
  /// local shadows: the light joins its views' shadow lists.
  bool JoinsShadowList() const;
  /// The four fade constants (e, -e, f, 1 - f) of the light's fade.
  void GetFadeConstants(float out[4]) const;

  LightFrameRecord* GetFrameRecord() const { return frameRecord_; }
  void SetFrameRecord(LightFrameRecord* record) { frameRecord_ = record; }
  /// A view that does not share its parent's records starts: the light's record is saved
  /// and the view makes its own. False, nothing saved, past the stack's depth.
  bool SaveFrameRecord();
  /// That view ended: the saved record of the view outside it is the light's again.
  void RestoreFrameRecord();
  /// The frame ended: no record, none saved.
  void ForgetFrameRecords();
  uint32_t GetSavedRecordDepth() const { return savedDepth_; }
  /// The light's light-table slot word (kNoLightTableSlot for none).
  int32_t* GetTableSlotWord() { return &tableSlot_; }
  int32_t GetTableSlot() const { return tableSlot_; }
  uint32_t GetShadowResolution() const { return shadowResolution_; }
  void SetShadowResolution(uint32_t side) { shadowResolution_ = side; }
  PCLightManager* GetManager() const { return manager_; }
  /// The manager goes first: the light makes no more frame records.
  void ForgetManager() { manager_ = nullptr; }

  // The manager's list of its lights.
  PCRenderLight* previousLight = nullptr;
  PCRenderLight* nextLight = nullptr;

 protected:
  ~PCRenderLight() override;

 private:
  PCLightManager* manager_;
  LightFrameRecord* frameRecord_ = nullptr;
  /// One saved record per open view, as deep as the manager's views go.
  static constexpr uint32_t kSavedRecords = 16;
  LightFrameRecord* savedRecords_[kSavedRecords] = {};
  uint32_t savedDepth_ = 0;
  int32_t tableSlot_ = kNoLightTableSlot;
  uint32_t shadowResolution_ = kDefaultShadowResolution;
};

}  // namespace zyn
