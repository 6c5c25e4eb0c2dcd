#pragma once
// The device buffers of one hair group of a render model: every strand three times over
// (positions, their two copies, tangents, thickness, rest lengths, reference vectors and
// local and global rest rotations), with the views the simulation binds. InitHairData
// fills them from the group's vertices while the model builds; the hair drawables keep the
// object's simulation state beside them from frame to frame.
//
//   zyn::PCDX11HairObject record;
//   zyn::InitHairData(device, format, vertices, vertexCount, group, &record);
//   if (record.strandCount != 0) ...   // a group it refused keeps no buffers

#include <cstdint>

#include "engine/render/dx11/hair/HairSimulationConstants.h"
#include "platform/d3d/RecordedResources.h"

namespace zyn {

class VertexDecl;
struct PrimitiveGroup;

struct PCDX11HairObject {
  static constexpr uint32_t kBufferCount = 10;
  static constexpr uint32_t kVerticesPerStrand = 16;
  /// The vertex words the hair reads, whatever the format's element offsets say.
  static constexpr uint32_t kVertexWords = 19;
  static constexpr uint32_t kFlagConstructed = 1;

  PCDX11HairObject() = default;
  ~PCDX11HairObject() { Release(); }
  PCDX11HairObject(const PCDX11HairObject&) = delete;
  PCDX11HairObject& operator=(const PCDX11HairObject&) = delete;

  /// Releases every buffer and view.
  void Release();

  uint32_t flags = kFlagConstructed;
  platform::d3d::Resource* buffers[kBufferCount] = {};
  platform::d3d::View* shaderViews[kBufferCount] = {};
  platform::d3d::View* accessViews[kBufferCount] = {};
  uint32_t strandCount = 0;
  uint32_t indexCount = 0;

  /// Quads the strands draw as (and shadow lines): one per hair triangle pair of indices.
  uint32_t SegmentCount() const { return indexCount / kIndicesPerSegment; }
  static constexpr uint32_t kIndicesPerSegment = 6;

  // What the hair drawables keep between frames.
  uint8_t localIterations = 0;
  float cameraDistance = 0.0f;
  float projectedDepth = 0.0f;
  float stepSeconds = 0.0f;
  uint32_t lastSimulationMilliseconds = 0;
  uint32_t millisecondsSinceLast = 0;
  float rootPosition[4] = {};
  float rootVelocity[4] = {};
  HairSimulationState simulation;
  float wind[4] = {};
  HairCapsule capsules[kMaxHairCapsules] = {};
  uint32_t capsuleCount = 0;
};

/// Builds the record's buffers from the group's N vertices (its first vertex at its first
/// index) of `vertices`, the mesh buffer's `bufferVertexCount` vertices in `format`. Nothing
/// for a format lacking a hair element, a stride under the words the hair reads, or a vertex
/// range outside the buffer.
void InitHairData(platform::d3d::Device* device, const VertexDecl* format, const uint8_t* vertices,
                  uint32_t bufferVertexCount, const PrimitiveGroup& group, PCDX11HairObject* record);

}  // namespace zyn
