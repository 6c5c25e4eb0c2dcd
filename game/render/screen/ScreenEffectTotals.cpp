/*
 * Keeps per-effect counters in one table with a current slot that says where counts go. A
 * ScopedEffectCount sets that slot for its life and measures how many drawables the scene gained,
 * while the counting functions add to whichever slot is current. Scopes may nest, since each puts
 * back the slot it found.
 */
#include "game/render/screen/ScreenEffectTotals.h"

#include "engine/render/device/CommonRenderDevice.h"
#include "engine/render/passes/PassDrawableLists.h"
#include "engine/render/scene/CommonScene.h"

namespace zyn {
namespace {

constexpr uint32_t kNoEffect = ScreenRenderMgr::kEffectSlotCount;

struct EffectTotalsTable {
  // The extra last entry collects counts made outside a scope and those for slots out of range.
  ScreenEffectTotals slots[ScreenRenderMgr::kEffectSlotCount + 1];
  uint32_t current = kNoEffect;
};
EffectTotalsTable g_totals;

// Every drawable the current scene's passes hold; every scene the device begins is a common one.
uint64_t SceneDrawables() {
  const CommonRenderDevice* device = g_renderDevice;
  const auto* scene = device != nullptr ? static_cast<const CommonScene*>(device->GetCurrentScene()) : nullptr;
  const PassDrawableLists* lists = scene != nullptr ? scene->GetPassLists() : nullptr;
  if (lists == nullptr) return 0;
  uint64_t count = 0;
  for (uint32_t pass = 0; pass < PassDrawableLists::kPassCount; ++pass)
    if (lists->HasPass(pass)) count += lists->BucketOf(pass).count;
  return count;
}

}  // namespace

ScreenEffectTotals& GetScreenEffectTotals(uint32_t slot) { return g_totals.slots[slot < kNoEffect ? slot : kNoEffect]; }

void ResetScreenEffectTotals() {
  for (ScreenEffectTotals& totals : g_totals.slots) totals = {};
}

void CountEffectTargetMade() { ++GetScreenEffectTotals(g_totals.current).targetsMade; }
void CountEffectTargetEvicted() { ++GetScreenEffectTotals(g_totals.current).targetsEvicted; }
// Path numbers overlap between effects (0 is a plain composite for one, a pixel pass for another),
// so a counter has meaning only together with its slot.
void CountEffectPath(ScreenEffectTotals::Path path) { ++GetScreenEffectTotals(g_totals.current).paths[path]; }
void NoteEffectFinalMaterial(uint32_t material) { GetScreenEffectTotals(g_totals.current).lastFinalMaterial = material; }

ScopedEffectCount::ScopedEffectCount(uint32_t slot) : previous_(g_totals.current), drawablesBefore_(SceneDrawables()) {
  g_totals.current = slot < kNoEffect ? slot : kNoEffect;
}

ScopedEffectCount::~ScopedEffectCount() {
  const uint64_t after = SceneDrawables();
  // The counts are unsigned: if the scene changed or its lists shrank, say from 120 to 90, the
  // difference would wrap to a huge number, so nothing is added. A nested scope's drawables count
  // in the outer one too.
  if (after > drawablesBefore_) GetScreenEffectTotals(g_totals.current).drawables += after - drawablesBefore_;
  g_totals.current = previous_;
}

}  // namespace zyn
