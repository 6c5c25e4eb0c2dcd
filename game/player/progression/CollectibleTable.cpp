#include "game/player/progression/CollectibleTable.h"

namespace zyn {
namespace {

// No table loaded: every index in range is a plain collectible without model or group.
class LeastCollectibleTable final : public CollectibleTable {
 public:
  const CollectibleEntry* Find(int32_t index) override { return index >= 0 && index < kCount ? &kPlain : nullptr; }
  const CollectibleGroup* FindGroup(int32_t) override { return nullptr; }
  int32_t FindGroupByName(const char*) override { return CollectibleEntry::kNoGroup; }
  const CollectibleGroup* FindList(uint32_t) override { return nullptr; }

 private:
  static constexpr uint8_t kPlainKind = 2;
  static constexpr CollectibleEntry kPlain = {kPlainKind, 0, 0, CollectibleEntry::kNoGroup};
};

}  // namespace

ServiceSlot<CollectibleTable>& CollectibleTableSlot() {
  static LeastCollectibleTable least;
  static ServiceSlot<CollectibleTable> slot(least);
  return slot;
}

}  // namespace zyn
