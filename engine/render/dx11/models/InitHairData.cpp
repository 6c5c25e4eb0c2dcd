/*
 * Turns one hair group's vertices into the buffers a strand simulation starts from. InitHairData
 * checks the format, stride and range, then ReadVertices lays the group out three times in CPU
 * arrays, JitterCopies shifts the second and third copies, ComputeRestState derives frames and
 * lengths from the resulting positions, and CreateBuffers uploads the arrays with their views. The
 * steps share one HairArrays and must run in that order. A refused group leaves the record
 * untouched; Release drops what a record holds and zeroes its counts.
 */
#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "engine/core/log/Log.h"
#include "engine/core/random/RuntimeRand.h"
#include "engine/render/dx11/models/PCDX11HairObject.h"
#include "engine/render/dx11/models/RenderMeshLayout.h"
#include "engine/render/params/VertexDecl.h"
#include "platform/d3d/RecordingDevice.h"
#include "platform/processor/PortableMath.h"

namespace zyn {

namespace {

// Bind flags, the structured-buffer flag and the view formats the simulation expects.
constexpr uint32_t kBindShaderResource = 8;
constexpr uint32_t kBindShaderAndAccess = 136;
constexpr uint32_t kMiscStructured = 64;
constexpr uint32_t kFormatR32Float = 41;
constexpr uint32_t kFormatR32G32B32Float = 6;
constexpr uint32_t kCopies = 3;

// Jitter of a strand's copies: three seeds per strand, each offset within [-0.2, 0.2].
constexpr uint32_t kSeedStepY = 439;
constexpr uint32_t kSeedStepZ = 977;
constexpr float kJitterRange = 0.4f;
constexpr float kJitterHalf = 0.2f;
constexpr float kNoTurnAngle = 0.001f;
constexpr float kParallel = 0.999f;

const char* const kHairElements[] = {"Position", "Tangent", "Thickness", "InvMass", "RefVecs", "LocalRot", "GlobalRot"};

// Word positions of the hair vertex.
constexpr uint32_t kPositionWord = 0;
constexpr uint32_t kTangentWord = 3;
constexpr uint32_t kThicknessWord = 6;
constexpr uint32_t kInvMassWord = 7;
constexpr uint32_t kRefVecWord = 8;
constexpr uint32_t kLocalRotWord = 11;
constexpr uint32_t kGlobalRotWord = 15;

struct Float3 {
  float x, y, z;
};
struct Float4 {
  float x, y, z, w;
};

Float3 Sub(const Float4& a, const Float4& b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
float Dot(const Float3& a, const Float3& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
float Length(const Float3& a) { return std::sqrt(Dot(a, a)); }
Float3 Cross(const Float3& a, const Float3& b) {
  return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}
// A zero vector gives the x axis instead of a division by zero, so coincident vertices still yield
// a unit direction.
Float3 Normalized(const Float3& a) {
  const float length = Length(a);
  return length > 0.0f ? Float3{a.x / length, a.y / length, a.z / length} : Float3{1.0f, 0.0f, 0.0f};
}

constexpr Float4 kIdentity = {0.0f, 0.0f, 0.0f, 1.0f};

// Quaternion product with w as the real part; as a rotation the result applies b first, then a.
Float4 Multiply(const Float4& a, const Float4& b) {
  return {a.w * b.x + a.x * b.w + a.y * b.z - a.z * b.y, a.w * b.y - a.x * b.z + a.y * b.w + a.z * b.x,
          a.w * b.z + a.x * b.y - a.y * b.x + a.z * b.w, a.w * b.w - a.x * b.x - a.y * b.y - a.z * b.z};
}
// Conjugate times v times q, which for a unit q expresses v in q's own frame.
Float3 RotateInverse(const Float4& q, const Float3& v) {
  const Float4 conjugate = {-q.x, -q.y, -q.z, q.w};
  const Float4 r = Multiply(Multiply(conjugate, {v.x, v.y, v.z, 0.0f}), q);
  return {r.x, r.y, r.z};
}
/// The rotation taking the x axis to `direction` (a unit vector).
Float4 FromXAxis(const Float3& direction) {
  const Float3 axis = {1.0f, 0.0f, 0.0f};
  // Rounding can push the dot product just past 1, where acos gives NaN, so it is clamped. For
  // direction (0, 1, 0) the angle is pi/2, the axis (0, 0, 1) and the result about (0, 0, 0.707,
  // 0.707).
  const float angle = std::acos(std::clamp(Dot(axis, direction), -1.0f, 1.0f));
  if (angle < kNoTurnAngle) return kIdentity;
  Float3 about = Cross(axis, direction);
  if (Length(about) == 0.0f) about = {0.0f, 0.0f, 1.0f};  // turned right round
  about = Normalized(about);
  const float s = Sin(angle * 0.5f);
  return {about.x * s, about.y * s, about.z * s, Cos(angle * 0.5f)};
}
/// The frame of a root from its first segment: x along it, z from the x axis (or the z
/// axis when the segment runs along x).
Float4 RootFrame(const Float3& segment) {
  const Float3 x = Normalized(segment);
  // The helper must not be parallel to x, or their cross product would vanish. A segment (0, 2, 0)
  // gives x = (0, 1, 0), z = (0, 0, -1) and y = (1, 0, 0).
  const Float3 helper = std::fabs(x.x) > kParallel ? Float3{0.0f, 0.0f, 1.0f} : Float3{1.0f, 0.0f, 0.0f};
  const Float3 z = Normalized(Cross(x, helper));
  const Float3 y = Cross(z, x);
  // The quaternion of the matrix whose columns are x, y, z.
  const float trace = x.x + y.y + z.z;
  Float4 q;
  // The branches derive s from a quaternion component of at least about one half, so s is about 2
  // or more and the divisions stay stable. The segment (0, 2, 0) has trace -1 and takes the y.y
  // branch, giving about (0.707, 0.707, 0, 0).
  if (trace > 0.0f) {
    const float s = std::sqrt(trace + 1.0f) * 2.0f;
    q = {(y.z - z.y) / s, (z.x - x.z) / s, (x.y - y.x) / s, 0.25f * s};
  } else if (x.x > y.y && x.x > z.z) {
    const float s = std::sqrt(1.0f + x.x - y.y - z.z) * 2.0f;
    q = {0.25f * s, (y.x + x.y) / s, (z.x + x.z) / s, (y.z - z.y) / s};
  } else if (y.y > z.z) {
    const float s = std::sqrt(1.0f + y.y - x.x - z.z) * 2.0f;
    q = {(y.x + x.y) / s, 0.25f * s, (z.y + y.z) / s, (z.x - x.z) / s};
  } else {
    const float s = std::sqrt(1.0f + z.z - x.x - y.y) * 2.0f;
    q = {(z.x + x.z) / s, (z.y + y.z) / s, 0.25f * s, (x.y - y.x) / s};
  }
  return q;
}

// Reseeding first makes the offset depend on the seed alone: a draw of 0 gives -0.2 and the
// largest draw gives 0.2.
float JitterOf(uint32_t seed) {
  RuntimeSeedRand(seed);
  return static_cast<float>(RuntimeRand()) / static_cast<float>(kRuntimeRandMax) * kJitterRange - kJitterHalf;
}

struct HairArrays {
  std::vector<Float4> positions;
  std::vector<Float3> tangents;
  std::vector<float> thickness;
  std::vector<Float3> refVecs;
  std::vector<Float4> localRot;
  std::vector<Float4> globalRot;
  std::vector<float> nextLength;
  std::vector<float> secondLength;
};

// The caller must have checked that stride covers kVertexWords floats and that count vertices lie
// from start on. Copies sit end to end: with count 32, the originals take 0 to 31 and the copies
// 32 to 63 and 64 to 95.
void ReadVertices(const uint8_t* start, uint32_t stride, uint32_t count, HairArrays* arrays) {
  const uint32_t total = count * kCopies;
  arrays->positions.resize(total);
  arrays->tangents.resize(total);
  arrays->thickness.resize(total);
  arrays->refVecs.resize(total);
  arrays->localRot.resize(total);
  arrays->globalRot.resize(total);
  for (uint32_t i = 0; i < count; ++i) {
    float w[PCDX11HairObject::kVertexWords];
    std::memcpy(w, start + size_t{stride} * i, sizeof(w));
    arrays->positions[i] = {w[kPositionWord], w[kPositionWord + 1], w[kPositionWord + 2], w[kInvMassWord]};
    arrays->tangents[i] = {w[kTangentWord], w[kTangentWord + 1], w[kTangentWord + 2]};
    arrays->thickness[i] = w[kThicknessWord];
    arrays->refVecs[i] = {w[kRefVecWord], w[kRefVecWord + 1], w[kRefVecWord + 2]};
    arrays->localRot[i] = {w[kLocalRotWord], w[kLocalRotWord + 1], w[kLocalRotWord + 2], w[kLocalRotWord + 3]};
    arrays->globalRot[i] = {w[kGlobalRotWord], w[kGlobalRotWord + 1], w[kGlobalRotWord + 2], w[kGlobalRotWord + 3]};
  }
  for (uint32_t copy = 1; copy < kCopies; ++copy) {
    std::copy_n(arrays->positions.begin(), count, arrays->positions.begin() + copy * count);
    std::copy_n(arrays->tangents.begin(), count, arrays->tangents.begin() + copy * count);
    std::copy_n(arrays->thickness.begin(), count, arrays->thickness.begin() + copy * count);
    std::copy_n(arrays->refVecs.begin(), count, arrays->refVecs.begin() + copy * count);
    std::copy_n(arrays->localRot.begin(), count, arrays->localRot.begin() + copy * count);
    std::copy_n(arrays->globalRot.begin(), count, arrays->globalRot.begin() + copy * count);
  }
}

/// Moves each strand of the copies by its own repeatable offset; the originals stay.
void JitterCopies(uint32_t count, std::vector<Float4>& positions) {
  const uint32_t total = count * kCopies;
  // Starts past the originals. With 32 vertices, strands 0 and 1 stay put and strands 2 to 5 move;
  // strand 2 takes its three offsets from seeds 2, 441 and 979. One offset serves the whole
  // strand, so its shape is kept.
  for (uint32_t first = count; first < total;) {
    const uint32_t strand = first / PCDX11HairObject::kVerticesPerStrand;
    const uint32_t end = std::min(total, (strand + 1) * PCDX11HairObject::kVerticesPerStrand);
    const float dx = JitterOf(strand);
    const float dy = JitterOf(strand + kSeedStepY);
    const float dz = JitterOf(strand + kSeedStepZ);
    for (uint32_t i = first; i < end; ++i) {
      positions[i].x += dx;
      positions[i].y += dy;
      positions[i].z += dz;
    }
    first = end;
  }
}

/// Rest frames from each strand's root, then the two rest lengths.
void ComputeRestState(HairArrays* a) {
  const uint32_t total = static_cast<uint32_t>(a->positions.size());
  for (uint32_t root = 0; root < total; root += PCDX11HairObject::kVerticesPerStrand) {
    const uint32_t end = std::min(total, root + PCDX11HairObject::kVerticesPerStrand);
    if (end - root < 2) {
      a->localRot[root] = a->globalRot[root] = kIdentity;
      continue;
    }
    // The root's refVecs entry keeps the value read from its vertex; the loop below writes from
    // root + 1 on.
    a->globalRot[root] = a->localRot[root] = RootFrame(Sub(a->positions[root + 1], a->positions[root]));
    // Walks from root to tip, since a global frame builds on its parent's. refVecs is the segment
    // from the parent seen in the parent's frame, and localRot turns that frame's x axis onto the
    // next segment; the tip has none and keeps its parent's frame. On a straight strand with
    // segments of length 2, refVecs is (2, 0, 0) and localRot the identity.
    for (uint32_t i = root + 1; i < end; ++i) {
      const Float4& parent = a->globalRot[i - 1];
      a->refVecs[i] = RotateInverse(parent, Sub(a->positions[i], a->positions[i - 1]));
      a->localRot[i] =
          i + 1 < end ? FromXAxis(Normalized(RotateInverse(parent, Sub(a->positions[i + 1], a->positions[i])))) : kIdentity;
      a->globalRot[i] = Multiply(parent, a->localRot[i]);
    }
  }
  a->nextLength.assign(total, 0.0f);
  a->secondLength.assign(total, 0.0f);
  // Taken over the whole array, not strand by strand; entries with no vertex one or two places on
  // keep the 0 set above.
  for (uint32_t i = 0; i + 1 < total; ++i) a->nextLength[i] = Length(Sub(a->positions[i], a->positions[i + 1]));
  for (uint32_t i = 0; i + 2 < total; ++i) a->secondLength[i] = Length(Sub(a->positions[i], a->positions[i + 2]));
}

struct BufferPlan {
  const void* data;
  uint32_t elementBytes;
  bool structured;
  bool accessView;
  bool shaderView;
  uint32_t viewFormat;  // of a plain buffer's shader view
};

// A plan's row number is its slot in buffers, accessViews and shaderViews, so reordering rows
// changes what the simulation binds. Slots are overwritten without a release, so the record should
// hold no buffers on entry.
void CreateBuffers(platform::d3d::Device* device, const HairArrays& a, uint32_t total, PCDX11HairObject* record) {
  const BufferPlan plans[PCDX11HairObject::kBufferCount] = {
      {a.positions.data(), sizeof(Float4), true, true, true, 0},
      {a.positions.data(), sizeof(Float4), true, true, false, 0},
      {a.thickness.data(), sizeof(float), false, false, true, kFormatR32Float},
      {a.positions.data(), sizeof(Float4), true, true, false, 0},
      {a.tangents.data(), sizeof(Float3), true, true, true, 0},
      {a.nextLength.data(), sizeof(float), false, false, true, kFormatR32Float},
      {a.secondLength.data(), sizeof(float), false, false, true, kFormatR32Float},
      {a.refVecs.data(), sizeof(Float3), false, false, true, kFormatR32G32B32Float},
      {a.localRot.data(), sizeof(Float4), true, true, false, 0},
      {a.globalRot.data(), sizeof(Float4), true, true, false, 0},
  };
  for (uint32_t b = 0; b < PCDX11HairObject::kBufferCount; ++b) {
    const BufferPlan& plan = plans[b];
    platform::d3d::BufferDescription description = {};
    description.byteWidth = plan.elementBytes * total;
    description.bindFlags = plan.structured ? kBindShaderAndAccess : kBindShaderResource;
    description.miscFlags = plan.structured ? kMiscStructured : 0;
    description.structureByteStride = plan.structured ? plan.elementBytes : 0;
    const platform::d3d::Result result = device->CreateBuffer(description, plan.data, &record->buffers[b]);
    // A failed buffer leaves its slot null and without views while the rest are still attempted;
    // the log counts buffers from 1.
    if (!platform::d3d::Succeeded(result)) {
      Log("zyn::InitHairData(%u): ID3D11Device::CreateBuffer failed with HRESULT 0x%08x (BindFlags=%u, ByteWidth=%u)",
          b + 1, static_cast<uint32_t>(result), description.bindFlags, description.byteWidth);
      LogMemoryStatistics();
      record->buffers[b] = nullptr;
      continue;
    }
    if (plan.accessView) {
      device->CreateView(platform::d3d::ViewKind::UnorderedAccess, record->buffers[b], 0, &record->accessViews[b]);
    }
    if (plan.shaderView) {
      device->CreateView(platform::d3d::ViewKind::ShaderResource, record->buffers[b], plan.viewFormat,
                         &record->shaderViews[b]);
    }
  }
}

bool HasHairElements(const VertexDecl* format) {
  return std::all_of(std::begin(kHairElements), std::end(kHairElements), [format](const char* name) {
    return format->FindElement(VertexDecl::SemanticId(name)) != VertexDecl::kNotFound;
  });
}

}  // namespace

// Views go before the buffer they look at. With strandCount back at 0 the record reads as one
// without hair; the simulation state kept beside it is not reset.
void PCDX11HairObject::Release() {
  for (uint32_t b = 0; b < kBufferCount; ++b) {
    platform::d3d::SafeRelease(shaderViews[b]);
    platform::d3d::SafeRelease(accessViews[b]);
    platform::d3d::SafeRelease(buffers[b]);
  }
  strandCount = 0;
  indexCount = 0;
}

void InitHairData(platform::d3d::Device* device, const VertexDecl* format, const uint8_t* vertices,
                  uint32_t bufferVertexCount, const PrimitiveGroup& group, PCDX11HairObject* record) {
  if (device == nullptr || format == nullptr || !HasHairElements(format)) return;
  const uint32_t stride = format->stride0;
  const uint32_t count = group.vertexCount;
  // The 64-bit sum stops a large firstIndex from wrapping: 0xFFFFFFF0 + 32 would come out as 16 in
  // 32 bits and pass.
  if (stride < PCDX11HairObject::kVertexWords * sizeof(float) || count == 0 ||
      uint64_t{group.firstIndex} + count > bufferVertexCount) {
    return;
  }
  HairArrays arrays;
  ReadVertices(vertices + size_t{stride} * group.firstIndex, stride, count, &arrays);
  JitterCopies(count, arrays.positions);
  ComputeRestState(&arrays);
  const uint32_t total = count * kCopies;
  CreateBuffers(device, arrays, total, record);
  // For 32 vertices and 60 triangles this gives 96 / 16 = 6 strands and 360 indices; SegmentCount
  // turns the latter back into 60.
  record->strandCount = total / PCDX11HairObject::kVerticesPerStrand;
  record->indexCount = group.triangleCount * PCDX11HairObject::kIndicesPerSegment;
}

}  // namespace zyn
