// The action-graph binary streams as saved graph state feeds them: the reader natives and
// ReadString must read only inside the stream whatever the bytes say, and the writer must
// write only inside its buffer. The input's first byte is how many operations to make; each
// operation's kind comes from the next bytes, the rest is the stream (and the text written).
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "engine/core/Ptr32.h"
#include "engine/script/gc/ScriptHeap.h"
#include "engine/script/natives/game/ActionGraphBridge.h"
#include "engine/script/natives/game/ActionGraphNatives.h"
#include "fuzz/LowBlock.h"

namespace {

constexpr uint32_t kReaderKinds = 5;  // the four natives, then ReadString itself
constexpr uint32_t kWriterKinds = 4;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0 || size > 1u << 16) return 0;
  const uint32_t operations = data[0] % 32;
  if (size < 1 + operations) return 0;
  const uint8_t* kinds = data + 1;
  const size_t streamSize = size - 1 - operations;
  // Exact-size blocks: a read or write past either end shows up at once.
  fuzz::LowBlock bytes(kinds + operations, streamSize);
  auto* reader = static_cast<zyn::ActionGraphBinaryReader*>(zyn::ScriptAlloc(sizeof(zyn::ActionGraphBinaryReader)));
  *reader = zyn::ActionGraphBinaryReader{0, static_cast<uint32_t>(streamSize), bytes.get()};
  auto* value = static_cast<uint32_t*>(zyn::ScriptAlloc(4));
  *value = zyn::Ptr32<zyn::ActionGraphBinaryReader>(reader).Word();
  const size_t capacity = streamSize / 2;
  fuzz::LowBlock output(kinds + operations, capacity);
  zyn::ActionGraphBinaryWriter writer{};
  writer.capacity = static_cast<uint32_t>(capacity);
  writer.cursor = output.get();
  writer.section = streamSize % 10;  // sometimes beyond the eight rows
  writer.tagged = streamSize & 1;
  const std::string text(reinterpret_cast<const char*>(kinds + operations), streamSize);
  const auto natives = zyn::ActionGraphReaderNatives();
  for (uint32_t i = 0; i < operations; ++i) {
    const uint32_t kind = kinds[i] % (kReaderKinds + kWriterKinds);
    if (kind < 4) {
      uint32_t result = 0;
      natives[kind].thunk(value, 0, nullptr, &result);
      if (kind == 3) zyn::ScriptFree(zyn::Ptr32<char>::FromWord(result).Get());
    } else if (kind == 4) {
      zyn::AGRCString* string = nullptr;
      reader->ReadString(&string);
      if (string == nullptr) abort();
      zyn::AssignCounted(string, nullptr);
    } else if (kind == 5) {
      writer.WriteByte(kinds[i]);
    } else if (kind == 6) {
      writer.WriteInt(static_cast<int32_t>(i));
    } else if (kind == 7) {
      writer.WriteFloat(static_cast<float>(i));
    } else {
      writer.WriteString(text.c_str());
    }
    if (reader->position > reader->size || writer.position > writer.capacity) abort();
  }
  zyn::ScriptFree(value);
  zyn::ScriptFree(reader);
  return 0;
}
