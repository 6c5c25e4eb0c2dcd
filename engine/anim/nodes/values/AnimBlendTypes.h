#pragma once
// The blend types a Blend node picks by index: how many parameter and pose inputs each has,
// and how parameters become pose weights. The engine computes types 0 to 8 itself; the game
// adds its rows (10 to 22) with a weight function each at initialisation; 9 has no inputs.
//
//   zyn::RegisterBlendTypes(kGameBlendRows);          // ended by an id outside 0-22
//   const zyn::BlendTypeInfo& row = zyn::GetBlendType(4);   // 2 parameters, 6 poses
//   zyn::ComputeEngineBlendWeights(4, x, y, weights);

#include <cstdint>

namespace zyn {

class AnimInstanceContext;
class IAnimGraphNode;

/// Rows of the blend type table (ids 0 to 22).
inline constexpr int32_t kBlendTypeCount = 23;
/// The largest pose count of any row: a weight array of this many floats fits every type.
inline constexpr int32_t kMaxBlendPoses = 23;

/// Fills a Blend node's weight array (already zeroed, one float per pose input) from the
/// node's parameter values (read once by the node, in parameter order).
using AnimBlendWeightFunction = void (*)(IAnimGraphNode* node, AnimInstanceContext* ctx, const float* parameters,
                                         float* weights);
/// Most parameters a blend type has.
inline constexpr int32_t kMaxBlendParameters = 3;

struct BlendTypeInfo {
  int32_t typeId;
  int32_t parameterCount;
  int32_t poseCount;
  AnimBlendWeightFunction weights;  // null: the engine computes the type (0-8) or it has none
};

/// True for an id that has a row (0 to 22).
constexpr bool IsBlendTypeId(int32_t type) { return type >= 0 && type < kBlendTypeCount; }

/// Keeps a copy of the extension rows (ended by the first id outside 0-22) for the table's
/// first build, and copies each into the table at its id when the table exists already.
void RegisterBlendTypes(const BlendTypeInfo* rows);
/// The row of an id (0 to 22); the table is built on first use. An id outside the table
/// answers a row without inputs (id -1).
const BlendTypeInfo& GetBlendType(int32_t type);

/// The weights of engine type 0 to 8 from parameters p0 and p1: the type's pose count of
/// floats are written (zero where the type names no weight). Other types write nothing.
void ComputeEngineBlendWeights(int32_t type, float p0, float p1, float* weights);

}  // namespace zyn
