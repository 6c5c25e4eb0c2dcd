#pragma once
// The Direct3D 9 light manager: one frame's light records, table slots and interned light
// sets, the light table texture (a ring of six 256 x 256 textures, one 1,024-byte row per
// light, then the scene rows), the per-view light and shadow lists, and the shared shadow
// atlas its shadow lights render into before their view is drawn. It is one of the device
// manager's resources: the atlas is made with the device and dropped around resets.
//
//   zyn::PCLightManager lights(manager, &materialStates);
//   lights.BeginFrame(&frameArena, timeMs, flickerOption);
//   lights.BeginView(lights, count, nullptr, 0, tag, false);     // frame records made on need
//   lights.PopView();                                            // when the view's scene ends
//   lights.AddToLightLists(scene, drawable, passMask, cascadeMask, records, n);
//   const zyn::LightSet* set = lights.InternLightSet(records, n, 0, 0);
//   lights.UploadLightTable();                                   // once, before the scenes
//   lights.RenderShadowMaps(viewSize, mainSize, camera);         // per view, before drawing it
//   lights.ApplyLightSet(set);                                   // per drawable
//   lights.EndFrame();
//
// What passes a fixed capacity (1,024 frame records, 224 table slots, 16 views, 64 scene
// rows, 16 lights a set) is left out, counted and logged once per frame.

#include <array>
#include <cstdint>
#include <memory>

#include "engine/core/math/Vector.h"
#include "engine/render/dx9/PCInternalResource.h"
#include "engine/render/dx9/PCStateManager.h"
#include "engine/render/dx9/lights/PCLightFrame.h"
#include "engine/render/dx9/lights/PCLightSetBinder.h"
#include "engine/render/dx9/lights/PCLightSets.h"
#include "engine/render/dx9/lights/PCShadowAtlasRequests.h"
#include "engine/render/dx9/lights/PCShadowResources.h"

namespace zyn {

class IRenderDrawable;
class IRenderScene;
class LinearArena;
class PCDynamicTexture;
class PCMaterialStates;
class PCRenderLight;
class PCShadowTileRenderer;
struct LightFrameRecord;

/// One view's lights: the frame records of its lights (null-ended), the extra entries, the
/// shadow lights among them and the caller's tag.
struct PCLightViewRecord {
  LightFrameRecord** lights = nullptr;
  uint32_t lightCount = 0;
  LightFrameRecord* const* extra = nullptr;
  uint32_t extraCount = 0;
  LightFrameRecord** shadows = nullptr;
  uint32_t shadowCount = 0;
  uintptr_t tag = 0;
  /// The view shares the records of the view outside it (its lights saved none).
  bool sharesRecords = false;
};

class PCLightManager final : public PCInternalResource {
 public:
  static constexpr uint32_t kViewRecords = 16;
  static constexpr uint32_t kSceneRows = 64;
  /// The light table: engine format 21, bilinear filter level 1, a ring of six.
  static constexpr uint32_t kLightTableSide = 256;
  static constexpr uint32_t kLightTableFormat = 21;
  static constexpr uint32_t kLightTableFilterLevel = 1;
  static constexpr uint16_t kLightTableRing = 6;
  static constexpr uint32_t kLightRowBytes = kLightTableSide * 4;
  static constexpr uint32_t kLightTableSampler = 15;
  static constexpr uint32_t kShadowSampler = 14;
  /// The filter word the light textures bind with.
  static constexpr uint32_t kLightTextureFilter = 256;

  /// `stages` uploads the light constants and binds the light textures (its default texture
  /// stands for none).
  PCLightManager(PCDeviceManager* manager, PCMaterialStates* stages);
  ~PCLightManager() override;

  // As a listed resource: the shadow atlas.
  /// Chooses the shadow resources for the adapter and settings and makes the atlas; false
  /// when no colour format fits (the device manager is then in its device-error state).
  bool OnCreateDevice() override;
  void OnReleaseDevice() override;

  // The frame.
  /// Opens the frame: records, sets and views come from `arena` (null: none are made).
  void BeginFrame(LinearArena* arena, uint32_t frameTimeMs, bool flickerOption);
  /// Forgets the frame's records, slots, sets and views; logs what did not fit, once.
  void EndFrame();

  /// The light's record for this frame, made on first need: a table slot while fewer than
  /// 224 lights hold one, colour times the flickered intensity, the spot's near offset, the
  /// matrices and the parameter record. Null outside a frame, past 1,024 records or when
  /// the frame memory is full.
  LightFrameRecord* PrepareFrameRecord(PCRenderLight& light);

  /// Lists a light made for this manager; a light that goes is taken off the list and every
  /// reference this frame holds to it is dropped. Lights still listed when the manager goes
  /// forget it.
  void AddLight(PCRenderLight* light);
  void RemoveLight(PCRenderLight* light);
  uint32_t GetLightCount() const { return lightCount_; }

  /// Starts the next view, inside the current one until PopView: its light list holds the
  /// lights' frame records, its shadow list the records of those that join shadow lists.
  /// Unless it `sharesRecords` with the view outside, each light saves its record and makes
  /// a new one for this view. False (counted) past 16 views.
  bool BeginView(PCRenderLight* const* lights, uint32_t count, LightFrameRecord* const* extra, uint32_t extraCount,
                 uintptr_t tag, bool sharesRecords);
  /// Adds the lights not listed yet to the innermost open view as BeginView would have;
  /// answers how many joined (none outside every view).
  uint32_t AddViewLights(PCRenderLight* const* lights, uint32_t count);
  /// Ends the current view: the view outside it is current again, and unless the view shared
  /// its records, each of its lights takes back the record it saved.
  void PopView();
  /// The current view's record: the innermost open view, else (while the frame draws) the
  /// view being drawn; null outside every view.
  const PCLightViewRecord* GetCurrentView() const {
    return viewDepth_ != 0 ? &views_[viewStack_[viewDepth_ - 1]] : drawnView_;
  }
  /// The view whose scene the frame draws now (null: none), once its views are closed.
  void SetDrawnView(const PCLightViewRecord* view) { drawnView_ = view; }
  uint32_t GetViewDepth() const { return viewDepth_; }
  /// Adds the drawable to the caster lists (`mask`: a directional light's cascades) of every
  /// shadow light of the current view.
  void AddCasterToShadowLights(IRenderDrawable* drawable, uint32_t mask);
  /// Adds the drawable to the scene's passes and, for a shadow caster (pass 7), to the caster
  /// lists of each of `lights` that joins shadow lists.
  void AddToLightLists(IRenderScene* scene, IRenderDrawable* drawable, uint32_t passMask, uint32_t cascadeMask,
                       LightFrameRecord* const* lights, uint32_t count);
  /// Adds a caster to a record's lists: a directional light's cascades of bits 0-3 of the
  /// mask, another light's single list; the record then has casters.
  bool AddCaster(LightFrameRecord& record, IRenderDrawable* drawable, uint32_t mask);

  /// A scene's 1,024-byte row of the light table; returns its row (224, the cleared row,
  /// past the table's end) or -1 (counted) past 64 scenes.
  int32_t AddSceneRow(const uint8_t* row);

  const LightSet* InternLightSet(LightFrameRecord* const* records, uint32_t count, uint32_t flavour, uint8_t flags);
  void ApplyLightSet(const LightSet* set);
  /// Writes the light and scene rows into the next texture of the ring and binds it.
  void UploadLightTable();
  /// Admits the current view's shadow lights to the atlas and, when any tile was granted,
  /// renders them into it; then binds the atlas (or the default texture) at sampler 14.
  void RenderShadowMaps(uint32_t viewSize, uint32_t mainSize, const Vector4& camera);
  /// Null: the least renderer.
  void SetShadowTileRenderer(PCShadowTileRenderer* renderer);
  /// The light whose shadow the tiles are being rendered for (null between lights); pass 2
  /// picks its vertex-shader variant by its kind.
  void SetCurrentLight(const LightFrameRecord* record) { currentLight_ = record; }
  const LightFrameRecord* GetCurrentLight() const { return currentLight_; }
  /// Added to pass 2's vertex-shader variant: 4 for a spot light, 8 for a directional one.
  uint32_t GetCurrentLightVariantOffset() const;

  PCShadowMode GetShadowMode() const { return plan_.mode; }
  const PCShadowResourcePlan& GetShadowPlan() const { return plan_; }
  bool HasAtlas() const { return atlasDepth_.surface != nullptr; }
  const PCBoundTarget& GetAtlasColour() const { return atlasColour_; }
  const PCBoundDepthBuffer& GetAtlasDepth() const { return atlasDepth_; }
  const PCShadowAtlasRequests& GetAtlasRequests() const { return atlas_; }
  const PCLightFrame& GetFrame() const { return frame_; }
  const PCLightSets& GetLightSets() const { return sets_; }
  PCDynamicTexture* GetLightTable() const { return lightTable_.get(); }
  uint32_t GetViewCount() const { return viewCount_; }
  uint32_t GetDroppedViews() const { return droppedViews_; }
  uint32_t GetDroppedSceneRows() const { return droppedSceneRows_; }

 private:
  void ReleaseAtlas();
  /// Lists the light's record in the view (its shadow list too when it joins one), saving the
  /// light's record first unless the view shares records.
  void AdmitToView(PCLightViewRecord& view, PCRenderLight* light);
  bool MakeAtlas();
  void UploadShadowDefaults();
  void BindShadowTexture();
  void WriteTableRows(uint8_t* bits, int32_t pitch) const;

  PCMaterialStates* stages_;
  PCLightFrame frame_;
  PCLightSets sets_;
  PCLightSetBinder binder_;
  PCShadowAtlasRequests atlas_;
  LinearArena* arena_ = nullptr;
  uint32_t frameTimeMs_ = 0;
  bool flickerOption_ = true;
  std::array<PCLightViewRecord, kViewRecords> views_{};
  uint32_t viewCount_ = 0;
  /// The open views, outermost first, as indices of views_.
  std::array<uint32_t, kViewRecords> viewStack_{};
  uint32_t viewDepth_ = 0;
  const PCLightViewRecord* drawnView_ = nullptr;
  uint32_t droppedViews_ = 0;
  std::array<PCRenderLight*, kLightTableSlots> tableLights_{};
  std::array<const uint8_t*, kSceneRows> sceneRows_{};
  uint32_t sceneRowCount_ = 0;
  uint32_t droppedSceneRows_ = 0;
  std::unique_ptr<PCDynamicTexture> lightTable_;
  std::array<PCBoundTexture, kLightTableRing> tableBindings_{};
  uint32_t tableUploads_ = 0;
  PCShadowResourcePlan plan_;
  PCBoundTexture atlasColourTexture_;
  PCBoundTexture atlasDepthTexture_;
  PCBoundTarget atlasColour_;
  PCBoundDepthBuffer atlasDepth_;
  platform::d3d::Texture9* colourTexture_ = nullptr;
  platform::d3d::Texture9* depthTexture_ = nullptr;
  PCShadowTileRenderer* tileRenderer_;
  PCRenderLight* lights_ = nullptr;
  uint32_t lightCount_ = 0;
  const LightFrameRecord* currentLight_ = nullptr;
};

}  // namespace zyn
