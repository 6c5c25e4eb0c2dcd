// The threat record's vision: one occlusion probe per probe row, placed each frame on a bone
// of the NPC (or a section of its collision model); a probe that shows the camera enough
// samples adds threat from camera 0's player, weighed by her visibility, the angle off the
// camera's axis, her distance and whether she came nearer.

#include <cmath>

#include "engine/instance/Instance.h"
#include "engine/instance/componentcore/TransformComponent.h"
#include "game/npc/NpcComponent.h"
#include "game/npc/NpcGeometry.h"
#include "game/npc/NpcSeams.h"
#include "game/npc/threat/NpcThreat.h"
#include "game/npc/threat/NpcVision.h"

namespace {

/// The nearest sighting of a frame in which no probe saw anything.
constexpr float kNothingSeen = 999999.0f;
/// Sample counts above this are no answer yet.
constexpr uint32_t kMostSamples = 100000;
/// A direction shorter than this on every axis has none.
constexpr float kProbeNoDirection = 1.0f / 16384.0f;
constexpr float kVisionCurveSpanDegrees = 90.0f;
/// Without a player the threat comes from this far below the camera.
constexpr float kCameraThreatDrop = 20.0f;

float Clamp01(float x) { return std::fmax(0.0f, std::fmin(1.0f, x)); }

// The matrix a probe row names: a bone of the NPC's model, or a section of its collision model
// for a negative segment. False when the model has no such bone or section.
bool ProbeMatrix(zyn::Instance& npc, int16_t segment, zyn::Matrix* out) {
  if (segment < 0) return GetNpcVision().SectionMatrix(npc, static_cast<uint32_t>(-static_cast<int32_t>(segment)), out);
  const zyn::TransformComponent* transform = zyn::TransformComponent::Of(&npc);
  if (transform == nullptr || static_cast<uint32_t>(segment) >= transform->matrixCount) return false;
  *out = transform->GetBoneMatrix(segment);
  return true;
}

}  // namespace

zyn::ServiceSlot<NpcVision>& NpcVisionSlot() {
  static LeastNpcVision least;
  static zyn::ServiceSlot<NpcVision> slot(least);
  return slot;
}

void NpcThreat::ReleaseProbes() {
  NpcPresentation& presentation = GetNpcPresentation();
  for (uint32_t probe : probes_)
    if (probe != NpcPresentation::kNoProbe) presentation.ReleaseProbe(probe);
  probes_.clear();
}

bool NpcThreat::UpdateVision(float dt) {
  if (config == nullptr || config->probeCount <= 0 || probes_.empty() || state == nullptr || owner == nullptr ||
      owner->instance == nullptr)
    return false;
  zyn::Instance& npc = *owner->instance;
  NpcVision& vision = GetNpcVision();
  NpcPresentation& presentation = GetNpcPresentation();
  const ThreatObserver observer = vision.Observer();
  float r = woundFactor * capLow;
  if (observer.player != nullptr) r *= observer.visibility;
  float nearest = kNothingSeen;
  bool seen = false;
  const ThreatProbeRow* rows = config->probes.Get();
  const bool present = zyn::TransformComponent::Of(&npc) != nullptr && !npc.IsHidden();
  for (uint32_t i = 0; present && i < probes_.size() && i < static_cast<uint32_t>(config->probeCount); ++i) {
    const ThreatProbeRow& row = rows[i];
    zyn::Matrix matrix;
    if (probes_[i] == NpcPresentation::kNoProbe || !ProbeMatrix(npc, row.segment, &matrix)) continue;
    matrix.ScaleRows(row.scale, row.scale, row.scale);
    presentation.SubmitProbe(probes_[i], matrix);
    uint32_t samples = presentation.ProbeSamples(probes_[i]);
    if (samples > kMostSamples) samples = 0;
    if (!(static_cast<int64_t>(samples) > row.sampleThreshold)) continue;
    seen = true;
    const zyn::Vector3 at = matrix.GetTranslation();
    const zyn::Vector3 d = {at.x - observer.cameraPosition.x, at.y - observer.cameraPosition.y,
                            at.z - observer.cameraPosition.z, 0.0f};
    if (std::fabs(d.x) >= kProbeNoDirection || std::fabs(d.y) >= kProbeNoDirection || std::fabs(d.z) >= kProbeNoDirection) {
      const float length = d.Length();
      const zyn::Vector3 unit = {d.x / length, d.y / length, d.z / length, 0.0f};
      const float cosine = zyn::Dot3(observer.cameraAxis, unit);
      const float angle = std::acos(std::fmax(-1.0f, std::fmin(1.0f, cosine))) * kNpcDegreesPerRadian;
      const float g = observer.player != nullptr ? zyn::Distance(at, observer.player->position) : length;
      nearest = std::fmin(nearest, g);
      const zyn::LinearCurve* curve = state->visionCurve.Get();
      r *= curve != nullptr ? curve->Evaluate(Clamp01(angle / kVisionCurveSpanDegrees)) : cosine;
      const float reference =
          wounded != 0 && state->woundedVisionReference > 0.0f ? state->woundedVisionReference : state->visionReference;
      if (g > reference) r *= reference / g;
      if (g >= nearestSeen) r *= state->recedingFactor;
    }
    const float weight = row.weight > 0.0f ? row.weight * proximityScale : row.weight;
    const float amount = weight * dt * r;
    if (observer.player != nullptr) {
      if (state->watchSeconds > 0.0f) vision.TellWatched(*observer.player, state->watchSeconds);
      AddThreatFrom(amount, *observer.player, false, true, false);
    } else {
      const zyn::Vector3 below = {observer.cameraPosition.x, observer.cameraPosition.y,
                                  observer.cameraPosition.z - kCameraThreatDrop, 0.0f};
      AddThreatAt(amount, below, false, true, false);
    }
  }
  nearestSeen = nearest;
  return seen;
}
