// A cinematic stream's side data over arbitrary bytes: the id table read from it (every count
// checked against the block), then every id and bone list looked up. No crash, no read past
// the block.
#include <cstddef>
#include <cstdint>

#include "engine/cinematic/CinematicIdTable.h"

namespace {

constexpr int32_t kProbeValues = 8;
// Keeps the lookups from being optimised away.
volatile int64_t g_sink = 0;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > (1u << 20)) return 0;
  const char* why = nullptr;
  const auto table = zyn::CinematicIdTable::Build(data, static_cast<uint32_t>(size), &why);
  if (table == nullptr) {
    if (why == nullptr) __builtin_trap();  // a refusal always says why
    return 0;
  }
  int64_t sum = 0;
  for (int32_t value = -kProbeValues; value < static_cast<int32_t>(table->IdCount()) + kProbeValues; ++value)
    sum += table->MapId(value);
  for (uint32_t actor = 0; actor <= table->ActorCount(); ++actor)
    for (uint32_t bone : table->BoneIds(actor)) sum += bone;
  g_sink = sum;
  return 0;
}
