#include "engine/render/dx11/draws/PCDX11PrimitiveQueue.h"

#include "engine/render/dx11/draws/PCDX11NGAPrimitive.h"

namespace zyn {
namespace {

class LeastPrimitiveQueue final : public IPCDX11PrimitiveQueue {
 public:
  IRenderDrawable* MakePrimitive(PCDX11RenderDevice* device, const PCDX11QueuedDraw& draw) override {
    return MakeNGAPrimitive(device, draw);
  }
  void AddToLightScenes(IRenderDrawable*, uint32_t) override {}
  void AddShadowCaster(IRenderDrawable*, bool) override {}
};

LeastPrimitiveQueue g_leastPrimitiveQueue;
IPCDX11PrimitiveQueue* g_primitiveQueue = &g_leastPrimitiveQueue;

}  // namespace

IPCDX11PrimitiveQueue& GetPCDX11PrimitiveQueue() { return *g_primitiveQueue; }

ScopedPCDX11PrimitiveQueue::ScopedPCDX11PrimitiveQueue(IPCDX11PrimitiveQueue* queue) : previous_(g_primitiveQueue) {
  g_primitiveQueue = queue != nullptr ? queue : &g_leastPrimitiveQueue;
}

ScopedPCDX11PrimitiveQueue::~ScopedPCDX11PrimitiveQueue() { g_primitiveQueue = previous_; }

}  // namespace zyn
