// Arbitrary override sets through a view's override block: the first byte picks the layer
// (bits 0-2, so layers past 3 are tried) and how the set is placed, the rest is the set as
// stored (count, layer, entries). The block is then advanced, read for every kind and the set
// released. No crash, no read outside the set, and no kind's layers hand out data they lack.

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "game/render/GraphicsOverrideBlock.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  static zyn::GraphicsOverrideBlock block;
  block.Reset();
  const uint8_t control = data[0];
  const int32_t layer = (control & 7) - 1;  // -1 .. 6
  const size_t setBytes = size - 1;
  std::unique_ptr<uint8_t[]> bytes(new uint8_t[setBytes == 0 ? 1 : setBytes]);
  if (setBytes != 0) std::memcpy(bytes.get(), data + 1, setBytes);
  const zyn::GraphicsOverrideResource set = {bytes.get(), static_cast<uint32_t>(setBytes)};
  if (control & 8)
    block.ApplyResourceAtWeight(set, 1, 2, 3, (control >> 4) / 15.0f, layer, "fuzz");
  else
    block.ApplyResource(set, 1, 2, 3, (control >> 4) / 8.0f, control >> 6, layer, "fuzz");
  if (set.Layer() >= 0 && set.Layer() < zyn::kOverrideLayerCount)
    block.ApplyResource(set, 4, 0, 0, 1.0f, 0, set.Layer(), nullptr);
  if (block.CountActive() > set.EntryCount() * 2) std::abort();
  block.Advance(0.5f);
  for (int32_t kind = -1; kind <= zyn::kGraphicsOverrideKindCount; ++kind) {
    const zyn::OverrideLayers layers = block.GetLayers(kind);
    for (int32_t i = 0; i < zyn::kOverrideLayerCount; ++i)
      if ((layers.data[i] != nullptr) != (layers.weights[i] > 0.0f)) std::abort();
  }
  block.ReleaseResource(set, 1, 0.0f, 0, layer, control & 16);
  return 0;
}
