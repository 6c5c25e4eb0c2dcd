// Modifiable state lists: any bytes as a reaction table whose aligned non-zero words inside it
// are offsets (moved to the block's address, as loading fixes up object data), a state list
// of words that may name records inside the table, outside it or nothing, then a run of
// operations: set the list, apply a state (given, pending or the list's first), add values
// with and without a type bit. Entering a state runs the game's side of it (model,
// animation, kill, flags, attachment, collision subgroups, messages). A refused list must
// leave the state as it was, and no state the record points at may lie outside the block.
//
// Input: 1 byte list length (low 4 bits), 8 operation bytes, the list's words, then the table.
#include <cstdint>
#include <cstring>
#include <span>
#include <vector>

#include "fuzz/LowBlock.h"
#include "fuzz/physics/PhysicsComponentsFuzz.h"
#include "game/components/ModifiableStateCore.h"
#include "game/physics/families/reactions/ReactionState.h"

namespace {

constexpr size_t kOperations = 8;
constexpr size_t kHeader = 1 + kOperations;
constexpr uint32_t kListLengthMask = 0xF;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static fuzz::ComponentWorld world;
  static const bool gameCore = (zyn::InstallModifiableStateCore(), true);
  (void)gameCore;
  if (size < kHeader) return 0;
  const size_t listLength = data[0] & kListLengthMask;
  const uint8_t* operations = data + 1;
  if (size < kHeader + 4 * listLength) return 0;
  const uint8_t* listBytes = data + kHeader;
  const size_t tableSize = size - kHeader - 4 * listLength;
  const fuzz::LowBlock block(listBytes + 4 * listLength, tableSize);
  const std::span<std::byte> bytes(reinterpret_cast<std::byte*>(block.get()), tableSize);
  const uint32_t base = block.Base();
  block.RelocateOffsetWords(tableSize);
  std::vector<zyn::Ptr32<const zyn::ReactionStateDef>> list(listLength);
  for (size_t i = 0; i < listLength; ++i) {
    uint32_t word;
    std::memcpy(&word, listBytes + 4 * i, 4);
    list[i] = zyn::Ptr32<const zyn::ReactionStateDef>::FromWord(block.RelocateOffset(word, tableSize));
  }

  const zyn::ReactionTable table(bytes);
  const zyn::ReactionStateDef* first = table.State(zyn::Ptr32<const zyn::ReactionStateDef>::FromWord(base));
  zyn::Instance* crate = world.NewInstance(971, zyn::Vector3{0.0f, 0.0f, 0.0f, 0.0f}, false);
  zyn::ModifiableState state(table, first, first);
  state.Reset(*crate);
  for (size_t i = 0; i < kOperations; ++i) {
    const uint8_t op = operations[i];
    switch (op % 4) {
      case 0: {
        const zyn::ReactionStateDef* before = state.currentState;
        const size_t listBefore = state.stateList.size();
        if (!state.SetStates(*crate, list) && (state.currentState != before || state.stateList.size() != listBefore))
          __builtin_trap();
        break;
      }
      case 1: state.ApplyState(*crate, nullptr); break;
      case 2: {
        const size_t pick = op >> 2;
        state.ApplyState(*crate, pick < listLength ? table.State(list[pick]) : nullptr);
        break;
      }
      default: state.AddEventValue((op & 0x80) != 0 ? 0u : 1u << (op & 31), static_cast<float>(op) - 64.0f); break;
    }
    if (!block.HoldsOrNull(state.currentState, tableSize) || !block.HoldsOrNull(state.initialState, tableSize))
      __builtin_trap();
  }
  world.Release(crate);
  world.Finish();
  return 0;
}
