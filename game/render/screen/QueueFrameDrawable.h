#pragma once
// Places a drawable of the screen effects in the render device's frame memory and queues it
// into passes of the current scene (never its parent) with a sort key. Nothing is queued,
// and null returned, without a device, outside a scene, or when frame memory is full.
//
//   auto* drawable = zyn::QueueFrameDrawable<MyDrawable>(passMask, key, payload...);

#include <cstdint>
#include <new>
#include <utility>

#include "engine/render/device/CommonRenderDevice.h"
#include "engine/render/scene/IRenderScene.h"

namespace zyn {

template <class Drawable, class... Payload>
Drawable* QueueFrameDrawable(uint32_t passMask, float sortKey, Payload&&... payload) {
  CommonRenderDevice* device = g_renderDevice;
  IRenderScene* scene = device != nullptr ? device->GetCurrentScene() : nullptr;
  if (scene == nullptr) return nullptr;
  void* memory = device->AllocFrame(sizeof(Drawable), 0);
  if (memory == nullptr) return nullptr;
  auto* drawable = new (memory) Drawable{std::forward<Payload>(payload)...};
  drawable->sortValue = sortKey;
  scene->AddDrawable(drawable, passMask, false);
  return drawable;
}

}  // namespace zyn
