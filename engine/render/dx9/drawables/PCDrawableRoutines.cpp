/*
 * Gives the model, terrain and batch kinds their draw orders and draw routines in the pass table.
 * Registration turns pass numbers into function sets, and a routine later receives only the set,
 * so it asks the table for the pass being drawn and hands that to the drawable's DrawInPass. A
 * drawable of another type, or a model or terrain drawable without a device, is drawn by its own
 * virtual Draw instead.
 */
#include "engine/render/dx9/drawables/PCDrawableRoutines.h"

#include "engine/render/dx9/device/PCRenderDevice.h"
#include "engine/render/dx9/drawables/PCDrawableSorts.h"
#include "engine/render/dx9/drawables/PCModelDrawable.h"
#include "engine/render/dx9/drawables/PCNGAPrimitive.h"
#include "engine/render/dx9/drawables/PCTerrainDrawable.h"
#include "engine/render/passes/RenderPassTable.h"

namespace zyn {

namespace {

struct PassOrder {
  uint32_t pass;
  RenderCompareFunction order;
};

// Later rows win where passes share a function set: the sorted pass's order is kept.
constexpr PassOrder kModelOrders[] = {{8, &ModelOrderS1},  {1, &ModelOrderS1}, {12, &ModelOrderS1},
                                      {7, &ModelOrderS2},  {4, &ModelOrderS3}, {6, &ModelOrderS3},
                                      {10, &ModelOrderS4}};
// The wet-light pass 2 registers later into pass 10's function set and takes its order.
constexpr PassOrder kTerrainOrders[] = {{1, &TerrainOrderT1}, {7, &TerrainOrderT2}, {4, &TerrainOrderT2},
                                        {6, &TerrainOrderT2}, {10, &TerrainOrderT3}};
constexpr uint32_t kBatchSortedPasses[] = {1, 8, 12, 7, 4, 6, 10};
// Pass 8 gets an order for models and batches but no routine here, in step with ModelDrawsInPass,
// which refuses it.
constexpr uint32_t kRoutinePasses[] = {1, 4, 5, 6, 7, 10, 12};

}  // namespace

bool ModelDrawsInPass(uint32_t pass) {
  return pass == 1 || pass == 2 || pass == 4 || pass == 5 || pass == 6 || pass == 7 || pass == 10 || pass == 12;
}

// Pass 12 is still among kRoutinePasses, so the batch and terrain routines can be called in it;
// this test makes them draw nothing there.
bool BatchDrawsInPass(uint32_t pass) { return ModelDrawsInPass(pass) && pass != 12; }

bool TerrainDrawsInPass(uint32_t pass) { return BatchDrawsInPass(pass); }

void DrawModelRoutine(uint32_t functionSet, IRenderDrawable* drawable, IRenderDrawable* previous) {
  auto* model = dynamic_cast<PCModelDrawable*>(drawable);
  // The cast gives null for any other type. The drawable itself must not be null, since the
  // fallback calls Draw on it.
  if (model == nullptr || model->device == nullptr) {
    drawable->Draw(functionSet, previous);
    return;
  }
  const uint32_t pass = RenderPassTable::GetDrawingPass();
  if (ModelDrawsInPass(pass)) {
    // A previous drawable of another kind becomes null here, which makes the model set all its
    // transforms afresh.
    model->DrawInPass(pass, dynamic_cast<const PCModelDrawable*>(previous));
  } else {
    model->Draw(functionSet, previous);
  }
}

void DrawTerrainRoutine(uint32_t functionSet, IRenderDrawable* drawable, IRenderDrawable* previous) {
  auto* terrain = dynamic_cast<PCTerrainDrawable*>(drawable);
  if (terrain == nullptr || terrain->device == nullptr) {
    drawable->Draw(functionSet, previous);
    return;
  }
  const uint32_t pass = RenderPassTable::GetDrawingPass();
  // A pass without a terrain routine draws nothing, where a model would fall back to its Draw.
  if (TerrainDrawsInPass(pass)) terrain->DrawInPass(pass);
}

void DrawBatchRoutine(uint32_t functionSet, IRenderDrawable* drawable, IRenderDrawable* previous) {
  auto* batch = dynamic_cast<PCNGAPrimitive*>(drawable);
  if (batch == nullptr) {
    drawable->Draw(functionSet, previous);
    return;
  }
  const uint32_t pass = RenderPassTable::GetDrawingPass();
  if (BatchDrawsInPass(pass)) batch->DrawInPass(pass);
}

void RegisterPCDrawableFunctions(RenderPassTable& table, const PCDrawableTypes& types) {
  for (const PassOrder& row : kModelOrders) {
    table.SetCompareFunction(types.model, table.GetPass(row.pass).functionSet, row.order);
  }
  for (const PassOrder& row : kTerrainOrders) {
    table.SetCompareFunction(types.terrain, table.GetPass(row.pass).functionSet, row.order);
  }
  // Every row sets the same order, so unlike the two tables above the sequence of these passes
  // does not matter.
  for (const uint32_t pass : kBatchSortedPasses) {
    table.SetCompareFunction(types.batch, table.GetPass(pass).functionSet, &BatchOrderB);
  }
  for (const uint32_t pass : kRoutinePasses) {
    const uint32_t functionSet = table.GetPass(pass).functionSet;
    table.SetDrawFunction(types.model, functionSet, &DrawModelRoutine);
    table.SetDrawFunction(types.terrain, functionSet, &DrawTerrainRoutine);
    table.SetDrawFunction(types.batch, functionSet, &DrawBatchRoutine);
  }
}

}  // namespace zyn
