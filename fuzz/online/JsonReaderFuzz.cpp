// Reads arbitrary bytes as a JSON document, walks what was read and edits it: no crash,
// no hang, no read outside the input, no nesting past the limit; a refused document is
// left empty.
//
//   cmake --build build/fuzz --target fuzz_json_reader
//   build/fuzz/fuzz/fuzz_json_reader -max_total_time=300 -detect_leaks=0 /tmp/corpus-json

#include <cstdint>
#include <cstdlib>

#include "fuzz/online/MallocAllocator.h"
#include "online/feldra/core/ZMemoryBufferChain.h"
#include "online/feldra/net/ZJsonValue.h"

namespace {

constexpr uint32_t kMaximumDepth = 64;

uint32_t Walk(const Feldra::ZJsonObject& object, uint32_t depth);

uint32_t WalkValue(const Feldra::ZJsonValue* value, uint32_t depth) {
  if (!value) return depth;
  uint32_t deepest = depth;
  if (value->kind == Feldra::ZJsonValue::kObject && value->object) deepest = Walk(*value->object, depth + 1);
  for (const Feldra::ZJsonValue* item : value->items) {
    const uint32_t d = WalkValue(item, depth + 1);
    if (d > deepest) deepest = d;
  }
  return deepest;
}

uint32_t Walk(const Feldra::ZJsonObject& object, uint32_t depth) {
  uint32_t deepest = depth;
  object.ForEach([&](const Feldra::ZString&, const Feldra::ZJsonValue* value) {
    const uint32_t d = WalkValue(value, depth);
    if (d > deepest) deepest = d;
  });
  return deepest;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  feldra_fuzz::InstallMallocAllocator();
  if (size > 1 << 20) return 0;
  Feldra::ZMemoryBufferChain body(true);
  body.AppendBuffer(Feldra::ZMemoryBuffer::Create(static_cast<uint32_t>(size), data, static_cast<uint32_t>(size)));
  Feldra::ZJsonDocument document(body);
  if (!document.ok && document.Count() != 0) std::abort();
  if (document.ok && Walk(document, 1) > 2 * kMaximumDepth) std::abort();
  document.Remove(Feldra::ZString("d"));
  document.Clear();
  return 0;
}
