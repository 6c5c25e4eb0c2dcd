// The lens effect's settings gathering and passes, and the light rig, over arbitrary data:
// the input fills the camera unit's lens blocks (depth blur, blur vignette, colour vignette,
// colour correction with its stops and curves, motion blur and the cut test), one override
// layer of each lens kind, the double-vision values, the frame time and the rig's part of the
// general bank's render record (its light descriptors and view settings); the frame is
// gathered twice and rendered into a recording scene. No crash, no hang, no read outside the
// blocks.

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

#include "engine/camera/CameraState.h"
#include "engine/instance/streaming/StreamUnit.h"
#include "engine/instance/units/UnitEnvironment.h"
#include "engine/render/null/NullRenderDevice.h"
#include "engine/render/resources/GeneralBankRenderRecord.h"
#include "engine/render/scene/SceneViewDesc.h"
#include "game/render/GraphicsOverrideBlock.h"
#include "game/render/screen/DynamicLightRig.h"
#include "game/render/screen/LensEffectRender.h"
#include "game/render/screen/ScreenRenderMgr.h"

namespace {

// The unit blocks the lens reads: from the depth-blur range to the end of the cut test.
constexpr size_t kLensBlocksStart = offsetof(zyn::UnitEnvironment, depthBlurRange);
constexpr size_t kLensBlocksEnd = offsetof(zyn::UnitEnvironment, bloom);
constexpr size_t kLensBlockBytes = kLensBlocksEnd - kLensBlocksStart;
constexpr int32_t kUnitId = 7;
constexpr int32_t kLensKinds = zyn::kOverrideMotionBlur + 1;

// Takes bytes from the input in turn; zeros once it runs out.
struct Input {
  const uint8_t* data;
  size_t size;
  size_t at = 0;
  void Fill(void* out, size_t count) {
    const size_t take = at < size ? (size - at < count ? size - at : count) : 0;
    memset(out, 0, count);
    if (take != 0) memcpy(out, data + at, take);
    at += take;
  }
  float Float() {
    float value;
    Fill(&value, sizeof(value));
    return value;
  }
};

struct World {
  zyn::NullRenderDevice device;
  std::unique_ptr<zyn::UnitEnvironment> camera = std::make_unique<zyn::UnitEnvironment>();
  std::vector<uint8_t> record = std::vector<uint8_t>(zyn::kGeneralBankRenderRecordSize, 0);
};

World& TheWorld() {
  static World* world = [] {
    auto* made = new World();
    zyn::g_renderDevice = &made->device;
    return made;
  }();
  return *world;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  World& world = TheWorld();
  Input input{data, size};
  memset(world.camera.get(), 0, sizeof(zyn::UnitEnvironment));
  input.Fill(reinterpret_cast<uint8_t*>(world.camera.get()) + kLensBlocksStart, kLensBlockBytes);
  zyn::StreamUnit& unit = zyn::GetStreamUnits()[0];
  unit.unitId = kUnitId;
  unit.state = zyn::StreamUnit::kLoaded;
  unit.partSettings = reinterpret_cast<uint8_t*>(world.camera.get());

  zyn::GraphicsOverrideBlock overrides;
  for (int32_t kind = 0; kind < kLensKinds; ++kind) {
    zyn::GraphicsOverride* layer = overrides.Find(kind, kind & 3);
    input.Fill(layer->GetData(), layer->DataSize());
    layer->active = true;
    layer->weight = zyn::BlendedFloat::At(input.Float());
  }
  overrides.lensValueA = zyn::BlendedFloat::At(input.Float());
  overrides.lensValueB = zyn::BlendedFloat::At(input.Float());
  const float dt = input.Float();
  input.Fill(world.record.data() + zyn::kRigLightDescriptors,
             zyn::kRigViewSettings + sizeof(zyn::RigViewSettings) - zyn::kRigLightDescriptors);
  zyn::SetGeneralBankRenderRecord(world.record.data());

  zyn::CommonRenderDevice& device = world.device;
  zyn::ScreenRenderMgr manager;
  device.BeginFrame(1.0f / 30.0f);
  zyn::SceneViewDesc view;
  memset(&view, 0, sizeof(view));
  view.nearDistance = 1.0f;
  view.farDistance = 1000.0f;
  view.fieldOfView = 1.0f;
  view.aspect = 1.0f;
  view.camera.SetIdentity();
  view.passMask = 0xFFFFFFFFu;
  device.BeginScene(&view, device.CreateRenderTarget(64, 32, 0x11, 0), nullptr, 0, 0, 0);
  zyn::CameraState camera;
  zyn::LensEffectRender lens;
  for (int frame = 0; frame < 2; ++frame) {
    lens.UpdateSettings(dt, camera, kUnitId, &overrides);
    lens.Render(dt, camera, kUnitId, manager, zyn::ScreenRenderMgr::GetColourPassMask());
  }
  zyn::DynamicLightRig rig;
  rig.SetEnabled(true);
  rig.Render();
  device.EndScene();
  device.EndFrame();
  zyn::SetGeneralBankRenderRecord(nullptr);
  zyn::ResetStreamUnits();
  return 0;
}
