// The bloom and occlusion settings gathered from arbitrary unit blocks, neighbour weights and
// override layers, then rendered with the fog over the least device in both post-process
// passes with a mutated general-bank render record naming their materials. The input is, in
// order: a control block (kControlBytes: the two units' weights, the neighbour's state and
// flag bits, the "SSAOMode", the back end, the antialiasing and twelve layer weights, all
// past 1 too), the harbour's and the quay's bloom and occlusion blocks as a unit stores them,
// the scatter-bloom, tone-map and occlusion layers' data, then (offset, value) word pairs over
// the render record. Missing bytes are 0. No crash, no hang, no read outside the blocks, and the
// recomputed flags follow the blended values.

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

#include "engine/camera/CameraState.h"
#include "engine/instance/streaming/StreamUnit.h"
#include "engine/instance/units/UnitData.h"
#include "engine/instance/units/UnitEnvironment.h"
#include "engine/render/DeviceManager.h"
#include "engine/render/IPCDeviceManager.h"
#include "engine/render/RenderDeviceSettings.h"
#include "engine/render/device/RenderMode.h"
#include "engine/render/null/NullRenderDevice.h"
#include "engine/render/resources/GeneralBankRenderRecord.h"
#include "engine/render/scene/SceneViewDesc.h"
#include "fuzz/LowBlock.h"
#include "game/render/GraphicsOverride.h"
#include "game/render/GraphicsOverrideBlock.h"
#include "game/render/screen/BloomBlend.h"
#include "game/render/screen/BloomRender.h"
#include "game/render/screen/FogRender.h"
#include "game/render/screen/SSAORender.h"
#include "game/render/screen/SSAOSettings.h"
#include "game/render/screen/ScreenRenderMgr.h"
#include "tools/packer/units/UnitContentsWriter.h"

namespace {

constexpr int16_t kHarbourId = 10, kQuayId = 11;
constexpr float kWeightScale = 1.0f / 100.0f;
constexpr uint32_t kLayerWeights = 3 * zyn::kOverrideLayerCount;
enum ControlByte : uint32_t { kHarbourWeight, kQuayWeight, kQuayBits, kModeBits, kFirstLayerWeight, kControlBytes = kFirstLayerWeight + kLayerWeights };
constexpr uint8_t kQuayLoadedBit = 0x1, kQuayBlendsBit = 0x2, kQuayHasDataBit = 0x4;
constexpr uint8_t kDirect3D9Bit = 0x4;
// Super-sampled antialiasing, which has the fog prepare its own reduced targets.
constexpr uint8_t kSuperSamplingBit = 0x8;
constexpr int32_t kSuperSampledMode = 2;
constexpr uint32_t kSceneSide = 96;

// The input read as consecutive pieces; a piece past its end reads as zeros.
class Pieces {
 public:
  Pieces(const uint8_t* data, size_t size) : data_(data), size_(size) {}
  void Take(void* out, size_t bytes) {
    std::memset(out, 0, bytes);
    const size_t available = at_ < size_ ? size_ - at_ : 0;
    std::memcpy(out, data_ + at_, bytes < available ? bytes : available);
    at_ += bytes;
  }
  const uint8_t* Rest(size_t* bytes) const {
    *bytes = at_ < size_ ? size_ - at_ : 0;
    return data_ + (at_ < size_ ? at_ : size_);
  }

 private:
  const uint8_t* data_;
  size_t size_;
  size_t at_ = 0;
};

class FuzzDeviceManager final : public zyn::IPCDeviceManager {
 public:
  bool Init(uint32_t, const zyn::RenderDeviceSettings&) override { return true; }
  int32_t GetStatus() const override { return 0; }
  zyn::RenderDeviceSettings* GetSettings() override { return &settings; }
  void SetBrightness(float) override {}
  bool ValidateSettings(zyn::RenderDeviceSettings*) override { return true; }
  bool ValidateDisplayMode(const zyn::RenderDeviceSettings&, uint8_t*) override { return true; }
  bool IsDebugRuntime() const override { return false; }
  bool IsDepthBoundsTestSupported() const override { return false; }
  int32_t GetAdapterCount() const override { return 1; }
  bool GetAdapterIds(int32_t, uint32_t*, uint32_t*) const override { return false; }
  int32_t FitDisplayMode(uint16_t*, uint16_t*) const override { return -1; }
  const zyn::SurroundViewport* GetSurroundViewport() const override { return nullptr; }
  bool HasSurroundModes() const override { return false; }
  bool IsNvidiaAdapter() const override { return false; }
  bool RecoverDevice() override { return true; }
  void CheckDeviceLost() override {}
  zyn::RenderDeviceSettings settings;
};

FuzzDeviceManager& Manager() {
  static FuzzDeviceManager manager;
  return manager;
}

struct Units {
  std::unique_ptr<fuzz::LowBlock> blocks[2];
  zyn::StreamUnit* harbour = nullptr;
  zyn::StreamUnit* quay = nullptr;
};

zyn::StreamUnit& Place(Units& units, int slot, int16_t id, int16_t neighbour) {
  packer::UnitSource source;
  source.unitId = id;
  source.links = {packer::UnitLinkSource{"neighbour", neighbour, 1, 1}};
  const packer::ByteLayout layout = packer::LayOutUnitData(source);
  units.blocks[slot] = std::make_unique<fuzz::LowBlock>(layout.bytes.data(), layout.bytes.size());
  layout.FixUpPointers(units.blocks[slot]->get());
  zyn::StreamUnit& unit = zyn::GetStreamUnits()[slot];
  unit.unitId = id;
  unit.unitData = reinterpret_cast<zyn::UnitData*>(units.blocks[slot]->get());
  unit.unitDataSize = static_cast<uint32_t>(layout.bytes.size());
  return unit;
}

// The two linked units, the chosen back end and the least device, made once.
Units& SetUp() {
  static Units* units = [] {
    auto* made = new Units;
    made->harbour = &Place(*made, 0, kHarbourId, kQuayId);
    made->quay = &Place(*made, 1, kQuayId, kHarbourId);
    made->harbour->unitData->header->links.Get()[0].neighbour = made->quay;
    zyn::RenderBackEnds backEnds = {};
    backEnds.d3d11.acquire = [](const zyn::RenderDeviceSettings&) -> zyn::IPCDeviceManager* { return &Manager(); };
    backEnds.d3d11.release = [] {};
    zyn::InstallRenderBackEnds(backEnds);
    zyn::RenderDeviceSettings chosen;
    zyn::ChooseRenderApi(true, &chosen, false);
    zyn::g_renderDevice = new zyn::NullRenderDevice;
    return made;
  }();
  return *units;
}

void Fill(zyn::StreamUnit& unit, Pieces& input) {
  auto* environment = reinterpret_cast<zyn::UnitEnvironment*>(unit.unitData->settings->partBlock);
  input.Take(environment->bloom, sizeof(environment->bloom));
  input.Take(environment->ambientOcclusion, sizeof(environment->ambientOcclusion));
  unit.partSettings = unit.unitData->settings->partBlock;
}

zyn::OverrideLayers Layers(const uint8_t* control, uint32_t first, const uint8_t* data) {
  zyn::OverrideLayers layers;
  for (int32_t i = 0; i < zyn::kOverrideLayerCount; ++i) {
    layers.weights[i] = static_cast<float>(control[first + static_cast<uint32_t>(i)]) * kWeightScale;
    layers.data[i] = data;
  }
  return layers;
}

void CheckFlags(const zyn::BloomSettings& s, const zyn::SSAOSettings& ao) {
  const bool tint = s.bloomTint[0] > 0.0f || s.bloomTint[1] > 0.0f || s.bloomTint[2] > 0.0f;
  if ((s.bloomEnabled != 0) != tint) std::abort();
  if ((s.toneMapEnabled != 0) != (s.toneMapAmount > 0.0f)) std::abort();
  if ((ao.aoEnabled != 0) != (ao.aoStrength > zyn::SSAOSettings::kLeastStrength)) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  Units& units = SetUp();
  Pieces input(data, size);
  uint8_t control[kControlBytes];
  input.Take(control, sizeof(control));
  Fill(*units.harbour, input);
  Fill(*units.quay, input);
  uint8_t scatter[zyn::kScatterBloomOverrideBytes], tone[zyn::kTonemapOverrideBytes], ao[zyn::SSAOSettings::kStoredBytes];
  input.Take(scatter, sizeof(scatter));
  input.Take(tone, sizeof(tone));
  input.Take(ao, sizeof(ao));

  units.harbour->state = zyn::StreamUnit::kLoaded;
  units.harbour->blendWeight = static_cast<float>(control[kHarbourWeight]) * kWeightScale;
  const uint8_t bits = control[kQuayBits];
  units.quay->state = (bits & kQuayLoadedBit) != 0 ? zyn::StreamUnit::kLoaded : zyn::StreamUnit::kLoading;
  units.quay->flags = (bits & kQuayBlendsBit) != 0 ? zyn::StreamUnit::kFlagRegistered : 0;
  units.quay->blendWeight = static_cast<float>(control[kQuayWeight]) * kWeightScale;
  zyn::UnitData* quayData = units.quay->unitData;
  if ((bits & kQuayHasDataBit) == 0) units.quay->unitData = nullptr;

  const zyn::OverrideLayers scatterLayers = Layers(control, kFirstLayerWeight, scatter);
  const zyn::OverrideLayers toneLayers = Layers(control, kFirstLayerWeight + zyn::kOverrideLayerCount, tone);
  const zyn::OverrideLayers aoLayers = Layers(control, kFirstLayerWeight + 2 * zyn::kOverrideLayerCount, ao);
  zyn::Matrix basis;
  basis.SetIdentity();
  const zyn::BlendedBloomSettings bloom = zyn::GatherBloomSettings(kHarbourId, basis, scatterLayers, toneLayers);
  const zyn::SSAOSettings occlusion = zyn::GatherSSAOSettings(kHarbourId, aoLayers);
  CheckFlags(bloom.settings, occlusion);
  zyn::ComputeToneMapConstants(bloom.settings);

  // The effects themselves over the stored blocks, in both passes, with the mutated record.
  std::vector<uint8_t> record(zyn::kGeneralBankRenderRecordSize, 0);
  size_t pairBytes = 0;
  const uint8_t* pairs = input.Rest(&pairBytes);
  for (size_t i = 0; i + 8 <= pairBytes; i += 8) {
    uint32_t offset = 0;
    std::memcpy(&offset, pairs + i, sizeof(offset));
    offset = (offset % (zyn::kGeneralBankRenderRecordSize / 4)) * 4;
    std::memcpy(record.data() + offset, pairs + i + 4, 4);
  }
  zyn::SetGeneralBankRenderRecord(record.data());
  Manager().settings.ssaoMode = control[kModeBits] & 3;
  Manager().settings.antiAliasingMode = (control[kModeBits] & kSuperSamplingBit) != 0 ? kSuperSampledMode : 0;
  zyn::RenderMode = (control[kModeBits] & kDirect3D9Bit) != 0 ? zyn::kRenderModeD3D9 : zyn::kRenderModeD3D11;
  zyn::CommonRenderDevice* device = zyn::g_renderDevice;
  device->BeginFrame(1.0f / 30.0f);
  // Made once: their kept targets live as long as the device.
  static zyn::ScreenRenderMgr manager;
  static zyn::BloomRender bloomEffect;
  static zyn::SSAORender aoEffect;
  static zyn::FogRender fogEffect;
  zyn::CameraState camera;
  manager.Update(0.0f, nullptr, camera);
  zyn::SceneViewDesc view = {};
  view.nearDistance = 1.0f;
  view.farDistance = 1000.0f;
  view.fieldOfView = 1.5707964f;
  view.aspect = 1.0f;
  view.passMask = 0xFFFFFFFFu;
  device->BeginScene(&view, device->CreateRenderTarget(kSceneSide, kSceneSide, 0x11, 0), nullptr, 0, 0, 0);
  // The reduced targets of this frame before the effects read them, as the manager's Render
  // makes them: last frame's died with it.
  manager.PrepareTargets(1, zyn::ScreenRenderMgr::kDepthPassMask, 0.0f, 0.0f);
  for (const uint32_t mask : {zyn::ScreenRenderMgr::GetDepthPassMask(), zyn::ScreenRenderMgr::GetColourPassMask()}) {
    aoEffect.Render(0.0f, camera, kHarbourId, manager, mask);
    bloomEffect.Render(0.0f, camera, kHarbourId, manager, mask);
    fogEffect.Render(0.0f, camera, kHarbourId, manager, mask);
  }
  aoEffect.ReleaseAOTarget(zyn::ScreenRenderMgr::GetDepthPassMask());
  device->EndScene();
  device->EndFrame();
  zyn::SetGeneralBankRenderRecord(nullptr);
  zyn::BloomRender::SetAutoExposureDisabled(false);
  units.quay->unitData = quayData;
  return 0;
}
