// Arbitrary vertex formats with arbitrary shader input descriptions through the Direct3D 9
// declaration cache: plain and shader-fitted declarations are made, looked up again and
// applied on the recording device. No crash, no hang (alternative chains that loop or leave
// the description end), no access outside the bytes received.
//
// Input: one byte of element count, that many 8-byte format elements, then the description
// (key, count, 28-byte inputs) cut to the inputs that were received.

#include <cstdint>
#include <cstring>
#include <vector>

#include "engine/render/dx9/PCDeviceManager.h"
#include "engine/render/dx9/PCShaderInputs.h"
#include "engine/render/dx9/PCStreamDecl.h"
#include "engine/render/params/VertexDecl.h"
#include "fuzz/render/D3D9FuzzManager.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  zyn::PCDeviceManager* manager = D3D9FuzzManager();
  if (manager == nullptr || size < 1) return 0;
  // A device error in an earlier input is recovered here, as the shell's service step would.
  if (manager->GetStatus() != zyn::kD3D9StatusCreated) manager->RecoverDevice();
  const uint16_t count = data[0];
  size_t offset = 1;
  if (size - offset < count * sizeof(zyn::VertexDeclElement)) return 0;
  zyn::VertexDecl* format = zyn::VertexDecl::Alloc(count, zyn::VertexDecl::kStrideFromElements);
  std::memcpy(format->Elements(), data + offset, count * sizeof(zyn::VertexDeclElement));
  offset += count * sizeof(zyn::VertexDeclElement);
  format->Finalize();

  std::vector<uint8_t> description(sizeof(zyn::PCShaderInputs), 0);
  zyn::PCShaderInputs head{};
  const size_t headBytes = size - offset < sizeof(head) ? size - offset : sizeof(head);
  std::memcpy(&head, data + offset, headBytes);
  offset += headBytes;
  const size_t received = (size - offset) / sizeof(zyn::PCShaderInput);
  if (head.count > received) head.count = static_cast<uint32_t>(received);
  description.resize(sizeof(head) + head.count * sizeof(zyn::PCShaderInput));
  std::memcpy(description.data(), &head, sizeof(head));
  std::memcpy(description.data() + sizeof(head), data + offset, head.count * sizeof(zyn::PCShaderInput));

  {
    zyn::PCStreamDeclCache cache(manager);
    const auto& inputs = *reinterpret_cast<const zyn::PCShaderInputs*>(description.data());
    zyn::PCStreamDecl* fitted = cache.GetForShader(*format, inputs);
    zyn::PCStreamDecl* plain = cache.Get(*format);
    if (cache.GetForShader(*format, inputs) != fitted || cache.Get(*format) != plain) __builtin_trap();
    fitted->Apply();
    plain->Apply();
  }
  zyn::VertexDecl::Free(format);
  return 0;
}
