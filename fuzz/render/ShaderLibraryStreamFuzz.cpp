// Streams arbitrary shader-library data (a kind word and a shader blob) into a library in
// chunks whose sizes the input's first bytes pick, as the resource loader hands them over:
// no crash, no hang, no read outside the bytes received. A device exists, so every shader the
// table keeps is also created on the worker and checked for its model.

#include <cstdint>
#include <cstring>

#include "engine/render/dx11/PCDX11DeviceManager.h"
#include "engine/render/dx11/PCDX11ShaderLib.h"
#include "platform/d3d/D3DSystem.h"

namespace {

constexpr size_t kChunkSizeBytes = 2;

zyn::PCDX11DeviceManager* FuzzManager() {
  static zyn::PCDX11DeviceManager* manager = [] {
    auto& adapter = platform::d3d::GetD3DSystem().adapters[0];
    if (adapter.outputs.empty()) adapter.outputs.push_back(platform::d3d::Output{1, {}});
    adapter.outputs[0].listedModes = {{1920, 1080, 60, 1}};
    zyn::RenderDeviceSettings settings;
    settings.fullscreenWidth = 1920;
    settings.fullscreenHeight = 1080;
    auto* made = new zyn::PCDX11DeviceManager(settings);
    made->Init(0, settings);
    return made;
  }();
  return manager;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < kChunkSizeBytes) return 0;
  uint16_t chunk;
  memcpy(&chunk, data, sizeof(chunk));
  const size_t chunkBytes = chunk % 512 + 1;
  data += kChunkSizeBytes;
  size -= kChunkSizeBytes;
  zyn::PCDX11DeviceManager* manager = FuzzManager();
  zyn::PCDX11ShaderLib library(size, manager->GetShaderManager(), (chunk & 0x8000) != 0);
  size_t offset = 0;
  do {
    const size_t length = size - offset < chunkBytes ? size - offset : chunkBytes;
    library.ReceiveData(data + offset, offset, length, offset + length >= size);
    offset += length;
  } while (offset < size);
  if (const zyn::PCDX11ShaderTable* table = library.GetTable()) {
    for (uint32_t i = 0; i < table->GetEntryCount(); ++i) {
      if (zyn::PCDX11Shader* shader = table->GetShader(i)) shader->GetD3DShader();
    }
  }
  return 0;
}
