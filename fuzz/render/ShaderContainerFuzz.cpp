// Feeds arbitrary bytes to the shader container reader, then to the recording device's shader
// and input-layout creation: no crash, no hang, no read outside the bytes. The blob is copied
// into a word-aligned block of exactly its size (rounded up to a word) for AddressSanitizer,
// and every table a passing blob names is walked.

#include <cstdint>
#include <cstring>
#include <memory>

#include "platform/d3d/D3DSystem.h"
#include "platform/d3d/RecordingDevice.h"
#include "platform/d3d/ShaderContainer.h"

namespace {

size_t WalkNames(const platform::d3d::ShaderContainerView& view) {
  size_t total = 0;
  const platform::d3d::ShaderContainerHeader& header = *view.header;
  for (uint32_t i = 0; i < header.inputs.count; ++i) total += strlen(view.inputs[i].semantic);
  for (uint32_t i = 0; i < header.outputs.count; ++i) total += strlen(view.outputs[i].semantic);
  for (uint32_t i = 0; i < header.resources.count; ++i) total += strlen(view.resources[i].name);
  for (uint32_t i = 0; i < header.constantBuffers.count; ++i) {
    const platform::d3d::ShaderConstantBufferLayout& buffer = view.constantBuffers[i];
    for (uint32_t v = 0; v < buffer.variableCount; ++v) total += strlen(view.variables[buffer.firstVariable + v].name);
  }
  for (uint32_t i = 0; i < header.code.count; ++i) total += view.code[i];
  return total;
}

platform::d3d::Device* FuzzDevice() {
  static platform::d3d::Device* device = [] {
    platform::d3d::Device* made = nullptr;
    const uint32_t level = platform::d3d::kFeatureLevel11_0;
    platform::d3d::CreateDevice(nullptr, &level, 1, &made, nullptr, nullptr);
    return made;
  }();
  return device;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const size_t words = (size + 3) / 4;
  std::unique_ptr<uint32_t[]> block(new uint32_t[words == 0 ? 1 : words]);
  if (size != 0) memcpy(block.get(), data, size);
  const auto* bytes = reinterpret_cast<const uint8_t*>(block.get());
  platform::d3d::ShaderContainerView view;
  if (platform::d3d::ReadShaderContainer(bytes, size, &view)) {
    volatile size_t sink = WalkNames(view);
    (void)sink;
  }
  if (platform::d3d::Device* device = FuzzDevice()) {
    platform::d3d::Shader* shader = nullptr;
    const auto stage = static_cast<platform::d3d::ShaderStage>(size % platform::d3d::kShaderStageCount);
    if (platform::d3d::Succeeded(device->CreateShader(stage, data, size, &shader))) shader->Release();
    const platform::d3d::InputElement elements[] = {{"POSITION", 0, 6, 0, 0}, {"TEXCOORD", 0, 16, 0, 12}};
    platform::d3d::InputLayout* layout = nullptr;
    if (platform::d3d::Succeeded(device->CreateInputLayout(elements, 2, data, size, &layout))) layout->Release();
  }
  return 0;
}
