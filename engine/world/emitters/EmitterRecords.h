#pragma once
// The effects system's emitter, its definition and its particles as the emitter drawable
// reads them. Only the fields the drawable uses are here; the effects system owns the records
// and fills them each frame. Every per-view value is that of view 0, the only view emitters
// are drawn in.

#include <cstdint>

#include "engine/core/math/Matrix.h"
#include "engine/core/math/Vector.h"

namespace zyn {

struct FxEmitter;

/// The emitter kinds the drawable tells apart; every other value is the generic kind.
enum class FxEmitterKind : int32_t {
  kTrail = 1,
  kAttached = 2,
  kAttachedSkippable = 3,  ///< skips drawing while the emitter's kFlagSkipAttached is set
  kSegment = 4,
  kPoint = 5,
  kProjector = 7,
};

/// A live particle with its view-0 record.
struct FxParticle {
  static constexpr uint32_t kVisibleInView = 0x1;
  static constexpr int kViewWeights = 4;
  float viewWeights[kViewWeights] = {};  ///< mesh particles: the first above 0 is the fade
  Matrix viewMatrix = {};                ///< mesh particles
  float scale = 1.0f;
  uint32_t viewFlags = 0;
  Vector3 corners[4] = {};
  float uvs[4][2] = {};
  Vector3 axes[2] = {};  ///< the particle-axis style's two axis vectors
  Vector3 offset = {};   ///< from the emitter, for the direction-aligned style
  Vector4 colours[2] = {};  ///< the first for the quad's first two vertices, the second for the last two
  float depth = 0.0f;       ///< the particle's depth in the view
};

struct FxEmitterDefinition {
  /// Draw flags.
  static constexpr uint32_t kOffscreenAlpha = 0x4;
  static constexpr uint32_t kBatching = 0x8;
  static constexpr uint32_t kDeferred = 0x10;
  /// Sort modes.
  static constexpr uint8_t kSortedList = 1;
  static constexpr uint8_t kUnsortedBatch = 2;

  int32_t kind = 0;
  uint32_t drawFlags = 0;
  bool refusesDraw = false;
  bool lit = false;             ///< the lit option
  bool useOwnPosition = false;  ///< bounds start at the emitter's start even with a host
  bool trailOption = false;     ///< the trail's first particle gives a quad
  uint8_t orientation = 0;      ///< 1: direction-aligned quads
  uint8_t sortMode = 0;
  uint8_t combineMode = 0;
  const char* meshName = nullptr;
  const void* material = nullptr;
  uint32_t materialState = 0;  ///< the material's state word
  uint32_t materialFlags = 0;  ///< the material's flags
  float extraRadius = 0.0f;
  Vector3 segment = {};  ///< kind 4
  Vector3 offset = {};   ///< kinds 2 and 3: its z lifts the bounds' centre
  float nearDistance = 0.0f;  ///< projector
  float range = 0.0f;         ///< projector
  float angle = 0.0f;         ///< projector
  float meshRange = 0.0f;
  float meshScale[2] = {1.0f, 1.0f};  ///< the mesh scale ratio: first / second
  float lightFactor = 0.0f;
  Vector3 normal = {};
  float depthBias = 0.0f;
  /// Called for each live particle before drawing (the definition's draw callback), or null.
  void (*particleCallback)(FxEmitter& emitter, FxParticle& particle) = nullptr;
};

struct FxEmitter {
  static constexpr uint32_t kFlagPrebuiltVertices = 0x400000;
  static constexpr uint32_t kFlagTrailContinuation = 0x800000;
  static constexpr uint32_t kFlagSkipAttached = 0x4000000;
  static constexpr uint32_t kDrawBits = 0x000FFF00;

  const FxEmitterDefinition* definition = nullptr;
  uint32_t flags = 0;
  Matrix matrix = {};
  Vector3 position = {};
  Vector3 startPosition = {};
  Vector3 endPosition = {};
  Vector3 firstSegmentPoint = {};
  bool hasHost = false;
  Vector3 hostPosition = {};
  uint32_t hostHandle = 0;
  const void* host = nullptr;        ///< the host instance, for its material parameters
  const void* meshRecord = nullptr;  ///< the mesh particles' record, or null
  float spread = 0.0f;
  const Matrix* attachment = nullptr;  ///< the attachment record's matrix, or null
  float attachmentRadius = 0.0f;
  bool attachmentCurrent = false;
  float startAngle = 0.0f;
  float spin = 0.0f;
  float scale = 1.0f;
  /// The plain list: liveCount particles, one more (the continuation) for a trail with
  /// kFlagTrailContinuation.
  FxParticle* particles = nullptr;
  FxParticle* const* sortedParticles = nullptr;  ///< liveCount entries, or null
  uint32_t liveCount = 0;
  uint32_t storeCounts[2] = {};  ///< their sum is the particle capacity
  const void* prebuiltVertices = nullptr;
  uint32_t prebuiltVertexCount = 0;
  Vector3 accumulatedDirection = {};
  bool hasAnchor = false;
  float viewDistance = 0.0f;
  bool hasOverrideTechnique = false;
  uint32_t overrideTechnique = 0;
  bool hasOverridePair = false;
  Vector4 overridePair = {};
  Vector4 litColour = {};  ///< written by the drawable's lighting
};

/// A light as the emitter's lighting sees it.
struct FxLight {
  static constexpr int32_t kDirectional = 2;
  int32_t type = 0;
  Vector3 position = {};
  const void* light = nullptr;  ///< the light record the evaluation reads
};

}  // namespace zyn
