// The Direct3D 9 render device's render passes, their callbacks and its drawable types in
// the common device's tables, registered at construction.
#include "engine/render/dx9/device/PCRenderDevice.h"
#include "engine/render/dx9/drawables/PCDrawableRoutines.h"
#include "engine/render/dx9/drawables/PCNormalPassHook.h"
#include "engine/render/dx9/lights/LightFrameRecord.h"
#include "engine/render/dx9/lights/PCShadowTiles.h"
#include "engine/render/dx9/passes/PCPassCallbacks.h"
#include "engine/render/dx9/passes/PCPassScene.h"
#include "engine/render/passes/PassDrawableLists.h"
#include "engine/render/passes/RenderPassTable.h"

namespace zyn {

namespace {

struct PassRegistration {
  uint32_t id;
  uint32_t order;
  uint32_t group;
  uint32_t sortMode;
  uint32_t functionSet;
};

// In registration order; group 0 then runs 0, 15, 12, 8, 13, 14, 1, 9, 11, 10, 3, 4, 6, 5
// and group 2 holds the shadow casters' pass 7. Pass 2 stays free for the game's wet lights.
constexpr PassRegistration kPasses[] = {
    {0, 0x1000, 0, 1, 1},  {1, 0x2000, 0, 1, 4},  {9, 0x3500, 0, 2, 5},   {10, 0x3800, 0, 0, 5},
    {3, 0x4000, 0, 0, 5},  {4, 0x5000, 0, 0, 7},  {5, 0x7000, 0, 0, 6},   {6, 0x6000, 0, 1, 8},
    {7, 0x8000, 2, 1, 2},  {11, 0x37FF, 0, 0, 11}, {12, 0x1800, 0, 1, 10}, {13, 0x1900, 0, 2, 10},
    {8, 0x1850, 0, 2, 5},  {14, 0x1950, 0, 2, 5},  {15, 0x1400, 0, 1, 1}};

}  // namespace

void PCRenderDevice::RegisterPasses() {
  RenderPassTable* table = GetPassTable();
  for (const PassRegistration& pass : kPasses) {
    table->RegisterPass(pass.group, pass.order, pass.sortMode, pass.functionSet, pass.id);
  }
  passScene_ = &LeastPCPassScene();
  InstallPCPassCallbacks(this);
  drawableTypes_.model = RegisterDrawableType("RenderModelDrawable");
  drawableTypes_.terrain = RegisterDrawableType("RenderTerrainDrawable");
  // The batch drawables register under the terrain's name again and take a new id.
  drawableTypes_.batch = RegisterDrawableType("RenderTerrainDrawable");
  RegisterPCDrawableFunctions(*table, drawableTypes_);
  normalPassHook_ = &LeastNormalPassHook();
}

uint32_t PCRenderDevice::GetLightPassMask() const {
  const RenderPassTable* table = GetPassTable();
  // Other passes of the second order list (the interface's world pass) are no light's.
  constexpr uint32_t kLightPasses = 1u << kShadowCasterPassId;
  return table != nullptr ? table->GetKindMask(RenderPassTable::kKindOwnOrder) & kLightPasses : 0;
}

PassDrawableLists* PCRenderDevice::MakeLightPassLists(LightFrameRecord& record, uint32_t viewPassMask) {
  if (record.passLists != nullptr) return record.passLists;
  uint32_t mask = viewPassMask & GetLightPassMask();
  // Casters drawn in a pass list would reach every cascade and draw twice.
  if (record.kind == LightKind::Directional) mask &= ~(1u << kShadowCasterPassId);
  LinearArena* arena = GetFrameArena();
  if (mask == 0 || arena == nullptr) return nullptr;
  // The lists live as long as the frame's records; the record keeps the first view's passes.
  record.passLists = GetPassTable()->CreateLists(RenderPassTable::kKindOwnOrder, mask, arena);
  return record.passLists;
}

void PCRenderDevice::SetNormalPassHook(PCNormalPassHook* hook) {
  normalPassHook_ = hook != nullptr ? hook : &LeastNormalPassHook();
}

void PCRenderDevice::SetImmediateDraws(PCImmediateDraws* draws) {
  immediateDraws_ = draws != nullptr ? draws : &ownImmediateDraws_;
}

void PCRenderDevice::SetPassScene(PCPassScene* scene) { passScene_ = scene != nullptr ? scene : &LeastPCPassScene(); }

}  // namespace zyn
