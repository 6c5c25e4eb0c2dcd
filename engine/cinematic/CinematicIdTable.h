#pragma once
// The id table of a cinematic: the ids its stream names by index (units, intros) and, per
// actor, the bone ids its channels drive. A cinematic stream builds it from its side file and
// gives it to its handler. The block it is read from is loaded data: every count is checked
// against the bytes there are.
//
//   const char* why = nullptr;
//   auto table = zyn::CinematicIdTable::Build(block, size, &why);   // null: refused, `why` says
//   int32_t unitId = table->MapId(streamValue);                     // negative values pass as they are
//
// Block: uint32 byte length of the id list including this word, the ids, uint32 number of
// actor lists, then per list a uint32 count and that many uint32 bone ids.

#include <cstdint>
#include <memory>
#include <vector>

namespace zyn {

class CinematicIdTable {
 public:
  /// The table the block holds; null (and the reason in `why`) when a count or length leaves it.
  static std::unique_ptr<CinematicIdTable> Build(const uint8_t* block, uint32_t size, const char** why);

  /// A stream value as an id: an index into the id list when 0 or more (-1 past the list),
  /// a negative value as it stands.
  int32_t MapId(int32_t value) const;
  uint32_t IdCount() const { return static_cast<uint32_t>(ids_.size()); }
  uint32_t ActorCount() const { return static_cast<uint32_t>(boneIds_.size()); }
  /// The bone ids of an actor's list (empty past the lists).
  const std::vector<uint32_t>& BoneIds(uint32_t actor) const;

 private:
  std::vector<uint32_t> ids_;
  std::vector<std::vector<uint32_t>> boneIds_;
};

}  // namespace zyn
