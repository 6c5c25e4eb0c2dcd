// Reaction tables: any bytes as a table whose address words are offsets into it (each aligned
// word that is a non-zero offset inside the input is moved to the block's address, as loading
// fixes up object data), then a run of events picked by the input through the trigger policies,
// the message handler and the per-frame feed. No record the state points at may lie outside
// the block.
//
// Input: 8 operation bytes, 8 value bytes, then the table (state 0 at its start).
#include <cstdint>
#include <cstring>
#include <span>

#include "fuzz/LowBlock.h"
#include "fuzz/physics/PhysicsComponentsFuzz.h"
#include "game/physics/families/thrown/PortableFamily.h"
#include "game/physics/families/reactions/ReactionMessages.h"
#include "game/physics/families/reactions/ReactionState.h"
#include "game/physics/families/reactions/ReactionStateHost.h"
#include "game/physics/families/reactions/ReactionTriggers.h"

namespace {

constexpr size_t kOperations = 8;

class BlockHost final : public zyn::ReactionStateHost {
 public:
  bool EnsureModifiableComponent(zyn::Instance&) override { return true; }
  zyn::ReactionState* Find(zyn::Instance&) override { return nullptr; }
  zyn::ReactionState* CreateAndReset(zyn::Instance&) override { return nullptr; }
  void Free(zyn::Instance&) override {}
  std::span<std::byte> StateList(zyn::Instance&) override { return block; }
  std::span<std::byte> ReactionList(zyn::Instance&) override { return block; }

  std::span<std::byte> block;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static fuzz::ComponentWorld world;
  static BlockHost host;
  static bool installed = [] {
    zyn::ReactionStateHostSlot().Install(host);
    return true;
  }();
  (void)installed;
  if (size < 2 * kOperations) return 0;
  const uint8_t* operations = data;
  const uint8_t* values = data + kOperations;
  const size_t tableSize = size - 2 * kOperations;
  const fuzz::LowBlock block(data + 2 * kOperations, tableSize);
  const std::span<std::byte> bytes(reinterpret_cast<std::byte*>(block.get()), tableSize);
  const uint32_t base = block.Base();
  block.RelocateOffsetWords(tableSize);
  host.block = bytes;

  const zyn::ReactionTable table(bytes);
  const zyn::ReactionStateDef* first = table.State(zyn::Ptr32<const zyn::ReactionStateDef>::FromWord(base));
  zyn::Instance* crate = world.NewInstance(970, zyn::Vector3{0.0f, 0.0f, 0.0f, 0.0f}, false);
  zyn::ReactionState state(table, first, first);
  state.Reset(*crate);
  for (size_t i = 0; i < kOperations; ++i) {
    const uint32_t bits = 1u << (values[i] & 31);
    const float value = static_cast<float>(values[i]) - 64.0f;
    switch (operations[i] % 9) {
      case 0: zyn::TriggerReactionAny(state, *crate, bits, operations[i] >> 7); break;
      case 1: zyn::TriggerReactionByValue(state, *crate, bits, 0, value); break;
      case 2: zyn::TriggerReactionNearest(state, *crate, bits, operations[i] >> 7, value, 0); break;
      case 3: zyn::TriggerDamageReaction(state, *crate, values[i] - 8, value); break;
      case 4: state.accumulatedDamage += value; zyn::UpdateReactions(state, *crate); break;
      case 5: {
        const int32_t id = values[i] & 63;
        zyn::HandleReactionMessage(state, *crate, zyn::kEventChangeState, &id);
        break;
      }
      case 6: {
        const int32_t id = values[i] & 63;
        zyn::HandleReactionMessage(state, *crate, zyn::kEventInvokeReaction, &id);
        break;
      }
      case 7: zyn::HandleReactionMessage(state, *crate, zyn::kEventAnimationDone, nullptr); break;
      default: {
        const zyn::ReactionSaveData saved{values[i] - 8, -1};
        zyn::HandleReactionMessage(state, *crate, zyn::kEventControlSaveData, &saved);
        break;
      }
    }
    if (!block.HoldsOrNull(state.currentState, tableSize) || !block.HoldsOrNull(state.lastReaction, tableSize))
      __builtin_trap();
  }
  world.Release(crate);
  world.Finish();
  return 0;
}
