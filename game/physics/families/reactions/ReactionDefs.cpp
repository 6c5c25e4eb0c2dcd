/*
 * Follows the 32-bit words of a reaction table only after checking them against the data span.
 * Inside is the gate for single records and CountInside shortens arrays to what fits, so callers
 * get null, 0 or an empty span instead of a read past the end.
 */
#include "game/physics/families/reactions/ReactionDefs.h"

namespace zyn {

const std::byte* ReactionTable::Inside(uint32_t word, size_t size, size_t alignment) const {
  if (word == 0 || data_.empty()) return nullptr;
  const uintptr_t begin = reinterpret_cast<uintptr_t>(data_.data());
  const uintptr_t at = word;
  if (at < begin || at % alignment != 0) return nullptr;
  const size_t offset = at - begin;
  // The first test keeps the subtraction from wrapping. In 100 bytes of data, a 36-byte record at
  // offset 80 has 20 left and is refused.
  if (offset > data_.size() || data_.size() - offset < size) return nullptr;
  return data_.data() + offset;
}

uint32_t ReactionTable::CountInside(uint32_t word, uint32_t count, size_t size, size_t alignment) const {
  // A size of 0 checks only the start address, which the subtraction below relies on.
  if (Inside(word, 0, alignment) == nullptr) return 0;
  // Rounds down to whole entries: 10 bytes left hold two of 4 bytes.
  const size_t room = (data_.size() - (word - reinterpret_cast<uintptr_t>(data_.data()))) / size;
  return room < count ? static_cast<uint32_t>(room) : count;
}

const ReactionStateDef* ReactionTable::State(Ptr32<const ReactionStateDef> word) const {
  return reinterpret_cast<const ReactionStateDef*>(
      Inside(word.Word(), sizeof(ReactionStateDef), alignof(ReactionStateDef)));
}

uint32_t ReactionTable::ReactionCount(const ReactionStateDef& state) const {
  return CountInside(state.reactions.Word(), state.reactionCount, sizeof(Ptr32<const ReactionDef>));
}

const ReactionDef* ReactionTable::Reaction(const ReactionStateDef& state, uint32_t index) const {
  if (index >= ReactionCount(state)) return nullptr;
  // The index test must come first, as this reads the pointer array directly.
  return ReactionAt(state.reactions.Get()[index]);
}

const ReactionDef* ReactionTable::ReactionAt(Ptr32<const ReactionDef> word) const {
  return reinterpret_cast<const ReactionDef*>(Inside(word.Word(), sizeof(ReactionDef), alignof(ReactionDef)));
}

const ReactionExplosionDef* ReactionTable::Explosion(const ReactionDef& reaction) const {
  return reinterpret_cast<const ReactionExplosionDef*>(
      Inside(reaction.explosion.Word(), sizeof(ReactionExplosionDef), alignof(ReactionExplosionDef)));
}

std::span<const int32_t> ReactionTable::DamageTypes(const ReactionDef& reaction) const {
  const uint32_t count = CountInside(reaction.damageTypes.Word(), reaction.damageTypeCount, sizeof(int32_t));
  if (count == 0) return {};
  return {reaction.damageTypes.Get(), count};
}

std::span<const uint8_t> ReactionTable::DisabledSubgroups(const ReactionStateDef& state) const {
  // Single bytes may start at any address, so the default 4-byte alignment is overridden.
  const uint32_t count = CountInside(state.disabledSubgroups.Word(), state.disabledSubgroupCount, 1, 1);
  if (count == 0) return {};
  return {state.disabledSubgroups.Get(), count};
}

}  // namespace zyn
