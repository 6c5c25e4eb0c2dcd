#pragma once
// What the device's queued vertex and indexed draws hand on to the scene's passes and the
// light manager, which are built apart from the device: the primitive drawable that draws a
// draw's parameters with its primitive setup, the light scenes a shadow-pass draw also goes
// to, and the light manager's list of shadow casters. The default queue makes the primitive
// (PCDX11NGAPrimitive) and hands shadow casters to the device's light manager, whose current
// lights draw them into their shadow maps. A light's shadow view draws nothing but its
// caster lists (pass 7 is the only shadow pass), so the default queue adds a draw to no
// other light scene: that would draw a caster twice.
//
//   IRenderDrawable* primitive = zyn::GetPCDX11PrimitiveQueue().MakePrimitive(device, draw);
//   zyn::ScopedPCDX11PrimitiveQueue scoped(&fake);   // tests

#include <cstdint>

#include "engine/render/dx11/draws/PCDX11PrimitiveSetup.h"

namespace platform::d3d {
class Resource;
}

namespace zyn {

class IRenderDrawable;
class Material;
class PCDX11RenderDevice;
struct DrawParamBlock;

/// Where a queued draw's vertices and indices lie: the buffers' device objects (null: none)
/// and their places inside them.
struct PCDX11DrawBuffers {
  platform::d3d::Resource* vertices = nullptr;
  uint32_t stride = 0;
  uint32_t baseVertex = 0;
  platform::d3d::Resource* indices = nullptr;
  uint32_t startIndex = 0;
};

/// One queued draw as the primitive drawable takes it.
struct PCDX11QueuedDraw {
  DrawParamBlock* params;
  PCDX11PrimitiveSetup setup;
  float sortValue;
  Material* material;
  PCDX11DrawBuffers buffers = {};
  /// The first index (or vertex) of the primitive within its buffers.
  uint32_t firstIndex = 0;
};

class IPCDX11PrimitiveQueue {
 public:
  virtual ~IPCDX11PrimitiveQueue() = default;
  /// The drawable, in the device's frame memory, that draws `draw`; null: nothing is queued.
  virtual IRenderDrawable* MakePrimitive(PCDX11RenderDevice* device, const PCDX11QueuedDraw& draw) = 0;
  /// Adds the drawable to the scene of every light in the light manager's current list when
  /// the mask meets the current scene's shadow passes.
  virtual void AddToLightScenes(IRenderDrawable* drawable, uint32_t passMask) = 0;
  /// Hands a shadow-casting primitive to the device's light manager's caster lists.
  virtual void AddShadowCaster(PCDX11RenderDevice* device, IRenderDrawable* primitive, bool opaque) = 0;
};

/// The installed queue (never null: the least one when none is installed).
IPCDX11PrimitiveQueue& GetPCDX11PrimitiveQueue();
/// Installs a queue for the scope and restores the previous one after.
class ScopedPCDX11PrimitiveQueue {
 public:
  explicit ScopedPCDX11PrimitiveQueue(IPCDX11PrimitiveQueue* queue);
  ~ScopedPCDX11PrimitiveQueue();
  ScopedPCDX11PrimitiveQueue(const ScopedPCDX11PrimitiveQueue&) = delete;
  ScopedPCDX11PrimitiveQueue& operator=(const ScopedPCDX11PrimitiveQueue&) = delete;

 private:
  IPCDX11PrimitiveQueue* previous_;
};

}  // namespace zyn
