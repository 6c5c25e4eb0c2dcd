// The action-graph binary reader as saved graph state feeds it: its natives must read only
// inside the stream whatever the bytes say. The input's first byte is how many reads to
// make; each read's kind comes from the next bytes, the rest is the stream.
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "engine/core/Ptr32.h"
#include "engine/script/gc/ScriptHeap.h"
#include "engine/script/natives/game/ActionGraphBridge.h"
#include "engine/script/natives/game/ActionGraphNatives.h"
#include "fuzz/LowBlock.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0 || size > 1u << 16) return 0;
  const uint32_t reads = data[0] % 32;
  if (size < 1 + reads) return 0;
  const uint8_t* kinds = data + 1;
  const size_t streamSize = size - 1 - reads;
  // An exact-size block: a read past the stream's end shows up at once.
  fuzz::LowBlock bytes(kinds + reads, streamSize);
  auto* stream = static_cast<zyn::AGReadStream*>(zyn::ScriptAlloc(sizeof(zyn::AGReadStream)));
  *stream = zyn::AGReadStream{0, static_cast<uint32_t>(streamSize), bytes.get()};
  auto* value = static_cast<uint32_t*>(zyn::ScriptAlloc(4));
  *value = zyn::Ptr32<zyn::AGReadStream>(stream).Word();
  const auto natives = zyn::ActionGraphReaderNatives();
  for (uint32_t i = 0; i < reads; ++i) {
    const uint32_t kind = kinds[i] % 4;
    uint32_t result = 0;
    natives[kind].thunk(value, 0, nullptr, &result);
    if (kind == 3) zyn::ScriptFree(zyn::Ptr32<char>::FromWord(result).Get());
    if (stream->position > stream->capacity) abort();
  }
  zyn::ScriptFree(value);
  zyn::ScriptFree(stream);
  return 0;
}
