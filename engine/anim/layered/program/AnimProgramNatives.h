#pragma once
// The native tables an animation program calls (opcode 101 with a table and a function
// number): table 0 the engine's (queue requests, frame tests, targets), table 1 the player's
// (empty until the player code installs it), table 2 the game's (its three targets and
// neutral answers).
//
//   const zyn::AnimNativeTable table = zyn::AnimNatives(2);
//   if (function < table.count) table.functions[function](vm);

#include <cstdint>

namespace zyn {

class AnimProgramVM;

using AnimNative = void (*)(AnimProgramVM& vm);

struct AnimNativeTable {
  const AnimNative* functions;
  uint32_t count;
};

inline constexpr uint32_t kAnimNativeTableCount = 3;
enum AnimNativeTableIndex : uint32_t { kEngineNatives = 0, kPlayerNatives = 1, kGameNatives = 2 };

/// Table n; an empty table past the list.
AnimNativeTable AnimNatives(uint32_t table);
/// Installs the player's natives (table 1); null or 0 empties it again.
void SetPlayerAnimNatives(const AnimNative* functions, uint32_t count);

}  // namespace zyn
