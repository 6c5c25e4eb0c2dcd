/*
 * Holds what allocators share: the category names, the chain they join, and block checks that work
 * for different kinds. The chain is doubly linked, and its head lives in the memory-system record,
 * so the constructor sets that system up before linking. ContainsBlock and Validate walk blocks
 * through the virtual NextBlock and BlockFromIterator, so they see just what the derived class
 * enumerates.
 */
#include "engine/core/memory/Allocator.h"

#include "engine/core/memory/MemorySystem.h"

namespace zyn {
namespace {
// Built at compile time: global new may run before any static initialiser.
struct CategoryNameTable {
  const char* names[kMemCategoryCount];
};
constexpr CategoryNameTable MakeCategoryNames() {
  CategoryNameTable table{};
  const char* const names[] = {
      "Misc",           "Debug",           "Container",           "Container/List",
      "Container/SList", "Container/Queue", "Container/Stack",    "Container/Array",
      "Container/SArray", "Container/ArrayMap", "Container/FixedArray", "Container/Hash",
      "Container/HashMap", "Container/HashSet"};
  // The list fills indices 0 to 13, so its order must match MemCategory. Entries without a name
  // stay null from the table's value initialisation, and MemCategoryName turns them into "".
  for (uint32_t i = 0; i < sizeof(names) / sizeof(names[0]); ++i) table.names[i] = names[i];
  table.names[kMemAlloc] = "Alloc";
  return table;
}
constexpr CategoryNameTable kCategoryNames = MakeCategoryNames();
}  // namespace

constinit const char* const (&MemCategoryNames)[kMemCategoryCount] = kCategoryNames.names;

const char* MemCategoryName(uint32_t category) {
  if (category >= kMemCategoryCount || MemCategoryNames[category] == nullptr) return "";
  return MemCategoryNames[category];
}

Allocator::Allocator(const char* name) : name_(name) {
  if (!g_memorySystemSetUp) InitMemorySystem();
  globals_ = g_allocGlobals;
  next_ = globals_->chainHead;
  if (next_ != nullptr) next_->prev_ = this;
  globals_->chainHead = this;
}

// Unlinking works from any position, so allocators may be destroyed in any order; the head moves
// only if this one was the newest.
Allocator::~Allocator() {
  if (prev_ != nullptr) prev_->next_ = next_;
  if (next_ != nullptr) next_->prev_ = prev_;
  if (globals_->chainHead == this) globals_->chainHead = next_;
}

bool Allocator::ContainsBlock(const void* pointer) const {
  const uintptr_t address = reinterpret_cast<uintptr_t>(pointer);
  for (uintptr_t it = NextBlock(0); it != 0; it = NextBlock(it)) {
    const uintptr_t block = reinterpret_cast<uintptr_t>(BlockFromIterator(it));
    // The end is exclusive: a 64-byte block at 0x1000 contains 0x103F but not 0x1040.
    if (address >= block && address < block + GetBlockSize(reinterpret_cast<void*>(block))) return true;
  }
  return false;
}

bool Allocator::CanValidate() const { return false; }

bool Allocator::ReservedQuery1(uint32_t /*word*/) const { return false; }

bool Allocator::Validate() const {
  // The base CanValidate answers false, so a derived class must override it before the tags are
  // looked at.
  if (!CanValidate()) return false;
  const AllocGlobals& globals = *globals_;
  // Without tag words there is nothing a block could get wrong.
  if ((globals.tagFlags & kTagWordPresent) == 0) return true;
  const uintptr_t tagDistance = (globals.tagFlags & kTagWordFar) ? 8 : 4;
  for (uintptr_t it = NextBlock(0); it != 0; it = NextBlock(it)) {
    const auto* tag = reinterpret_cast<const uint32_t*>(reinterpret_cast<uintptr_t>(BlockFromIterator(it)) - tagDistance);
    if (*tag >= globals.tagLimit) return false;
  }
  return true;
}

bool Allocator::ReservedQuery2() const { return false; }

}  // namespace zyn
