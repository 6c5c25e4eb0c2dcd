/*
 * Drives the emitter passes of a frame and keeps running totals for the summary log. A start fills
 * the views and then launches both passes; the matching finish completes them, runs their commands
 * and adds the frame to the totals, with one flag on the layer pairing the two. The log combines
 * these totals with the current state of the emitter system, the pass counters and the command
 * queue.
 */
#include "engine/fx/process/WorldEffectsLayer.h"

#include <algorithm>

#include "engine/core/log/Log.h"
#include "engine/core/math/MatrixInverse.h"
#include "engine/fx/EmitterCommandQueue.h"
#include "engine/fx/EmitterLifecycle.h"
#include "engine/fx/EmitterProcess.h"
#include "engine/fx/EmitterSystem.h"
#include "engine/fx/FXView.h"
#include "engine/fx/process/EffectAnchor.h"
#include "engine/fx/process/EmitterPasses.h"
#include "engine/instance/Instance.h"
#include "game/render/GameRender.h"
#include "game/render/GameRenderView.h"

namespace zyn {

namespace {

/// Both passes see the render front's main view.
void FillPassViews() {
  ClearEffectsViews();
  const GameRender& render = GetGameRender();
  const GameView view = render.GetView(0);
  const float nearPlane = render.GetNearPlane(0);
  Matrix camera;
  MatrixOrthoInverse(&camera, view.worldToCamera);
  Matrix projection;
  projection.SetIdentity();
  // Without a positive field of view the projection stays the identity.
  if (view.fieldOfView > 0.0f)
    BuildPerspectiveMatrix(&projection, view.fieldOfView, view.aspect, nearPlane, GameViewParams::kDefaultFar);
  for (int pass = 0; pass < kEffectsPasses; ++pass)
    SetEffectsView(pass, nearPlane, view.fieldOfView, view.aspect, 0.0f, view.worldToCamera, camera, projection);
}

}  // namespace

WorldEffectsLayer& GetWorldEffectsLayer() {
  static WorldEffectsLayer layer;
  return layer;
}

void WorldEffectsLayer::ResetEmitters() {
  // Started passes must end before the emitters they work on are released.
  FinishEmitters();
  ReleaseAllEmitters();
  DestroyEffectAnchor();
}

void WorldEffectsLayer::ProcessEmitters(float frameScale) {
  // A start without a finish in between completes the earlier passes here, before their views are
  // cleared and refilled.
  if (started_) FinishEmitters();
  FillPassViews();
  // With no focus the passes are given the world origin.
  const Vector3 player = Focus() != nullptr ? Focus()->position : Vector3{};
  StartEmitterPass0(0, frameScale, &player, 0);
  StartEmitterPass1();
  started_ = true;
}

void WorldEffectsLayer::FinishEmitters() {
  // Makes a repeated call harmless: a frame is counted once, and a finish with nothing started
  // changes no totals.
  if (!started_) return;
  started_ = false;
  totals_.commands += static_cast<uint64_t>(FinishEmitterProcess());
  CountEmitterFrame();
  const EmitterPassCounters& frame = GetEmitterPassCounters();
  // Counts, sums and maxima grow together here, so the means in the log divide by the same frames
  // that were summed.
  ++totals_.frames;
  const auto live = static_cast<uint32_t>(GetEmitterSystem().pool.LiveCount());
  totals_.emitters += live;
  totals_.mostEmitters = std::max(totals_.mostEmitters, live);
  totals_.particles += frame.particles;
  totals_.mostParticles = std::max(totals_.mostParticles, frame.particles);
  totals_.quads += frame.quads;
}

void LogEmitterSummary() {
  const EmitterFrameTotals& t = GetWorldEffectsLayer().Totals();
  EmitterSystem& system = GetEmitterSystem();
  // Dividing by at least 1 makes the means 0 rather than NaN before the first finished frame; 300
  // emitters summed over 3 frames give 100.0.
  const double frames = t.frames > 0 ? static_cast<double>(t.frames) : 1.0;
  Log("[Effects] emitters live %d (most %d; per frame mean %.1f max %u), parked %d, asleep %d; particles per frame "
      "mean %.1f max %u, quads per frame %.1f over %llu frames; jobs %llu, commands %llu (high-water %u%s)",
      system.pool.LiveCount(), system.pool.HighWater(), static_cast<double>(t.emitters) / frames, t.mostEmitters,
      system.lists.Count(kEmitterListParked),
      system.lists.Count(kEmitterListAsleep), static_cast<double>(t.particles) / frames, t.mostParticles,
      static_cast<double>(t.quads) / frames, static_cast<unsigned long long>(t.frames),
      static_cast<unsigned long long>(GetEmitterPassCounters().totalJobs), static_cast<unsigned long long>(t.commands),
      GetEmitterCommandQueue().HighWater(), GetEmitterCommandQueue().Overflowed() ? ", overflowed" : "");
}

}  // namespace zyn
