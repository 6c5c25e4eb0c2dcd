/*
 * Hooks deferred tree walks and instanced drawing into one device's frame events through a single
 * static listener. A frame's start drops what is left over; a scene's end splits the deferred
 * walks by scene, runs the matching ones and flushes that scene's instanced draws. The listener
 * remembers its device and registration index, so it serves one device at a time.
 */
#include "engine/render/world/ImfFrameSteps.h"

#include "engine/render/device/CommonRenderDevice.h"
#include "engine/render/device/RenderEventCallback.h"
#include "engine/render/world/ImfTreeInstance.h"
#include "engine/render/world/InstancedDrawList.h"

namespace zyn {
namespace {

class ImfFrameListener final : public IRenderEventCallback {
 public:
  void OnFrameBegin(float) override {
    GetInstancedDrawList().Reset();
    // Walks of scenes that never ended hold frame memory that is gone now.
    TakeDeferredImfWalks();
  }
  void OnFrameEnd() override {}
  void OnRenderEvent(IRenderScene*) override {}
  void OnSceneEnd(IRenderScene* scene) override {
    // The scene's walks run now; those of other scenes wait for theirs.
    IMFWalkNode* mine = nullptr;
    // Pointing at the last link lets walks be appended without a special first case and keeps them
    // in the order they were taken.
    IMFWalkNode** tail = &mine;
    for (IMFWalkNode* walk = TakeDeferredImfWalks(); walk != nullptr;) {
      // Read before the link is cleared and the node is handed to another list.
      IMFWalkNode* next = walk->next;
      walk->next = nullptr;
      if (walk->context->scene == scene) {
        *tail = walk;
        tail = &walk->next;
      } else {
        RequeueDeferredImfWalk(walk);
      }
      walk = next;
    }
    IMFTreeInstance::WalkDeferred(mine);
    GetInstancedDrawList().FlushScene(scene);
  }

  CommonRenderDevice* device = nullptr;
  int32_t index = -1;
};

ImfFrameListener& Listener() {
  static ImfFrameListener listener;
  return listener;
}

}  // namespace

bool InstallImfFrameSteps(CommonRenderDevice& device) {
  ImfFrameListener& listener = Listener();
  if (listener.device == &device) return true;
  // Installing on a second device moves the steps there. The old device must still be alive, as it
  // is called to unregister.
  if (listener.device != nullptr) RemoveImfFrameSteps(*listener.device);
  listener.index = device.RegisterRenderEventCallback(&listener);
  // The device stays null on failure, so a later install can try again.
  if (listener.index < 0) return false;
  listener.device = &device;
  return true;
}

void RemoveImfFrameSteps(CommonRenderDevice& device) {
  ImfFrameListener& listener = Listener();
  if (listener.device != &device) return;
  device.UnregisterRenderEventCallback(listener.index);
  listener.device = nullptr;
  listener.index = -1;
}

CommonRenderDevice* ImfFrameStepsDevice() { return Listener().device; }

}  // namespace zyn
