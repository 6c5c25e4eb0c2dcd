#pragma once
// The game's blend types (ids 10 to 22): their parameter and pose counts and how each turns
// its parameters into pose weights, registered with the animation graph at game start.
//
//   zyn::RegisterGameBlendTypes();          // game initialisation, before graphs build
//   zyn::ComputeGameBlendWeights(13, params, weights);

#include <cstdint>

#include "engine/anim/nodes/values/AnimBlendTypes.h"

namespace zyn {

/// The game's rows, ended by id -1.
const BlendTypeInfo* GameBlendTypeRows();
/// Registers the game's rows with the blend type table.
void RegisterGameBlendTypes();
/// The weights of game type 10 to 22 from its parameters: the type's pose count of floats
/// are written (zero where the type names no weight). Other types write nothing.
void ComputeGameBlendWeights(int32_t type, const float* parameters, float* weights);

}  // namespace zyn
