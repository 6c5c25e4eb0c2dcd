#pragma once
// What each screen effect did over the run, for the main job's log: the drawables it queued
// into the current scene, the per-frame targets it made and those it evicted, and the paths
// its frames took (the bloom's composite, shafts and adaptation, the occlusion's method, the
// lens's passes, the offscreen alpha's frames). The manager measures each effect's Render; the
// target steps count into the effect rendering.
//
//   { zyn::ScopedEffectCount counting(zyn::ScreenRenderMgr::kBloomSlot);  effect->Render(...); }
//   const zyn::ScreenEffectTotals& bloom = zyn::GetScreenEffectTotals(zyn::ScreenRenderMgr::kBloomSlot);

#include <cstdint>

#include "game/render/screen/ScreenRenderMgr.h"

namespace zyn {

struct ScreenEffectTotals {
  /// What the path counters of an effect mean: the bloom's composites without tone mapping,
  /// with the fixed-exposure curve and adaptive, its shaft passes and adaptations; the
  /// occlusion's pixel passes, blurs and compute levels; the lens's colour renders past its
  /// early returns, its depth of field through the separable blur or the HD bokeh pass, depth
  /// or vignette blur alone, camera and object motion blur and final composites; the offscreen
  /// alpha's half-size frames, requests whose pass stayed empty and late passes.
  enum Path : uint32_t {
    kBloomPlainComposite = 0,
    kBloomToneMappedComposite = 1,
    kBloomAdaptiveComposite = 2,
    kBloomShafts = 3,
    kBloomAdaptations = 4,
    kOcclusionPixel = 0,
    kOcclusionBlurred = 1,
    kOcclusionCompute = 2,
    kLensFrames = 0,
    kLensSeparableDof = 1,
    kLensBokehDof = 2,
    kLensBlurOnly = 3,
    kLensMotionBlur = 4,
    kLensObjectMotion = 5,
    kLensFinalComposites = 6,
    kOffscreenFrames = 0,
    kOffscreenEmptyRequests = 1,
    kOffscreenLatePasses = 2,
    kPathCount = 7,
  };
  uint64_t drawables = 0;
  uint64_t targetsMade = 0;
  uint64_t targetsEvicted = 0;
  uint64_t paths[kPathCount] = {};
  uint32_t lastFinalMaterial = 0;  ///< the material of the effect's last final pass (0: none yet)
};

/// The run's totals of a slot (a slot past the last: the totals of no effect).
ScreenEffectTotals& GetScreenEffectTotals(uint32_t slot);
/// Every slot's totals back to zero.
void ResetScreenEffectTotals();
/// Counts into the effect rendering now (nothing outside an effect's Render).
void CountEffectTargetMade();
void CountEffectTargetEvicted();
void CountEffectPath(ScreenEffectTotals::Path path);
void NoteEffectFinalMaterial(uint32_t material);

/// Makes `slot` the effect rendering now for its life and adds the drawables the current
/// scene gained meanwhile to the slot's totals.
class ScopedEffectCount {
 public:
  explicit ScopedEffectCount(uint32_t slot);
  ~ScopedEffectCount();
  ScopedEffectCount(const ScopedEffectCount&) = delete;
  ScopedEffectCount& operator=(const ScopedEffectCount&) = delete;

 private:
  uint32_t previous_;
  uint64_t drawablesBefore_;
};

}  // namespace zyn
