/*
 * Lays out the kit table as a fixed head, one block of entries, and then the lists those entries
 * point at. AppendClassKitTable reserves the block before filling any entry, because
 * PutPointedList appends list data to the end of the layout as it goes.
 */
#include "tools/packer/objects/items/ClassKitTableWriter.h"

#include <cstddef>

#include "tools/packer/objects/LoadedListWriter.h"

namespace packer {

namespace {

using zyn::ClassKitEntry;

// A {pointer, count} list at `at`.
template <typename List, typename T>
void PutPointedList(ByteLayout& out, uint32_t at, const std::vector<T>& values) {
  // Guards the literal 4 used for the count below: a list type with another shape stops the build
  // instead of putting the count in the wrong place.
  static_assert(offsetof(List, count) == 4 && sizeof(List) == 8);
  PutList(out, at, values);
  PutCount(out, at + 4, values.size());
}

}  // namespace

uint32_t AppendClassKitTable(ByteLayout& out, const std::vector<ClassKitContents>& kits) {
  const uint32_t at = out.Append(sizeof(zyn::ClassKitTable));
  PutCount(out, at + offsetof(zyn::ClassKitTable, count), kits.size());
  const uint32_t rows = AppendRows(out, at + offsetof(zyn::ClassKitTable, entries), kits.size(), sizeof(ClassKitEntry));
  for (size_t i = 0; i < kits.size(); ++i) {
    const ClassKitContents& kit = kits[i];
    // Entries are addressed by offset from `rows`, which stays valid while lists are appended
    // behind them.
    const auto entry = static_cast<uint32_t>(rows + i * sizeof(ClassKitEntry));
    out.Put<int32_t>(entry + offsetof(ClassKitEntry, classId), kit.classId);
    PutPointedList<zyn::ClassKitGrantList>(out, entry + offsetof(ClassKitEntry, ammoGrants), kit.ammoGrants);
    PutPointedList<zyn::ClassKitItemList>(out, entry + offsetof(ClassKitEntry, items1), kit.items1);
    PutPointedList<zyn::ClassKitItemList>(out, entry + offsetof(ClassKitEntry, items2), kit.items2);
    PutPointedList<zyn::ClassKitItemList>(out, entry + offsetof(ClassKitEntry, items3), kit.items3);
    // The three ids are adjacent 16-bit values, so c = 2 is written 4 bytes into defaultChosen.
    for (uint32_t c = 0; c < 3; ++c)
      out.Put<uint16_t>(entry + offsetof(ClassKitEntry, defaultChosen) + 2 * c, kit.defaultChosen[c]);
  }
  return at;
}

}  // namespace packer
