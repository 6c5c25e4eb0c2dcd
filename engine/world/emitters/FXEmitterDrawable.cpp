/*
 * Gives an emitter its drawable: bounds, flags and a light mask, a lit colour and the draw itself.
 * Construction decides once whether the drawable owns a projector, a mesh model or neither. Light
 * stores its result in the emitter, where the quad code reads it, so it must run before Draw. Draw
 * then picks one path: mesh particles, quads, the projector, or a shared list of deferred emitters
 * that DrawDeferredEmitters later works through and ClearDeferredEmitters empties.
 */
#include "engine/world/emitters/FXEmitterDrawable.h"
#include "platform/processor/PortableMath.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

namespace zyn {
namespace {

constexpr uint32_t kAllPasses = ~0u;
// Clears bit 1 and leaves the other 31 set.
constexpr uint32_t kAllPassesButOne = ~2u;
constexpr float kUpwardReference = 0.8f;
constexpr float kAttachedLift = 100.0f;
constexpr int kNearestLights = 4;
constexpr float kScaleTolerance = 0.01f;
constexpr uint32_t kAllMeshGroups = 0xFFFFFF;

Vector3 Midpoint(const Vector3& a, const Vector3& b) {
  return {(a.x + b.x) * 0.5f, (a.y + b.y) * 0.5f, (a.z + b.z) * 0.5f, 0.0f};
}

Vector3 Difference(const Vector3& a, const Vector3& b) { return {a.x - b.x, a.y - b.y, a.z - b.z, 0.0f}; }

bool IsAttachedKind(int32_t kind) {
  return kind == static_cast<int32_t>(FxEmitterKind::kAttached) ||
         kind == static_cast<int32_t>(FxEmitterKind::kAttachedSkippable);
}

// Holds plain pointers, so a deferred emitter must stay alive until the list is cleared.
std::vector<FxEmitter*>& DeferredEmitters() {
  static std::vector<FxEmitter*> emitters;
  return emitters;
}

}  // namespace

EmitterDrawStatistics& GetEmitterDrawStatistics() {
  static EmitterDrawStatistics statistics;
  return statistics;
}

// A mesh model is made only with a mesh name, a host and a mesh record, and while liveMeshModels
// is below its limit; without one, Draw takes its other paths. meshSource marks a counted model:
// it is set along with the increment, and the destructor tests it so that the count drops once for
// each model made.
FXEmitterDrawable::FXEmitterDrawable(FxEmitter* emitter) : emitter(emitter) {
  if (emitter == nullptr || emitter->definition == nullptr) return;
  const FxEmitterDefinition& definition = *emitter->definition;
  if (definition.kind == static_cast<int32_t>(FxEmitterKind::kProjector)) {
    MakeProjector();
    return;
  }
  EmitterDrawStatistics& statistics = GetEmitterDrawStatistics();
  if (definition.meshName == nullptr || statistics.liveMeshModels >= EmitterDrawStatistics::kMaxMeshModels ||
      !emitter->hasHost || emitter->meshRecord == nullptr)
    return;
  modelInstance = GetRenderModelFactory().CreateModelInstance(emitter->meshRecord);
  matrixState = GetRenderModelFactory().CreateMatrixState();
  GetEmitterRenderServices().CopyHostMaterialParameters(emitter->host, *modelInstance);
  meshSource = definition.meshName;
  ++statistics.liveMeshModels;
}

FXEmitterDrawable::~FXEmitterDrawable() {
  if (meshSource != nullptr) --GetEmitterDrawStatistics().liveMeshModels;
  meshSource = nullptr;
  modelInstance.reset();
  matrixState.reset();
  projector.reset();
}

// Builds a basis whose third axis is the emitter's transformed z axis, then rolls the other two
// about it by startAngle + spin.
void FXEmitterDrawable::MakeProjector() {
  const FxEmitterDefinition& definition = *emitter->definition;
  Vector3 direction = TransformVector({0.0f, 0.0f, 1.0f, 0.0f}, emitter->matrix);
  direction.NormalizeOrZero();
  // The reference must not lie along the direction, or the cross product would vanish: a direction
  // with z at 0.9 switches from the z axis to the x axis.
  const Vector3 reference =
      std::fabs(direction.z) < kUpwardReference ? Vector3{0.0f, 0.0f, 1.0f, 0.0f} : Vector3{1.0f, 0.0f, 0.0f, 0.0f};
  Vector3 xAxis = Cross(reference, direction);
  xAxis.NormalizeOrZero();
  Vector3 yAxis = Cross(direction, xAxis);
  constexpr float kFullTurn = 2.0f * std::numbers::pi_v<float>;
  float angle = std::fmod(emitter->startAngle + emitter->spin, kFullTurn);
  // fmod keeps the sign of its input, so -1 radian becomes about 5.28.
  if (angle < 0.0f) angle += kFullTurn;
  if (angle > 0.0f) {
    const float c = zyn::Cos(angle);
    const float s = zyn::Sin(angle);
    // Both turned axes are computed before either is stored, as each needs the old pair. At a
    // quarter turn, x becomes the old y, and y the old x negated.
    const Vector3 turnedX = {c * xAxis.x + s * yAxis.x, c * xAxis.y + s * yAxis.y, c * xAxis.z + s * yAxis.z, 0.0f};
    const Vector3 turnedY = {c * yAxis.x - s * xAxis.x, c * yAxis.y - s * xAxis.y, c * yAxis.z - s * xAxis.z, 0.0f};
    xAxis = turnedX;
    yAxis = turnedY;
  }
  Matrix basis;
  basis.Build(xAxis, yAxis, direction, emitter->position);
  projector.reset(GetEmitterRenderServices().CreateProjector(basis, definition.nearDistance,
                                                             definition.range * emitter->scale,
                                                             definition.angle * emitter->scale));
}

void FXEmitterDrawable::GetBoundingVolume(BoundingVolume& out) {
  out = BoundingVolume{};
  out.kind = BoundingVolume::kSphere;
  out.radius = kDefaultRadius;
  if (emitter == nullptr || emitter->definition == nullptr) return;
  const FxEmitterDefinition& definition = *emitter->definition;
  const int32_t kind = definition.kind;
  if (kind == static_cast<int32_t>(FxEmitterKind::kSegment)) {
    out.centre = emitter->position;
    const Vector3 end = {emitter->position.x + definition.segment.x, emitter->position.y + definition.segment.y,
                         emitter->position.z + definition.segment.z, 0.0f};
    out.radius = Difference(end, emitter->firstSegmentPoint).Length();
  } else if (kind == static_cast<int32_t>(FxEmitterKind::kPoint)) {
    out.centre = emitter->position;
    out.radius = emitter->spread;
  } else if (IsAttachedKind(kind)) {
    // Without an attachment the centre stays at its default and the radius at kDefaultRadius.
    if (emitter->attachment == nullptr) return;
    // The attachment record's radius is the sphere's radius (not its square).
    const float r = emitter->attachmentRadius;
    out.centre = TransformPoint({0.0f, 0.0f, definition.offset.z + r + kAttachedLift, 0.0f}, *emitter->attachment);
    out.radius = r;
  } else {
    const Vector3 start = emitter->hasHost && !definition.useOwnPosition ? emitter->hostPosition : emitter->startPosition;
    out.centre = Midpoint(start, emitter->endPosition);
    // The sphere covers the path from start to end: points 10 apart with a spread of 2 and an
    // extraRadius of 1 give 2 + 5 + 1 = 8 around the midpoint.
    out.radius = emitter->spread + Difference(emitter->endPosition, start).Length() * 0.5f + definition.extraRadius;
  }
  out.centre.w = 0.0f;
}

uint32_t FXEmitterDrawable::GetDrawFlags() {
  // meshSource is set only after modelInstance, so there is a model to ask.
  if (meshSource != nullptr) return ModelKindFlags(modelInstance->GetKindWord());
  if (emitter == nullptr || emitter->definition == nullptr) return 0;
  const FxEmitterDefinition& definition = *emitter->definition;
  return definition.kind != static_cast<int32_t>(FxEmitterKind::kProjector) && definition.lit ? kLitKindFlags : 0;
}

uint32_t FXEmitterDrawable::GetLightMask() {
  EmitterRenderServices& services = GetEmitterRenderServices();
  services.EnsureGameRender();
  return services.DrawsInEveryPass() ? kAllPasses : kAllPassesButOne;
}

// Directional lights add at full strength; of the others the four nearest are kept, summed and
// scaled by lightFactor. With no lights the result is black with alpha 1.
void FXEmitterDrawable::Light(const FxLight* lights, int count) {
  if (emitter == nullptr || emitter->definition == nullptr) return;
  const FxEmitterDefinition& definition = *emitter->definition;
  EmitterRenderServices& services = GetEmitterRenderServices();
  Vector4 colour = {};
  const FxLight* nearest[kNearestLights] = {};
  float nearestDistance[kNearestLights] = {};
  int kept = 0;
  for (int i = 0; i < count; ++i) {
    const FxLight& light = lights[i];
    if (light.type == FxLight::kDirectional) {
      const Vector4 add = services.EvaluateLight(light, emitter->position, definition.normal);
      colour = {colour.x + add.x, colour.y + add.y, colour.z + add.z, colour.w + add.w};
      continue;
    }
    const float distance = Difference(light.position, emitter->position).LengthSquared();
    // Inserts into a list kept nearest first: with squared distances 1, 4, 9 and 16, a light at 5
    // stops at index 2, 9 moves to index 3 and 16 drops out. On a tie the earlier light stays
    // ahead.
    int at = kept;
    while (at > 0 && nearestDistance[at - 1] > distance) --at;
    if (at >= kNearestLights) continue;
    for (int j = std::min(kept, kNearestLights - 1); j > at; --j) {
      nearest[j] = nearest[j - 1];
      nearestDistance[j] = nearestDistance[j - 1];
    }
    nearest[at] = &light;
    nearestDistance[at] = distance;
    kept = std::min(kept + 1, kNearestLights);
  }
  if (definition.lightFactor > 0.0f) {
    Vector4 sum = {};
    for (int i = 0; i < kept; ++i) {
      const Vector4 add = services.EvaluateLight(*nearest[i], emitter->position, definition.normal);
      sum = {sum.x + add.x, sum.y + add.y, sum.z + add.z, sum.w + add.w};
    }
    const float f = definition.lightFactor;
    colour = {colour.x + sum.x * f, colour.y + sum.y * f, colour.z + sum.z * f, colour.w + sum.w * f};
  }
  colour.w = 1.0f;
  emitter->litColour = colour;
}

void FXEmitterDrawable::Draw(const Matrix&, const DrawFrame&) {
  GetEmitterRenderServices().EnsureGameRender();
  if (emitter == nullptr || emitter->definition == nullptr) return;
  const FxEmitterDefinition& definition = *emitter->definition;
  const int32_t kind = definition.kind;
  if (definition.refusesDraw) return;
  if (kind == static_cast<int32_t>(FxEmitterKind::kAttachedSkippable) &&
      (emitter->flags & FxEmitter::kFlagSkipAttached) != 0)
    return;
  if (emitter->liveCount == 0 || (emitter->flags & FxEmitter::kDrawBits) == 0) return;
  // Runs before any path reads the particles, since the callback may change them. A trail's
  // continuation particle is not passed to it.
  if (definition.particleCallback != nullptr)
    for (uint32_t i = 0; i < emitter->liveCount; ++i) definition.particleCallback(*emitter, emitter->particles[i]);

  // Mesh particles win over the other paths while the emitter is nearer than meshRange: with a
  // range of 50, a distance of 60 goes on to the tests below.
  if (emitter->meshRecord != nullptr && modelInstance != nullptr && definition.meshRange > emitter->viewDistance) {
    DrawMeshParticles();
  } else if (IsAttachedKind(kind)) {
    if ((definition.drawFlags & FxEmitterDefinition::kDeferred) != 0)
      DeferEmitter(*emitter);
    else
      DrawEmitterQuads(*emitter, EmitterQuadStyle::kFixedAxis);
  } else if (kind == static_cast<int32_t>(FxEmitterKind::kProjector)) {
    if (definition.material != nullptr && projector != nullptr)
      GetEmitterRenderServices().DrawProjector(*projector, definition.material);
  } else if (definition.material != nullptr) {
    if (kind == static_cast<int32_t>(FxEmitterKind::kTrail))
      DrawEmitterQuads(*emitter, EmitterQuadStyle::kTrail);
    else if (definition.orientation == 1)
      DrawEmitterQuads(*emitter, EmitterQuadStyle::kDirectionAligned);
    else
      DrawEmitterQuads(*emitter, EmitterQuadStyle::kParticleAxis);
  }
  // Counts each emitter that got past the early returns, even if its path drew nothing; a deferred
  // one counts here, not in DrawDeferredEmitters.
  ++GetEmitterDrawStatistics().draws;
}

void FXEmitterDrawable::DrawMeshParticles() {
  const FxEmitterDefinition& definition = *emitter->definition;
  const int matrixCount = std::max(modelInstance->GetMatrixCount(), 1);
  if (matrixCount > 1 &&
      (!GetEmitterRenderServices().IsInstanceLive(emitter->hostHandle) || !emitter->attachmentCurrent))
    return;
  const bool sorted = definition.sortMode == FxEmitterDefinition::kSortedList && emitter->sortedParticles != nullptr;
  const float ratio = definition.meshScale[0] / definition.meshScale[1];
  float lastFade = kFullModelFade;
  std::vector<Matrix> matrices(static_cast<size_t>(matrixCount));
  for (uint32_t i = 0; i < emitter->liveCount; ++i) {
    const FxParticle& particle = sorted ? *emitter->sortedParticles[i] : emitter->particles[i];
    const float* weight = std::find_if(std::begin(particle.viewWeights), std::end(particle.viewWeights),
                                       [](float w) { return w > 0.0f; });
    if (weight == std::end(particle.viewWeights)) continue;
    Matrix matrix = particle.viewMatrix;
    const float s = particle.scale * ratio;
    // A scale within 0.01 of 1 is left alone: 1.005 skips the scaling, 1.02 does not.
    if (s <= 1.0f - kScaleTolerance || s >= 1.0f + kScaleTolerance) matrix.ScaleRows(s, s, s);
    if (*weight != lastFade) {
      modelInstance->SetFade(*weight);
      lastFade = *weight;
    }
    // All matrix slots get the particle's one matrix, and slots from 1 up get a zero vector. The
    // state is committed before the draw that uses it.
    std::fill(matrices.begin(), matrices.end(), matrix);
    matrixState->SetMatrices(matrices.data(), matrixCount);
    for (int slot = 1; slot < matrixCount; ++slot) matrixState->SetSlotVector(slot, Vector4{});
    matrixState->Commit();
    modelInstance->Draw(*matrixState, kFullModelFade);
    ++GetEmitterDrawStatistics().meshParticles;
  }
  modelInstance->SetGroupSwitch(kAllMeshGroups, 0);
}

void DeferEmitter(FxEmitter& emitter) { DeferredEmitters().push_back(&emitter); }

// Reads the list without emptying it, so a second call draws the same emitters again until
// ClearDeferredEmitters runs. Draw defers only attached kinds, which use the fixed-axis style.
void DrawDeferredEmitters() {
  GetEmitterRenderServices().PrepareEmitterPass();
  for (FxEmitter* emitter : DeferredEmitters()) DrawEmitterQuads(*emitter, EmitterQuadStyle::kFixedAxis);
}

void ClearDeferredEmitters() { DeferredEmitters().clear(); }

uint32_t DeferredEmitterCount() { return static_cast<uint32_t>(DeferredEmitters().size()); }

}  // namespace zyn
