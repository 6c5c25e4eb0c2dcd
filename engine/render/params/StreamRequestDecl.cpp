/*
 * Builds a shader's vertex input request as one block, the header first and the entries directly
 * after it. Create copies, sorts and then hashes, so the hash describes the sorted entries.
 */
#include "engine/render/params/StreamRequestDecl.h"

#include <algorithm>
#include <cstring>

#include "engine/core/Crc64.h"
#include "engine/render/params/DeclMemory.h"

namespace zyn {

namespace {
constexpr uint32_t kRequestHeaderHashedBytes = 8;  // count, the flag and its spare bytes
constexpr uint32_t kLowHashMask = ~1u;
}  // namespace

StreamRequestDecl* StreamRequestDecl::Alloc(uint32_t count, uint8_t flag) {
  auto* list = static_cast<StreamRequestDecl*>(
      AllocDeclMemory(sizeof(StreamRequestDecl) + size_t{count} * sizeof(StreamRequestEntry)));
  list->count = count;
  list->flag = flag;
  return list;
}

void StreamRequestDecl::Free(StreamRequestDecl* list) { FreeDeclMemory(list); }

StreamRequestDecl* StreamRequestDecl::Create(const StreamRequestEntry* entries, uint32_t count, uint8_t flag) {
  StreamRequestDecl* list = Alloc(count, flag);
  StreamRequestEntry* copy = list->Entries();
  if (count != 0) memcpy(copy, entries, count * sizeof(StreamRequestEntry));
  // Entries of equal semantic keep the caller's order, which therefore still affects the hash.
  std::stable_sort(copy, copy + count,
                   [](const StreamRequestEntry& a, const StreamRequestEntry& b) { return a.semantic < b.semantic; });
  // Starts at count, which leaves out the hash words themselves; three entries make 8 + 84 = 92
  // bytes. The spare bytes are hashed too, so they must stay zero for equal requests to match.
  const uint64_t hash = Crc64(&list->count, kRequestHeaderHashedBytes + size_t{count} * sizeof(StreamRequestEntry));
  list->hashLow = static_cast<uint32_t>(hash) & kLowHashMask;
  list->hashHigh = static_cast<uint32_t>(hash >> 32);
  return list;
}

}  // namespace zyn
