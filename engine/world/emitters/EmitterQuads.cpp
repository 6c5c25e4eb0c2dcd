// An emitter's particles as quads of one of four styles, batched or drawn at once.
#include <algorithm>
#include <cstring>

#include "engine/world/emitters/FXEmitterDrawable.h"

namespace zyn {
namespace {

// Turns an emitter's visible particles into four-vertex quads and hands them to the render
// services. DrawEmitterQuads filters the emitter, opens the shared batch and fixes the per-draw
// choices in a QuadDrawing; it then copies ready-made vertices or walks the particles, calling
// DrawOneQuad with the two axes of the style. A batch needs its buffer prepared before the first
// append, and its quads are submitted one by one at particle depth or once at the end at emitter
// depth.
constexpr uint32_t kFixedAxisFormat = 0x10210642;
constexpr uint32_t kQuadFormat = 0x210042;
constexpr uint32_t kMaterialTechnique = 8704;
constexpr uint32_t kMaterialTechniqueFlag = 0x4000;
constexpr uint32_t kMaterialDrawsQuads = 0x200;
constexpr uint32_t kMaterialAlphaState = 0x2;
constexpr uint32_t kAlphaTechniqueOffset = 0x10;
// Lit vertex colours are divided by kLitDivisor and the batch passes this factor in constants[0];
// change the two together so that they stay equal.
constexpr float kLitConstant = 5.0f;
constexpr float kLitDivisor = 5.0f;
constexpr int kVerticesPerQuad = 4;

bool IsAttached(int32_t kind) {
  return kind == static_cast<int32_t>(FxEmitterKind::kAttached) ||
         kind == static_cast<int32_t>(FxEmitterKind::kAttachedSkippable);
}

// The first match wins: an override beats every other rule, attached emitters leave before the
// material flag is looked at, and that flag beats the offscreen-alpha draw flag. Taking a
// technique marks it as used, so the checks come before the take.
uint32_t ChooseTechnique(const FxEmitter& emitter) {
  if (emitter.hasOverrideTechnique) return emitter.overrideTechnique;
  const FxEmitterDefinition& definition = *emitter.definition;
  EmitterRenderServices& services = GetEmitterRenderServices();
  if (IsAttached(definition.kind)) {
    if ((definition.drawFlags & FxEmitterDefinition::kDeferred) == 0 && services.IsOffscreenAlphaSetUp())
      return services.TakeOffscreenAlphaTechnique(1);
    return kDefaultEmitterTechnique;
  }
  if ((definition.materialFlags & kMaterialTechniqueFlag) != 0) return kMaterialTechnique;
  if ((definition.drawFlags & FxEmitterDefinition::kOffscreenAlpha) != 0) {
    uint32_t technique = services.IsOffscreenAlphaSetUp() && services.IsOffscreenAlphaUsable()
                             ? services.TakeOffscreenAlphaTechnique(0)
                             : kDefaultEmitterTechnique;
    // The offset goes on top of the fallback too: 48827 becomes 48843.
    if ((definition.materialState & kMaterialAlphaState) != 0) technique += kAlphaTechniqueOffset;
    return technique;
  }
  return kDefaultEmitterTechnique;
}

// Only red, green and blue are lit; alpha stays the particle's own. A combined red of 0.5 leaves
// as 0.1, and a mode above 3 keeps white and gives 0.2 per channel. Reads emitter.litColour, so
// the lighting must have run before the draw.
Vector4 LitQuadColour(const FxEmitter& emitter, const Vector4& colour) {
  const FxEmitterDefinition& definition = *emitter.definition;
  if (!definition.lit) return colour;
  Vector4 combined = {1.0f, 1.0f, 1.0f, 1.0f};
  switch (definition.combineMode) {
    case 0:
      combined = emitter.litColour;
      break;
    case 1:
    case 2:
      combined = GetEmitterRenderServices().CombineColour(definition.combineMode, colour, emitter.litColour);
      break;
    case 3:
      combined = GetEmitterRenderServices().CombineColour(definition.combineMode, colour, emitter.litColour);
      combined = {std::clamp(combined.x, 0.0f, 1.0f), std::clamp(combined.y, 0.0f, 1.0f),
                  std::clamp(combined.z, 0.0f, 1.0f), std::clamp(combined.w, 0.0f, 1.0f)};
      break;
    default:
      break;
  }
  return {combined.x / kLitDivisor, combined.y / kLitDivisor, combined.z / kLitDivisor, colour.w};
}

void CopyVector(float (&out)[3], const Vector3& v) {
  out[0] = v.x;
  out[1] = v.y;
  out[2] = v.z;
}

struct QuadDrawing {
  FxEmitter& emitter;
  bool batching;
  // Matters only while batching: true holds the quads for one submit at the end, false submits
  // each right after its append.
  bool wholeBatch;
  uint32_t technique;
};

void DrawOneQuad(const QuadDrawing& drawing, const FxParticle& particle, const Vector3& axis0, const Vector3& axis1) {
  const FxEmitterDefinition& definition = *drawing.emitter.definition;
  EmitterRenderServices& services = GetEmitterRenderServices();
  const uint32_t colours[2] = {Vector4::ToColorARGB(LitQuadColour(drawing.emitter, particle.colours[0])),
                               Vector4::ToColorARGB(LitQuadColour(drawing.emitter, particle.colours[1]))};
  if (drawing.batching) {
    EmitterBatchVertex vertices[kVerticesPerQuad] = {};
    for (int v = 0; v < kVerticesPerQuad; ++v) {
      // Integer division gives vertices 0 and 1 the first colour, 2 and 3 the second.
      vertices[v].colour = colours[v / 2];
      CopyVector(vertices[v].position, particle.corners[v]);
      vertices[v].uv[0] = particle.uvs[v][0];
      vertices[v].uv[1] = particle.uvs[v][1];
      CopyVector(vertices[v].axis0, axis0);
      CopyVector(vertices[v].axis1, axis1);
    }
    services.AppendBatchQuad(vertices);
    // SubmitBatchQuad takes the batch's last quad, so it has to follow the append.
    if (!drawing.wholeBatch) services.SubmitBatchQuad(definition.depthBias + particle.depth);
  } else {
    EmitterQuadVertex vertices[kVerticesPerQuad] = {};
    for (int v = 0; v < kVerticesPerQuad; ++v) {
      CopyVector(vertices[v].position, particle.corners[v]);
      vertices[v].colour = colours[v / 2];
      vertices[v].uv[0] = particle.uvs[v][0];
      vertices[v].uv[1] = particle.uvs[v][1];
      // This vertex layout has room for one axis, so axis1 is dropped; the padding stays zero from
      // the initialiser.
      CopyVector(vertices[v].axis0, axis0);
    }
    services.DrawQuad(vertices, definition.material, kDefaultEmitterTechnique);
  }
  ++GetEmitterDrawStatistics().quads;
}

// Needs a liveCount above 0, which DrawEmitterQuads has checked. A sum of (6, 0, 8) over 2
// particles gives (3, 0, 4), which is normalised to (0.6, 0, 0.8); a zero sum stays the zero
// vector.
Vector3 MeanDirection(const FxEmitter& emitter) {
  const float count = static_cast<float>(emitter.liveCount);
  Vector3 mean = {emitter.accumulatedDirection.x / count, emitter.accumulatedDirection.y / count,
                  emitter.accumulatedDirection.z / count, 0.0f};
  if (mean.Length() > 0.0f) mean.NormalizeOrZero();
  return mean;
}

}  // namespace

void DrawEmitterQuads(FxEmitter& emitter, EmitterQuadStyle style) {
  if (emitter.definition == nullptr) return;
  const FxEmitterDefinition& definition = *emitter.definition;
  if (style == EmitterQuadStyle::kFixedAxis &&
      (definition.material == nullptr || (definition.materialState & kMaterialDrawsQuads) == 0))
    return;
  if (emitter.liveCount == 0) return;
  EmitterRenderServices& services = GetEmitterRenderServices();
  const uint32_t format = style == EmitterQuadStyle::kFixedAxis ? kFixedAxisFormat : kQuadFormat;
  services.OpenBatch(format, emitter);
  const uint32_t capacity = emitter.storeCounts[0] + emitter.storeCounts[1];
  const bool prebuilt = (emitter.flags & FxEmitter::kFlagPrebuiltVertices) != 0;
  const QuadDrawing drawing{emitter, (definition.drawFlags & FxEmitterDefinition::kBatching) != 0 && capacity != 0,
                            prebuilt || definition.sortMode != FxEmitterDefinition::kUnsortedBatch,
                            ChooseTechnique(emitter)};
  if (drawing.batching) {
    EmitterDrawParameters parameters;
    parameters.format = format;
    parameters.material = definition.material;
    parameters.technique = drawing.technique;
    const float lit = definition.lit ? kLitConstant : 1.0f;
    parameters.constants[0] = {lit, lit, lit, lit};
    parameters.constants[1] = emitter.hasOverridePair ? emitter.overridePair : Vector4{1.0f, 1.0f, 1.0f, 1.0f};
    // Sized by the emitter's capacity, not its live count: stores of 100 and 28 give 128 particles
    // and room for 512 vertices.
    services.PrepareBatchBuffer(kVerticesPerQuad * capacity, parameters);
  }

  if (prebuilt) {
    services.CopyPrebuiltVertices(emitter.prebuiltVertices, emitter.prebuiltVertexCount);
    GetEmitterDrawStatistics().quads += emitter.prebuiltVertexCount / kVerticesPerQuad;
  } else {
    const bool trail = style == EmitterQuadStyle::kTrail;
    // A trail reads the plain list, since the sorted one has liveCount entries and no continuation
    // particle.
    const bool sorted =
        !trail && definition.sortMode == FxEmitterDefinition::kSortedList && emitter.sortedParticles != nullptr;
    // With 5 live particles and the continuation flag a trail visits 6, so the plain list must
    // hold that extra entry.
    const uint32_t visits =
        emitter.liveCount + (trail && (emitter.flags & FxEmitter::kFlagTrailContinuation) != 0 ? 1 : 0);
    const Vector3 mean = style == EmitterQuadStyle::kDirectionAligned ? MeanDirection(emitter) : Vector3{};
    for (uint32_t i = 0; i < visits; ++i) {
      const FxParticle& particle = sorted ? *emitter.sortedParticles[i] : emitter.particles[i];
      if ((particle.viewFlags & FxParticle::kVisibleInView) == 0) continue;
      // A trail's first particle is passed over unless the emitter has an anchor or the definition
      // asks for its quad.
      if (trail && i == 0 && !emitter.hasAnchor && !definition.trailOption) continue;
      switch (style) {
        case EmitterQuadStyle::kFixedAxis:
          DrawOneQuad(drawing, particle, {1.0f, 0.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 1.0f, 0.0f});
          break;
        case EmitterQuadStyle::kDirectionAligned: {
          const Vector3 first = services.OrientAxis(particle.offset, particle.offset.Length(), mean);
          DrawOneQuad(drawing, particle, first, Cross(first, {1.0f, 0.0f, 0.0f, 0.0f}));
          break;
        }
        case EmitterQuadStyle::kParticleAxis:
        case EmitterQuadStyle::kTrail:
          DrawOneQuad(drawing, particle, particle.axes[0], particle.axes[1]);
          break;
      }
    }
  }
  // Quads drawn at once or submitted singly are already out by now. The others go together at the
  // emitter's own depth: a bias of -2 and a view depth of 30 submit at 28.
  if (drawing.batching && drawing.wholeBatch) {
    services.SubmitBatch(definition.depthBias + services.ViewDepth(emitter.position));
    ++GetEmitterDrawStatistics().batches;
  }
}

}  // namespace zyn
