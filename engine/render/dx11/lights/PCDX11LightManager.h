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

#include <cstdint>

#include "engine/core/memory/LinearArena.h"
#include "engine/render/lights/LightResourceData.h"

namespace zyn {

class CommonLightResource;
class PCDX11RenderLight;
struct LightDrawRecord;

inline constexpr uint32_t kMaxLightSetSize = 16;

/// A frame's set of lights reaching a drawable.
struct PCDX11LightSet {
  PCDX11LightSet* next = nullptr;  ///< in its hash bucket
  uint8_t count = 0;
  bool sortFree = false;
  PCDX11RenderLight* lights[kMaxLightSetSize] = {};
  /// The set's light constants buffer and the frame it was written in.
  void* constantBuffer = nullptr;
  uint32_t constantFrame = 0;
};

class PCDX11LightManager {
 public:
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
  LightDrawRecord* GetFrameRecord(uint32_t index) const { return index < recordCount_ ? records_[index] : nullptr; }

  /// The set of these lights from frame memory: sorted by priority unless sort-free, at most
  /// the first 16 kept, shared with an equal set made this frame; the empty set for none.
  /// Null when the arena is full.
  const PCDX11LightSet* GetLightSet(PCDX11RenderLight* const* lights, uint32_t count, bool shadowSet, bool sortFree,
                                    LinearArena& arena);
  static const PCDX11LightSet* GetEmptyLightSet();
  /// Descending priority, ties by descending address.
  static void SortLightsByPriority(PCDX11RenderLight** lights, uint32_t count);
  uint32_t GetLightSetCount() const { return setCount_; }

  /// The frame being drawn, counted from 1.
  uint32_t GetFrame() const { return frame_; }
  /// Ends the frame: logs the rows and records it could not give, once; clears the frame's
  /// record table and light sets. True when it logged.
  bool EndFrame();
  uint32_t GetDroppedRows() const { return droppedRows_; }
  uint32_t GetDroppedRecords() const { return droppedRecords_; }

 private:
  const PCDX11LightSet* FindOrAddLightSet(const PCDX11LightSet& set, bool shadowSet, LinearArena& arena);

  uint32_t rowCount_ = 0;
  uint32_t falloff_[kFalloffTexels] = {};
  bool falloffDirty_ = false;
  LightDrawRecord* records_[kMaxFrameLightRecords] = {};
  uint32_t recordCount_ = 0;
  PCDX11LightSet* buckets_[2][kLightSetBuckets] = {};
  uint32_t setCount_ = 0;
  uint32_t frame_ = 1;
  uint32_t droppedRows_ = 0;
  uint32_t droppedRecords_ = 0;
};

}  // namespace zyn
