/*
 * Turns a loaded byte block into an id list and one bone id list per actor. A single cursor walks
 * the block through ReadWord and ReadWords, which move it only after a bounds check. Build hands
 * out a table once the whole walk succeeds, and the two lookups answer out-of-range indices with a
 * fallback value.
 */
#include "engine/cinematic/CinematicIdTable.h"

#include <cstring>

namespace zyn {

namespace {

constexpr uint32_t kWord = sizeof(uint32_t);

// Reads the word at `at` and moves past it; false when it leaves the block.
bool ReadWord(const uint8_t* block, uint32_t size, uint32_t* at, uint32_t* word) {
  // Comparing the cursor with size first keeps the unsigned subtraction from wrapping.
  if (*at > size || size - *at < kWord) return false;
  std::memcpy(word, block + *at, kWord);
  *at += kWord;
  return true;
}

// Reads `count` words into `out`; false when they leave the block.
bool ReadWords(const uint8_t* block, uint32_t size, uint32_t* at, uint32_t count, std::vector<uint32_t>* out) {
  // Dividing the bytes left avoids the overflow that count * kWord could hit. The subtraction
  // relies on a cursor within the block, which the ReadWord before each call ensures.
  if (count > (size - *at) / kWord) return false;
  out->resize(count);
  if (count != 0) std::memcpy(out->data(), block + *at, count * kWord);
  *at += count * kWord;
  return true;
}

}  // namespace

std::unique_ptr<CinematicIdTable> CinematicIdTable::Build(const uint8_t* block, uint32_t size, const char** why) {
  auto refuse = [why](const char* reason) {
    if (why != nullptr) *why = reason;
    return std::unique_ptr<CinematicIdTable>();
  };
  if (block == nullptr) return refuse("no block");
  auto table = std::make_unique<CinematicIdTable>();
  uint32_t at = 0;
  uint32_t length = 0;
  if (!ReadWord(block, size, &at, &length)) return refuse("no id list length");
  // The length covers its own word, so 12 means two ids and 4 means an empty list.
  if (length < kWord || length % kWord != 0 || length > size) return refuse("an id list length outside the block");
  if (!ReadWords(block, size, &at, length / kWord - 1, &table->ids_)) return refuse("ids past the block");
  uint32_t lists = 0;
  if (!ReadWord(block, size, &at, &lists)) return refuse("no actor list count");
  // Each list takes at least its count word.
  if (lists > (size - at) / kWord) return refuse("actor lists past the block");
  table->boneIds_.resize(lists);
  for (std::vector<uint32_t>& bones : table->boneIds_) {
    uint32_t count = 0;
    if (!ReadWord(block, size, &at, &count) || !ReadWords(block, size, &at, count, &bones))
      return refuse("bone ids past the block");
  }
  return table;
}

int32_t CinematicIdTable::MapId(int32_t value) const {
  if (value < 0) return value;
  return static_cast<uint32_t>(value) < ids_.size() ? static_cast<int32_t>(ids_[static_cast<uint32_t>(value)]) : -1;
}

const std::vector<uint32_t>& CinematicIdTable::BoneIds(uint32_t actor) const {
  // A static empty list keeps the returned reference valid after the call.
  static const std::vector<uint32_t> none;
  return actor < boneIds_.size() ? boneIds_[actor] : none;
}

}  // namespace zyn
