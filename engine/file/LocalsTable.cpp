#include "engine/file/LocalsTable.h"

#include <cstring>

#include "engine/core/memory/UnalignedWords.h"
#include "engine/core/text/Utf8.h"

namespace zyn {
namespace {

constexpr uint32_t kHeaderSize = 12;

}  // namespace

bool ParseLocalsTable(const uint8_t* bytes, uint32_t size, LocalsTable* table) {
  *table = LocalsTable{};
  if (bytes == nullptr || size < kHeaderSize) return false;
  const uint64_t keyCount = LoadU32(bytes + 4);
  const uint64_t stringCount = LoadU32(bytes + 8);
  // 64-bit sums: counts near 2^32 cannot wrap past the check.
  if (kHeaderSize + 4 * keyCount + 4 * stringCount > size) return false;

  table->keyCount = static_cast<uint32_t>(keyCount);
  table->stringCount = static_cast<uint32_t>(stringCount);
  table->keyWords = bytes + kHeaderSize;
  const uint8_t* offsets = bytes + kHeaderSize + 4 * keyCount;
  table->strings = new const char*[stringCount > 0 ? stringCount : 1];
  for (uint32_t i = 0; i < table->stringCount; ++i) {
    const uint32_t offset = LoadU32(offsets + 4 * i);
    const char* text = reinterpret_cast<const char*>(bytes + offset);
    // An offset equal to the size points at the zero ReadWholeFile puts after the bytes: the
    // empty string, as a table whose last string is empty is written.
    if (offset == 0 || offset == size)
      table->strings[i] = "";
    else if (offset > size)
      table->strings[i] = kOutOfTableRangeText;
    else
      table->strings[i] = Utf8Validate(text) ? text : kInvalidUtf8Text;
  }
  return true;
}

int32_t LocalsKeyEntry(const LocalsTable& table, uint32_t key) {
  return static_cast<int32_t>(LoadU32(table.keyWords + 4 * key));
}

void FreeLocalsTable(LocalsTable* table) {
  delete[] table->strings;
  *table = LocalsTable{};
}

}  // namespace zyn
