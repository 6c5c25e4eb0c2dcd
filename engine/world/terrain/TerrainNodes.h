#pragma once
// The terrain node as the scene's terrain callbacks read it: the node's position, settings,
// offset and terrain block, the blend-texture record of its settings, its material chain,
// and the draw record the scene fills per node. Only the fields the callbacks use are here;
// the rest of the unit terrain data and the game's terrain rendering keep their own.

#include <cstdint>

#include "engine/core/math/Matrix.h"
#include "engine/core/math/Vector.h"

namespace zyn {

struct IntroRecord;
class RenderTexture;
class SceneCell;

/// Node setting flags.
inline constexpr uint32_t kTerrainNodeHidden = 1u << 0;
inline constexpr uint32_t kTerrainNodeViewRelative = 1u << 2;
inline constexpr uint32_t kTerrainNodeContextMode = 1u << 3;
inline constexpr uint32_t kTerrainNodeFlagBit5 = 1u << 5;
inline constexpr uint32_t kTerrainNodeKeepWordBit0 = 1u << 6;
inline constexpr uint32_t kTerrainNodeKeepWordBit31 = 1u << 7;
inline constexpr uint32_t kTerrainNodeKeepByteBit0 = 1u << 8;

/// The blend-texture record of a node's settings.
struct TerrainBlendRecord {
  static constexpr uint32_t kEnabled = 1u << 0;
  static constexpr int32_t kNoPlacement = -1;
  uint32_t flags = 0;
  int32_t placementId = kNoPlacement;  ///< the unique id of the placement whose instance drives it
  float nearDistance = 0.0f;
  float farDistance = 0.0f;
  int32_t width = 0;
  int32_t height = 0;
  uint32_t format = 0;
  uint32_t textureFlags = 0;
  RenderTexture* texture = nullptr;  ///< made through the render device on first use
};

struct TerrainNodeSettings {
  uint32_t flags = 0;
  uint32_t contextValue = 0;  ///< handed to the draw context
  const void* material = nullptr;
  TerrainBlendRecord* blend = nullptr;
};

/// What a node's surface object says of how the node moves and reflects: the first byte's
/// bit 0 moves the node with its linked intro's live instance, the second byte's value 2
/// makes it a reflective (water) surface, byte 2 asks for a full-resolution reflection.
struct TerrainSurfaceRecord {
  static constexpr uint8_t kFollowsIntro = 1u << 0;
  static constexpr uint8_t kReflective = 1u << 1;
  uint8_t flags = 0;
  uint8_t surfaceFlags = 0;
  uint8_t fullResolution = 0;
  /// The intros the node's data links (first link word, then the second); null for none.
  const IntroRecord* intro = nullptr;
  const IntroRecord* secondIntro = nullptr;
  /// The surface object's height above the node.
  float height = 0.0f;
};

struct TerrainBlock {
  int32_t unitId = -1;
  Vector3 origin = {};
};

struct TerrainNodeData {
  Vector3 position = {};
  const TerrainNodeSettings* settings = nullptr;
  Vector3 offset = {};
  const TerrainBlock* block = nullptr;
  const TerrainSurfaceRecord* surface = nullptr;
};

/// A texture entry of a terrain material: a texture id (0 none) bound with a value, for a
/// target (-1 none).
struct TerrainTextureEntry {
  static constexpr int32_t kNoTarget = -1;
  uint32_t textureId = 0;
  int32_t target = kNoTarget;
  uint32_t value = 0;
};

/// One material of a node's chain.
struct TerrainMaterial {
  static constexpr int kTextureSlots = 4;
  static constexpr int kConstantWords = 14;
  const TerrainMaterial* next = nullptr;
  uint32_t textureIds[kTextureSlots] = {};
  const TerrainTextureEntry* entries = nullptr;
  uint32_t entryCount = 0;
  const float* constants = nullptr;  ///< kConstantWords words, or null
};

/// The draw data of a terrain node as the callbacks give it shader parameters.
class TerrainNodeParameters {
 public:
  virtual ~TerrainNodeParameters() = default;
  /// Sets shader parameter `index` of the node's draws.
  virtual void SetParameter(uint32_t index, const Vector4& value) = 0;
};

/// What the scene asks the callbacks about one terrain instance: the cell that holds it (null
/// for shared terrain), the instance's flags, kind and id words, its shadow object, its bounds
/// and matrix, and, for the world's answers, the node data and material chain its placement
/// names.
struct TerrainCallbackQuery {
  /// Bit of `instanceFlags`: the instance carries a shadow object.
  static constexpr uint32_t kHasShadowObject = 0x2;
  /// The word that follows the matrix.
  static constexpr int32_t kNoValue = -1;

  const TerrainNodeData* data = nullptr;
  const TerrainMaterial* materials = nullptr;
  const SceneCell* cell = nullptr;
  uint32_t instanceFlags = 0;
  uint32_t kindWord = 0;
  uint32_t idWord = 0;
  const void* shadowObject = nullptr;
  Vector4 bounds = {};
  Matrix matrix = {};
  int32_t value = kNoValue;
  uint8_t result = 0;
  /// The node's draw data for shader parameters; null while the scene keeps none for it.
  TerrainNodeParameters* parameters = nullptr;
};

/// What the scene draws a terrain instance with; the scene keeps a copy per view (64 bytes).
struct TerrainDrawRecord {
  /// Bit of `passFlags`: the instance is not drawn in this pass.
  static constexpr uint32_t kHiddenInPass = 1u << 0;
  /// The mask of a record that names no draw filter bits: every view's filter passes it.
  static constexpr uint32_t kAllMasks = 0xFFFFFFFFu;
  static constexpr uint8_t kByteBit0 = 1u << 0;
  static constexpr uint8_t kByteFlag5 = 1u << 1;
  static constexpr uint8_t kByteContextMode = 1u << 2;
  /// Set while the node follows its intro's live instance: `rotation` holds its turn.
  static constexpr uint8_t kByteMoved = 1u << 3;
  static constexpr uint32_t kWordBit0 = 1u << 0;
  static constexpr uint32_t kWordBit1 = 1u << 1;
  static constexpr uint32_t kWordBit31 = 1u << 31;
  const void* material = nullptr;
  uint8_t flagByte = 0;
  uint32_t flagWord = 0;
  Vector3 position = {};
  /// The turn of a moved node (a quaternion), while kByteMoved is set.
  Vector4 rotation = {0.0f, 0.0f, 0.0f, 1.0f};
  uint32_t passFlags = 0;
  /// Matched against the view's draw filter.
  uint32_t mask = kAllMasks;
};

}  // namespace zyn
