#pragma once
// What one IMF record's draw hands the back end, and the back end's side of it: a record
// drawn alone (its matrix, lights, weight and flags) and a run of records of one model drawn
// together. The back ends' model instances take one world matrix per draw, so the drawer
// in force draws a run entry by entry; tests put a recording one in its place.
//
//   zyn::GetImfRecordDrawer().DrawRecord(draw);

#include <cstdint>

#include "engine/core/math/Matrix.h"
#include "engine/core/statics/Service.h"

namespace zyn {

class CommonRenderModel;
class CommonRenderModelInstance;
class IRenderLight;
class IRenderScene;
struct IMFRecord;

/// The most lights one draw names (two 64-bit masks).
inline constexpr uint32_t kImfMaxLights = 128;

struct IMFRecordDraw {
  const IMFRecord* record;
  CommonRenderModelInstance* model;
  IRenderScene* scene;
  Matrix world;  ///< record matrix x the instance's matrix
  IRenderLight* const* lights;
  uint32_t lightCount;
  IRenderLight* const* shadowLights;
  uint32_t shadowLightCount;
  float weight;
  bool bit13;
  uint8_t fourBitValue;
  bool deferred;
};

/// A run of the frame's instanced list: entries of one model and scene.
struct IMFRunDraw {
  const CommonRenderModel* model;
  IRenderScene* scene;
  const IMFRecordDraw* entries;
  uint32_t entryCount;
  IRenderLight* const* lights;  ///< the entries' lights merged
  uint32_t lightCount;
  bool fullyVisible;  ///< every entry
  bool bit13;         ///< any entry
  uint8_t fourBitValue;  ///< the entries' values ORed
};

class ImfRecordDrawer {
 public:
  virtual ~ImfRecordDrawer() = default;
  virtual void DrawRecord(const IMFRecordDraw& draw) = 0;
  virtual void DrawRun(const IMFRunDraw& run) = 0;
};

/// The drawer in force: the record's model instance draws with the world matrix and weight.
ServiceSlot<ImfRecordDrawer>& ImfRecordDrawerSlot();
ImfRecordDrawer& GetImfRecordDrawer();

}  // namespace zyn
