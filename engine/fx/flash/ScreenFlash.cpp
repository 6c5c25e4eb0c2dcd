/*
 * Turns live flash effects into screen quads and overlay requests. The pass walks the effect list,
 * and each flash that qualifies gets a strength that starts as its time envelope and is multiplied
 * by the distance, screen and occlusion factors, so a zero from one of them ends it. What is left
 * scales the quad's alpha and the overlay's strength. The occlusion fade is kept in the flash
 * itself and carries over from frame to frame. Overlay requests only collect during the walk and
 * are applied once after it.
 */
#include "engine/fx/flash/ScreenFlash.h"

#include <algorithm>
#include <cmath>

#include "engine/camera/CameraState.h"
#include "engine/core/log/Log.h"
#include "engine/core/math/Matrix.h"
#include "engine/fx/EffectInstance.h"
#include "engine/fx/flash/ColourQuad.h"
#include "engine/fx/flash/LineOfSight.h"
#include "engine/fx/flash/ScreenOverlays.h"
#include "engine/fx/spawn/EffectClocks.h"
#include "engine/fx/spawn/EffectKinds.h"
#include "engine/fx/spawn/EffectRequests.h"
#include "engine/fx/spawn/FlashEffect.h"
#include "engine/instance/Instance.h"
#include "engine/render/scene/CurrentSceneCamera.h"
#include "engine/resource/DTPDataSection.h"

namespace zyn {

namespace {

constexpr uint32_t kAlphaShift = 24;
constexpr uint32_t kColourBits = 0x00FFFFFF;
constexpr float kMostAlpha = 255.0f;

ScreenFlashCounters g_counters;

Vector3 Lerp(const Vector3& a, const Vector3& b, float t) {
  return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t, 0.0f};
}

/// 1 - d²/r² inside the radius, else 0, for the point at the lerp factor from the camera.
float DistanceFalloff(const FlashEffect& flash, const Vector3& camera, const Vector3& anchor, const Vector3& target) {
  // A lerp factor of 0 measures from the camera itself, 1 from the target. With a radius of 10 and
  // a distance of 5 the result is 1 - 25/100 = 0.75.
  const float d2 = DistanceSquared3(Lerp(camera, target, flash.lerpFactor), anchor);
  const float r2 = flash.distanceRadius * flash.distanceRadius;
  return d2 < r2 ? 1.0f - d2 / r2 : 0.0f;
}

// Divides by the view depth, so the caller must have ruled out points at or behind the near plane.
// A point at x = 0.65, y = 0, depth 2 gives r = 0.5, which leaves half strength for a screen
// radius of 1.
float ScreenFalloff(const FlashEffect& flash, const Vector3& view) {
  const float sx = view.x / view.z;
  const float sy = view.y * ScreenFlash::kScreenAspectWidth / (ScreenFlash::kScreenAspectHeight * view.z);
  const float r = std::sqrt(sx * sx + sy * sy) / ScreenFlash::kScreenRadiusUnit;
  return std::max(0.0f, 1.0f - r / flash.screenRadius);
}

/// Moves the fade toward hidden or seen by the frame's share of its rate, within 0..1.
void StepOcclusion(FlashEffect& flash, bool hidden) {
  // Scaled by the ticks of this frame, so the fade takes the same time at any frame rate: at 0.25
  // per effect frame, a flash needs four of them to go from fully seen to fully hidden.
  const float frames = static_cast<float>(GetEffectClocks().frameTicks) / static_cast<float>(kEffectTicksPerFrame);
  const float step = ScreenFlash::kOcclusionFadePerFrame * frames;
  flash.occlusionFade = std::clamp(flash.occlusionFade + (hidden ? step : -step), 0.0f, 1.0f);
}

// The kind test is what makes the cast to FlashEffect in the pass valid.
bool IsPassable(const EffectInstance& effect) {
  const uint8_t ending = EffectInstance::kStopRequested | EffectInstance::kKillRequested;
  return effect.Kind() == EffectInstance::kFlashEffect && effect.queued == 0 && (effect.state & ending) == 0 &&
         !HasLostAnchor(effect, false);
}

}  // namespace

ScreenFlashCounters& GetScreenFlashCounters() { return g_counters; }

void LogScreenFlashSummary() {
  Log("[Effects] flashes: weighed %llu, quads drawn %llu, overlays applied %llu",
      static_cast<unsigned long long>(g_counters.evaluated), static_cast<unsigned long long>(g_counters.quads),
      static_cast<unsigned long long>(g_counters.overlays));
}

float ScreenFlash::Envelope(const FlashEffect& flash) {
  // 64-bit products: the running time may reach 2^26 units, times 4096 steps.
  const int64_t t = flash.runningTime / FlashEffect::kTicksPerUnit;
  // An attack end of 0 skips this branch for any time from 0 on, which also avoids dividing by
  // zero. With an attack end of 10, t = 3 gives 1228 of 4096 steps, about 0.3.
  if (t < flash.attackEnd) {
    const int64_t steps = std::min<int64_t>(t * kEnvelopeSteps / flash.attackEnd, kEnvelopeSteps);
    return static_cast<float>(steps) / static_cast<float>(kEnvelopeSteps);
  }
  if (flash.holdEnd == FlashEffect::kHeldForEver || t < flash.holdEnd) return 1.0f;
  // With the hold ending at 20 and the release at 30, t = 25 gives 2048 steps gone and a strength
  // of 0.5. A release that does not end after the hold cuts straight to 0.
  const int64_t span = static_cast<int64_t>(flash.releaseEnd) - flash.holdEnd;
  if (span <= 0) return 0.0f;
  const int64_t gone = (t - flash.holdEnd) * kEnvelopeSteps / span;
  return std::max(0.0f, 1.0f - static_cast<float>(gone) / static_cast<float>(kEnvelopeSteps));
}

void ScreenFlash::Evaluate(FlashEffect& flash, const CameraState& camera, const Vector3* position) {
  if (flash.quadTexture == 0 && flash.overlayId == 0) return;
  if (flash.owner == nullptr) return;
  ++g_counters.evaluated;
  const Vector3 anchor = flash.owner->position;
  float strength = Envelope(flash);
  // A radius of 0 means no distance falloff, not a falloff that hides everything; the screen
  // radius below follows the same rule.
  if (flash.distanceRadius != 0.0f)
    strength *= DistanceFalloff(flash, camera.position, anchor, position != nullptr ? *position : anchor);
  const Vector3 view = TransformPoint(anchor, camera.viewTransform);
  const bool beyondNear = view.z > GetCurrentSceneCamera().nearDistance;
  if (flash.screenRadius != 0.0f) {
    if (!beyondNear) return;
    strength *= ScreenFalloff(flash, view);
  }
  // The ray is cast only for a flash that could still show. The fade therefore stands still while
  // the anchor is not beyond the near plane or the strength is already 0.
  if (beyondNear && strength > 0.0f) {
    StepOcclusion(flash, IsLineBlocked(anchor, camera.position));
    strength *= 1.0f - flash.occlusionFade;
  }
  if (!(strength > 0.0f)) return;  // nothing left, or no number (a screen radius from data that is not one)
  if (flash.quadTexture != 0) DrawQuad(flash, 0, strength);
  if (flash.overlayId != 0) {
    if (const void* overlay = FindDTPData(flash.overlayId)) AddScreenOverlay(overlay, flash.overlayStrength * strength);
  }
}

void ScreenFlash::DrawQuad(const FlashEffect& flash, uint32_t blendFlags, float strength) {
  // The product is truncated to whole steps: alpha 0x80 at strength 0.5 becomes 0x40. The cap
  // keeps a strength above 1 from pushing bits out of the top byte.
  const float alpha = std::min(static_cast<float>(flash.colour >> kAlphaShift) * strength, kMostAlpha);
  const uint32_t colour = (static_cast<uint32_t>(alpha) << kAlphaShift) | (flash.colour & kColourBits);
  const uint32_t flags = flash.additive != 0 ? blendFlags | kAdditiveBlend : blendFlags & ~kAdditiveBlend;
  DrawColourQuad(colour, flash.quadTexture, flags);
  ++g_counters.quads;
}

void FinishScreenFlashes(const CameraState& camera) {
  ForEachEffect([&](EffectInstance& effect) {
    if (IsPassable(effect)) ScreenFlash::Evaluate(static_cast<FlashEffect&>(effect), camera, nullptr);
  });
  // Must follow the whole walk, because one negative request changes the strength of all the
  // others.
  g_counters.overlays += ApplyScreenOverlays();
}

}  // namespace zyn
