/*
 * Draws records through their own model instances: a run goes entry by entry with each entry's
 * matrix and weight, and its merged lights are not passed on.
 */
#include "engine/render/world/ImfRecordDraw.h"

#include "engine/render/models/CommonRenderModelInstance.h"

namespace zyn {
namespace {

class ModelInstanceDrawer final : public ImfRecordDrawer {
 public:
  void DrawRecord(const IMFRecordDraw& draw) override {
    if (draw.model != nullptr) draw.model->DrawWithMatrices(draw.world, draw.weight);
  }
  void DrawRun(const IMFRunDraw& run) override {
    for (uint32_t i = 0; i < run.entryCount; ++i) DrawRecord(run.entries[i]);
  }
};

}  // namespace

ServiceSlot<ImfRecordDrawer>& ImfRecordDrawerSlot() {
  // Declared before the slot that refers to it, so it outlives that slot at exit.
  static ModelInstanceDrawer drawer;
  static ServiceSlot<ImfRecordDrawer> slot(drawer, ServiceDefault::kReal);
  return slot;
}

ImfRecordDrawer& GetImfRecordDrawer() { return ImfRecordDrawerSlot().Get(); }

}  // namespace zyn
