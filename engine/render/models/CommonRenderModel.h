#pragma once
// The render model as its instances see it: the mesh's groups and batches, the group
// states and records every new instance shares until it writes its own, and the model's
// draw distances. Each back end's render model derives from it.

#include <cstdint>

#include "engine/core/math/Matrix.h"
#include "engine/core/math/Vector.h"
#include "engine/render/models/CommonMaterial.h"

namespace zyn {

class RenderTexture;

/// One primitive group of the mesh.
struct MeshGroupDesc {
  /// Flags: never captured and kept out of passes 0 and 31; out of pass 30; lifts the
  /// pass-30 exclusion for this group and every later one.
  static constexpr uint32_t kNoCapture = 1u << 0;
  static constexpr uint32_t kNoPass30 = 1u << 1;
  static constexpr uint32_t kKeepPass30 = 1u << 9;

  uint32_t flags;
  uint32_t key;  ///< 0: the material's id stands for it
  uint32_t firstIndex;
  uint32_t triangleCount;
  uint32_t vertexCount;
  CommonMaterial* material;
  RenderTexture* textures[GroupTextureSet::kTextureCount];
};

/// A run of groups over one vertex block.
struct MeshBatch {
  uint32_t groupCount;
  const uint8_t* vertices;
  uint32_t vertexStride;  ///< of stream 0 of the batch's declaration
};

struct RenderMesh {
  static constexpr int32_t kNoGroups = -1;
  /// Flags: set by instances; keep pass 7 out; keep passes 0 and 31 out (and the 0xBE3B
  /// passes of a new instance).
  static constexpr uint32_t kInstanceFlag = 1u << 1;
  static constexpr uint32_t kExcludePasses = 1u << 6;
  static constexpr uint32_t kExcludePass7 = 1u << 7;

  int32_t key = kNoGroups;
  uint32_t flags = 0;
  const MeshGroupDesc* groups = nullptr;
  const MeshBatch* batches = nullptr;
  const uint16_t* indices = nullptr;
  uint32_t groupCount = 0;
  uint32_t batchCount = 0;

  bool HasGroups() const { return key != kNoGroups && groupCount != 0; }
};

/// A group's draw state: flags (bit 0 hidden), a float and two words.
struct GroupState {
  static constexpr uint32_t kHidden = 0x1;
  static constexpr uint32_t kHiddenBoth = 0x2;
  uint32_t flags;
  float value;
  uint32_t word;
  uint32_t secondWord;
};

/// What a group is drawn with: its material, three words and its texture set.
struct alignas(16) GroupRecord {
  CommonMaterial* material;
  uint32_t words[3];
  GroupTextureSet textures;

  /// The texture set's defaults; the material and words are left as they are.
  void Init() { textures.Init(nullptr); }
};

/// An instance's parameters: a matrix (or null), two values, the opacity and eight vectors.
struct alignas(16) ModelParamBlock {
  static constexpr uint32_t kVectorCount = 8;
  Matrix* matrix;
  float paramB;  ///< SetParams' second argument
  float paramA;  ///< and its first
  float opacity;
  Vector4 vectors[kVectorCount];
};

class CommonRenderModel {
 public:
  virtual RenderMesh& GetMesh() = 0;
  /// The states and records shared by instances that have not written their own.
  virtual GroupState* GetDefaultGroupStates() = 0;
  virtual GroupRecord* GetDefaultGroupRecords() = 0;
  /// The mesh's two draw distances.
  virtual void GetDistancePair(float out[2]) = 0;
  /// The model's levels of detail (its fade groups); 1 for a model without them.
  virtual uint32_t GetLevelCount() const { return 1; }
  /// The mesh's box; false, with zeros, when the model has no mesh.
  virtual bool GetBoundingBox(float minimum[3], float maximum[3]) const {
    for (uint32_t i = 0; i < 3; ++i) minimum[i] = maximum[i] = 0.0f;
    return false;
  }

 protected:
  ~CommonRenderModel() = default;
};

}  // namespace zyn
