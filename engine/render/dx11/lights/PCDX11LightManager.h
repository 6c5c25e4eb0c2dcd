#pragma once
// The Direct3D 11 light manager's frame side: the falloff texture whose rows hold the light
// resources' falloff tables, the table of a frame's light draw records, and the light sets,
// deduplicated per frame, that tell forward-lit drawables which lights (at most 16) reach
// them. What does not fit the fixed tables is not drawn; it is counted and logged once at
// the frame's end.
//
//   float v = manager.FalloffCoordinate(resource);   // (row + 0.5) / 256, -1 without a row
//   const zyn::PCDX11LightSet* set = manager.GetLightSet(lights, n, false, false, arena);
//   manager.EndFrame();                               // logs what was dropped, clears the sets
//
// It also keeps the stack of per-scene light states (PCDX11LightStates.h) and the shadow
// atlas, a depth buffer sized by "ShadowMode" and "ShadowResolution".

#include <cstdint>

#include "engine/core/memory/LinearArena.h"
#include "engine/render/dx11/lights/PCDX11FrameShadowViews.h"
#include "engine/render/dx11/lights/PCDX11LightStates.h"
#include "engine/render/lights/LightResourceData.h"

namespace zyn {

class CommonLightResource;
class CommonRenderDevice;
class IRenderDrawable;
class IRenderScene;
class IRenderSurface;
class PCDX11RenderLight;
struct LightDrawRecord;

/// The shadow atlas's size in texels; 0 x 0 with shadows off.
struct ShadowAtlasSize {
  uint32_t width;
  uint32_t height;
};
/// The atlas "ShadowMode" and "ShadowResolution" ask for on a device of `featureLevel`:
/// 4096 x 2048 shifted by ShadowResolution - 1, the shift at most 1 below level 11_0.
ShadowAtlasSize ChooseShadowAtlasSize(int32_t shadowMode, int32_t shadowResolution, uint32_t featureLevel);

inline constexpr uint32_t kMaxLightSetSize = 16;

/// A frame's set of lights reaching a drawable.
struct PCDX11LightSet {
  PCDX11LightSet* next = nullptr;  ///< in its hash bucket
  uint8_t count = 0;
  bool sortFree = false;
  PCDX11RenderLight* lights[kMaxLightSetSize] = {};
  /// The set's light constants buffer and the frame it was written in (written at its first
  /// bind of the frame, on the drawing side).
  mutable void* constantBuffer = nullptr;
  mutable uint32_t constantFrame = 0;
};

class PCDX11LightManager {
 public:
  PCDX11LightManager() = default;
  ~PCDX11LightManager() { ReleaseShadowAtlas(); }
  PCDX11LightManager(const PCDX11LightManager&) = delete;
  PCDX11LightManager& operator=(const PCDX11LightManager&) = delete;

  static constexpr uint32_t kFalloffRows = 256;
  static constexpr uint32_t kFalloffTexels = kFalloffRows * kLightCurveEntries;
  static constexpr uint32_t kMaxFrameLightRecords = 1024;
  static constexpr uint32_t kLightSetBuckets = 256;
  /// The falloff texture's format code.
  static constexpr uint32_t kFalloffFormat = 28;

  /// The resource's row, given on first need and copied into the falloff texture; -1 when
  /// all rows are taken (counted: the light is not drawn).
  int32_t AcquireFalloffRow(CommonLightResource* resource);
  /// (row + 0.5) / 256 for a resource with a row.
  static float FalloffCoordinate(int32_t row) { return (static_cast<float>(row) + 0.5f) / kFalloffRows; }
  const uint32_t* GetFalloffTexels() const { return falloff_; }
  uint32_t GetFalloffRowCount() const { return rowCount_; }
  /// Set when a row was written since the device last copied the texels.
  bool IsFalloffDirty() const { return falloffDirty_; }
  void ClearFalloffDirty() { falloffDirty_ = false; }

  /// Enters a record in this frame's table and gives its index, or false when the table is
  /// full (counted: the light is not drawn).
  bool RegisterDrawRecord(LightDrawRecord* record);
  uint32_t GetFrameRecordCount() const { return recordCount_; }
  /// Counts lights the frame could not even list as records not made (logged with them).
  void CountUnrecordedLights(uint32_t count) { droppedRecords_ += count; }
  LightDrawRecord* GetFrameRecord(uint32_t index) const { return index < recordCount_ ? records_[index] : nullptr; }

  /// The set of these lights from frame memory: sorted by priority unless sort-free, at most
  /// the first 16 kept, shared with an equal set made this frame; the empty set for none.
  /// Null when the arena is full.
  const PCDX11LightSet* GetLightSet(PCDX11RenderLight* const* lights, uint32_t count, bool shadowSet, bool sortFree,
                                    LinearArena& arena);
  /// The building side's lit set of these lights (queued terrain draws), from its own table,
  /// which BeginBuildingSets empties: sorted by the lights' own brightness, since their draw
  /// records are the drawing side's, and shared with an equal set the building side made.
  const PCDX11LightSet* GetBuildingLightSet(PCDX11RenderLight* const* lights, uint32_t count, LinearArena& arena);
  /// Starts the building side's sets of a new frame.
  void BeginBuildingSets();
  static const PCDX11LightSet* GetEmptyLightSet();
  /// The set of the current level's lights, made once per scene being drawn; null without the
  /// frame's memory.
  const PCDX11LightSet* GetDefaultLightSet();
  /// Descending priority, ties by descending address.
  static void SortLightsByPriority(PCDX11RenderLight** lights, uint32_t count);
  /// The drawing side's sets made this frame.
  uint32_t GetLightSetCount() const { return setCount_; }

  /// What the light states make draw records with for the frame being drawn.
  void BeginFrame(LinearArena* arena, uint32_t frameTimeMs, bool flickerOption);
  /// The arena of the frame being drawn (null before its BeginFrame).
  LinearArena* GetFrameArena() const { return frameArena_; }
  /// Makes `set` the light set lit draws read (null: none); true when it changed. Counted.
  bool BindLightSet(const PCDX11LightSet* set);
  const PCDX11LightSet* GetBoundLightSet() const { return boundSet_; }
  uint32_t GetLightSetBinds() const { return lightSetBinds_; }
  /// The occlusion record lit draws read: the device's shared shadow resource a drawable
  /// holds (null: none).
  void BindOcclusion(const void* record) { occlusion_ = record; }
  const void* GetBoundOcclusion() const { return occlusion_; }

  /// The current level's lights: their draw records (made on first need), then the extra
  /// lights; `casterMask` limits the cascades shadow casters are added to.
  void SetCurrentLights(PCDX11RenderLight* const* lights, uint32_t count, PCDX11RenderLight* const* extra,
                        uint32_t extraCount, uint32_t casterMask);
  /// Adds the drawable to the shadow lists of the current lights whose shadows are active,
  /// under `mask` AND the level's caster mask.
  void AddShadowCaster(IRenderDrawable* drawable, uint32_t mask);
  /// Notes a drawn light whose shadows the current level draws (from its draw record).
  void AddShadowingLight(LightDrawRecord* record);
  /// Starts a level as a copy of the current one; unless `keepLists`, the shadowing lights'
  /// caster lists are set aside and start empty. False (nothing changes) with all 16 taken.
  bool PushLightState(bool keepLists);
  /// Ends the current level; unless `keepLists`, gives the lights back the lists the level
  /// set aside. Nothing at the bottom level.
  void PopLightState(bool keepLists);
  const PCDX11LightState& GetCurrentState() const { return states_[current_]; }
  /// The scene being drawn, which draw records made now belong to.
  void SetCurrentScene(IRenderScene* scene) { currentScene_ = scene; }
  IRenderScene* GetCurrentScene() const { return currentScene_; }
  uint32_t GetStateDepth() const { return current_; }
  /// The shadow-view scenes the frame being built opened (building side: the frame's
  /// building clears them once its queued terrain cast into them).
  PCDX11FrameShadowViews& GetFrameShadowViews() { return frameShadowViews_; }
  const PCDX11FrameShadowViews& GetFrameShadowViews() const { return frameShadowViews_; }

  /// Releases the old atlas and makes the one the settings ask for through `device` (none
  /// with shadows off). True when shadows are on and the atlas was made.
  bool CreateShadowAtlas(CommonRenderDevice* device, int32_t shadowMode, int32_t shadowResolution,
                         uint32_t featureLevel);
  void ReleaseShadowAtlas();
  IRenderSurface* GetShadowAtlas() const { return atlas_; }
  /// Both shadow switches follow "ShadowMode" at the atlas's making.
  bool AreShadowsOn() const { return shadowsOn_; }

  /// The frame being drawn, counted from 1.
  uint32_t GetFrame() const { return frame_; }
  /// Ends the frame: logs the rows and records it could not give, once; clears the frame's
  /// record table, light sets and light states. True when it logged.
  bool EndFrame();
  uint32_t GetDroppedRows() const { return droppedRows_; }
  uint32_t GetDroppedRecords() const { return droppedRecords_; }

 private:
  using LightSetTable = PCDX11LightSet* [kLightSetBuckets];
  /// The set of the first 16 of `sorted` (already in their order), shared through `table`;
  /// `made` (null: none) counts the sets added.
  const PCDX11LightSet* FindOrAddLightSet(PCDX11RenderLight* const* sorted, uint32_t count, bool sortFree,
                                          LightSetTable& table, LinearArena& arena, uint32_t* made);

  uint32_t rowCount_ = 0;
  uint32_t falloff_[kFalloffTexels] = {};
  bool falloffDirty_ = false;
  LightDrawRecord* records_[kMaxFrameLightRecords] = {};
  uint32_t recordCount_ = 0;
  PCDX11LightSet* buckets_[2][kLightSetBuckets] = {};
  LightSetTable buildingBuckets_ = {};
  uint32_t setCount_ = 0;
  uint32_t frame_ = 1;
  uint32_t droppedRows_ = 0;
  uint32_t droppedRecords_ = 0;
  PCDX11LightState states_[kLightStateSlots];
  uint32_t current_ = 0;
  LinearArena* frameArena_ = nullptr;
  uint32_t frameTimeMs_ = 0;
  bool flickerOption_ = true;
  IRenderScene* currentScene_ = nullptr;
  PCDX11FrameShadowViews frameShadowViews_;
  IRenderSurface* atlas_ = nullptr;
  bool shadowsOn_ = false;
  const PCDX11LightSet* boundSet_ = nullptr;
  const PCDX11LightSet* defaultSet_ = nullptr;
  IRenderScene* defaultScene_ = nullptr;
  uint32_t lightSetBinds_ = 0;
  const void* occlusion_ = nullptr;
};

}  // namespace zyn
