// Arbitrary "PCD9" texture data streamed into a Direct3D 9 texture resource in pieces whose
// size the input's first byte picks (its second picks the TextureQuality setting), on the
// recording device: two-dimensional, cube and volume kinds, levels left out, the 256-byte skip.
// Then the device is made again so the kept texels are uploaded once more. No crash, no hang,
// no access outside the bytes received. A header with the wrong magic is fatal by design, so
// the target writes the magic itself.

#include <cstdint>
#include <cstring>
#include <vector>

#include "engine/render/dx9/PCDeviceManager.h"
#include "engine/render/dx9/PCTexture.h"
#include "fuzz/render/D3D9FuzzManager.h"
#include "platform/d3d/D3DSystem.h"

namespace {

constexpr size_t kControlBytes = 2;
constexpr uint32_t kQualities = 4;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  zyn::PCDeviceManager* manager = D3D9FuzzManager();
  if (manager == nullptr || size < kControlBytes) return 0;
  if (manager->GetStatus() != zyn::kD3D9StatusCreated) manager->RecoverDevice();
  const uint32_t piece = data[0] + 1u;
  manager->GetSettings()->textureQuality = static_cast<int32_t>(data[1] % kQualities);
  std::vector<uint8_t> resource(data + kControlBytes, data + size);
  if (resource.size() >= sizeof(uint32_t)) std::memcpy(resource.data(), &zyn::kPCD9Magic, sizeof(uint32_t));
  {
    zyn::PCTexture texture(manager);
    for (size_t offset = 0; offset < resource.size(); offset += piece) {
      const size_t length = resource.size() - offset < piece ? resource.size() - offset : piece;
      texture.Fill(resource.data() + offset, static_cast<uint32_t>(length), static_cast<uint32_t>(offset));
    }
    // A failing reset makes the manager release and make every resource again.
    platform::d3d::GetD3DSystem().deviceLost = true;
    platform::d3d::GetD3DSystem().failedDeviceResets = 1;
    manager->CheckDeviceLost();
  }
  return 0;
}
