/*
 * Turns rows of plain values and indices into one block of binary records that the reaction code
 * can read like loaded data. Add calls just store rows, so a reaction may name a state that is
 * added later. Build first walks the rows to give each variable-length part a byte offset, then
 * allocates the block once, and in a second walk writes the records and turns indices into address
 * words. These words hold real addresses, so the block must keep its place in memory; the result
 * can be moved but not copied.
 */
#pragma once
// Reaction tables for tests: states and reactions laid out as object data lays them out (the
// state list, the reaction list, then the pointer arrays, damage types and explosions), with
// every address word pointing into the one block.
//
//   test::ReactionTableBuilder b;
//   int open = b.AddReaction({.mask = zyn::kReactionForce, .value = 5.0f});
//   b.AddState({open});
//   test::BuiltReactionTable t = b.Build();

#include <cstdint>
#include <cstring>
#include <span>
#include <vector>

#include "game/physics/families/reactions/ReactionDefs.h"
#include "game/physics/families/spawning/TaggedRecordNumbering.h"

namespace test {

// Plain values for one reaction. Tests fill it with designated initializers, which must follow the
// order of these fields, and the defaults describe a reaction with no thresholds, animation, next
// state or extra records.
struct ReactionRow {
  uint32_t mask = 0;
  float value = 0.0f;
  float accumulated = 0.0f;
  uint8_t animation = zyn::ReactionDef::kNoAnimation;
  uint8_t nearMiss = 0;
  // Index of a state in the order of the AddState calls; a negative value becomes a null address
  // word.
  int nextState = -1;
  std::vector<int32_t> damageTypes = {};
  bool explosion = false;
  zyn::ReactionExplosionDef blast = {};  ///< the explosion record, when `explosion`
};

/// What entering a state does, beside its reactions (the state record's other fields).
struct StateRow {
  std::vector<int> reactions = {};
  uint16_t flags = 0;
  uint8_t model = 0;
  uint8_t animation = zyn::ReactionStateDef::kNoAnimation;
  uint32_t dataWord = 0;
  std::vector<uint8_t> disabledSubgroups = {};
  int16_t ownSegment = zyn::ReactionStateDef::kNoSegment;
  int16_t parentSegment = zyn::ReactionStateDef::kNoSegment;
  int16_t querySegment = zyn::ReactionStateDef::kNoSegment;
};

struct BuiltReactionTable {
  BuiltReactionTable() = default;
  BuiltReactionTable(BuiltReactionTable&&) = default;  // the block moves with its addresses
  BuiltReactionTable& operator=(BuiltReactionTable&&) = default;
  // A copied vector would get new storage while the address words in it still pointed into the old
  // block, so copying is ruled out. A moved vector keeps its buffer.
  BuiltReactionTable(const BuiltReactionTable&) = delete;
  BuiltReactionTable& operator=(const BuiltReactionTable&) = delete;

  std::vector<uint32_t> words;  // 4-aligned storage
  size_t stateCount = 0;
  size_t reactionCount = 0;

  std::span<std::byte> Bytes() { return std::as_writable_bytes(std::span<uint32_t>(words)); }
  zyn::ReactionTable Table() { return zyn::ReactionTable(Bytes()); }
  std::span<std::byte> StateList() { return Bytes().subspan(0, stateCount * zyn::kStateRecordSize); }
  std::span<std::byte> ReactionList() {
    return Bytes().subspan(stateCount * zyn::kStateRecordSize, reactionCount * zyn::kReactionRecordSize);
  }
  // The index is not checked against stateCount. The pointer is writable so that tests can alter a
  // record after the build.
  zyn::ReactionStateDef* State(size_t i) {
    return reinterpret_cast<zyn::ReactionStateDef*>(Bytes().data() + i * zyn::kStateRecordSize);
  }
  zyn::ReactionDef* Reaction(size_t i) {
    // Reaction records start right after the last state record, so the offset depends on
    // stateCount as well as on the index.
    return reinterpret_cast<zyn::ReactionDef*>(Bytes().data() + stateCount * zyn::kStateRecordSize +
                                               i * zyn::kReactionRecordSize);
  }
};

class ReactionTableBuilder {
 public:
  /// Its index; the reaction's id and script event are the index too.
  int AddReaction(ReactionRow row) {
    reactions_.push_back(std::move(row));
    return static_cast<int>(reactions_.size()) - 1;
  }
  /// Its index (and id).
  int AddState(std::vector<int> reactions, uint16_t flags = 0) {
    return AddState(StateRow{.reactions = std::move(reactions), .flags = flags});
  }
  int AddState(StateRow row) {
    states_.push_back(std::move(row));
    return static_cast<int>(states_.size()) - 1;
  }

  // Leaves the rows untouched, so one builder can supply several scenes, each with its own block.
  BuiltReactionTable Build() const {
    const size_t statesBytes = states_.size() * zyn::kStateRecordSize;
    const size_t reactionsBytes = reactions_.size() * zyn::kReactionRecordSize;
    // Running byte offset of the next free place after the two record lists. It must grow here
    // exactly as the second walk writes, or parts would overlap.
    size_t tail = statesBytes + reactionsBytes;
    std::vector<size_t> arrays, subgroups, types, explosions;
    for (const StateRow& s : states_) {
      arrays.push_back(tail);
      tail += 4 * s.reactions.size();
      subgroups.push_back(tail);
      // Rounds the byte list up to whole words so that the next part stays 4-aligned: 5 bytes take
      // (5 + 3) / 4 * 4 = 8, and an empty list takes 0.
      tail += (s.disabledSubgroups.size() + 3) / 4 * 4;
    }
    for (const ReactionRow& r : reactions_) {
      // An offset is stored even for an empty list, which keeps these vectors parallel to the
      // rows; the writing pass then puts a null word for it.
      types.push_back(tail);
      tail += 4 * r.damageTypes.size();
      explosions.push_back(tail);
      if (r.explosion) tail += sizeof(zyn::ReactionExplosionDef);
    }
    BuiltReactionTable t;
    // One word more than tail / 4, so a tail of 40 bytes gives 11 words, or 44 bytes. The address
    // of an empty reaction array at the very end therefore still lies inside the block. The zero
    // fill gives a value to the fields that are not set below.
    t.words.assign(tail / 4 + 1, 0);
    t.stateCount = states_.size();
    t.reactionCount = reactions_.size();
    // Taken after the allocation, since every address word is based on it; resizing the words
    // later would leave them all stale.
    std::byte* base = t.Bytes().data();
    // Turns a byte offset into the 32-bit word stored in records, keeping just the low half of the
    // address on a 64-bit build.
    auto word = [base](size_t offset) {
      return static_cast<uint32_t>(reinterpret_cast<uintptr_t>(base + offset));
    };
    for (size_t i = 0; i < states_.size(); ++i) {
      zyn::ReactionStateDef* d = t.State(i);
      d->tag = zyn::kStateRecordTag;
      d->id = static_cast<int16_t>(i);
      const StateRow& row = states_[i];
      d->flags = row.flags;
      d->modelIndex = row.model;
      d->animation = row.animation;
      d->dataWord = row.dataWord;
      d->disabledSubgroupCount = static_cast<uint32_t>(row.disabledSubgroups.size());
      // An empty list gets a null word, while the reaction array below always gets an address and
      // relies on its count of 0.
      d->disabledSubgroups = zyn::Ptr32<const uint8_t>::FromWord(row.disabledSubgroups.empty() ? 0 : word(subgroups[i]));
      if (!row.disabledSubgroups.empty())
        std::memcpy(base + subgroups[i], row.disabledSubgroups.data(), row.disabledSubgroups.size());
      d->ownSegment = row.ownSegment;
      d->parentSegment = row.parentSegment;
      d->querySegment = row.querySegment;
      d->reactionCount = static_cast<uint32_t>(states_[i].reactions.size());
      d->reactions = zyn::Ptr32<zyn::Ptr32<const zyn::ReactionDef>>::FromWord(word(arrays[i]));
      for (size_t k = 0; k < states_[i].reactions.size(); ++k) {
        // The array holds addresses of reaction records, not indices. Reaction 2, for instance,
        // lies two record sizes past the end of the state list. The index is not checked, so a row
        // must name reactions that were added.
        const uint32_t w = word(statesBytes + states_[i].reactions[k] * zyn::kReactionRecordSize);
        std::memcpy(base + arrays[i] + 4 * k, &w, sizeof(w));
      }
    }
    for (size_t i = 0; i < reactions_.size(); ++i) {
      const ReactionRow& r = reactions_[i];
      zyn::ReactionDef* d = t.Reaction(i);
      d->tag = zyn::kReactionRecordTag;
      d->scriptEvent = static_cast<int16_t>(i);
      d->eventMask = r.mask;
      d->nearMissAnimation = r.nearMiss;
      d->animation = r.animation;
      d->valueThreshold = r.value;
      d->accumulatedThreshold = r.accumulated;
      // State 0 is a valid target with a nonzero address, so "no next state" has to be the
      // separate value -1 rather than index 0.
      d->nextState = zyn::Ptr32<const zyn::ReactionStateDef>::FromWord(
          r.nextState < 0 ? 0 : word(static_cast<size_t>(r.nextState) * zyn::kStateRecordSize));
      d->damageTypeCount = static_cast<uint32_t>(r.damageTypes.size());
      d->damageTypes = zyn::Ptr32<const int32_t>::FromWord(r.damageTypes.empty() ? 0 : word(types[i]));
      if (!r.damageTypes.empty()) std::memcpy(base + types[i], r.damageTypes.data(), 4 * r.damageTypes.size());
      d->explosion = zyn::Ptr32<const zyn::ReactionExplosionDef>::FromWord(r.explosion ? word(explosions[i]) : 0);
      if (r.explosion) std::memcpy(base + explosions[i], &r.blast, sizeof(r.blast));
    }
    return t;
  }

 private:
  std::vector<ReactionRow> reactions_;
  std::vector<StateRow> states_;
};

}  // namespace test
