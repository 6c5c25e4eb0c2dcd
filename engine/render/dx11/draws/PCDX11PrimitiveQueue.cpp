/*
 * Holds the process-wide primitive queue pointer and the default queue behind it. The default
 * makes primitives through MakeNGAPrimitive and passes shadow casters to the device's light
 * manager. The scoped installer borrows its queue, which must outlive the scope, and nested scopes
 * must end in reverse order to restore the right one.
 */
#include "engine/render/dx11/draws/PCDX11PrimitiveQueue.h"

#include "engine/render/dx11/PCDX11RenderDevice.h"
#include "engine/render/dx11/draws/PCDX11NGAPrimitive.h"
#include "engine/render/dx11/lights/PCDX11LightManager.h"

namespace zyn {
namespace {

class LeastPrimitiveQueue final : public IPCDX11PrimitiveQueue {
 public:
  IRenderDrawable* MakePrimitive(PCDX11RenderDevice* device, const PCDX11QueuedDraw& draw) override {
    return MakeNGAPrimitive(device, draw);
  }
  void AddToLightScenes(IRenderDrawable*, uint32_t) override {}
  // The caster lists keep no opaque mark: the shadow-caster setup reads the material's blend
  // word when the caster draws.
  void AddShadowCaster(PCDX11RenderDevice* device, IRenderDrawable* primitive, bool) override {
    device->GetLightManager().AddShadowCaster(primitive, kAllCasterBits);
  }
};

LeastPrimitiveQueue g_leastPrimitiveQueue;
IPCDX11PrimitiveQueue* g_primitiveQueue = &g_leastPrimitiveQueue;

}  // namespace

IPCDX11PrimitiveQueue& GetPCDX11PrimitiveQueue() { return *g_primitiveQueue; }

ScopedPCDX11PrimitiveQueue::ScopedPCDX11PrimitiveQueue(IPCDX11PrimitiveQueue* queue) : previous_(g_primitiveQueue) {
  // Null puts the default queue in place for the scope, even inside a scope that installed
  // another.
  g_primitiveQueue = queue != nullptr ? queue : &g_leastPrimitiveQueue;
}

ScopedPCDX11PrimitiveQueue::~ScopedPCDX11PrimitiveQueue() { g_primitiveQueue = previous_; }

}  // namespace zyn
