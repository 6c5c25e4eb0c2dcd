#pragma once
// The render device of the chosen back end and the scenes it records. So far what the
// screen projection and the debug text use: the current scene and its projection matrix,
// the scene and device-thread queries, the current view's depth range, texture sizes and
// the immediate-mesh draw.
//
//   if (zyn::IRenderScene* scene = zyn::g_renderDevice ? zyn::g_renderDevice->GetCurrentScene() : nullptr)
//     projection = *scene->GetProjectionMatrix();
//   zyn::g_renderDevice->DrawImmediateMesh(identity, texture, vertices, quads, word, depth);

#include <atomic>
#include <cstdint>

#include "engine/core/math/Matrix.h"
#include "engine/render/RenderResources.h"

namespace zyn {

/// One view rendered into one pair of targets within a frame.
class IRenderScene {
 public:
  virtual ~IRenderScene() = default;
  /// The scene's 4x4 projection matrix.
  virtual const Matrix* GetProjectionMatrix() const = 0;
};

/// The depth range of the view being recorded.
struct RenderView {
  float nearDepth;
  float farDepth;
};

/// A texture of the device; its size in texels.
class RenderTexture {
 public:
  virtual ~RenderTexture() = default;
  virtual int32_t GetWidth() const = 0;
  virtual int32_t GetHeight() const = 0;
};

class CommonRenderDevice {
 public:
  virtual ~CommonRenderDevice() = default;

  /// The scene open for recording, or null.
  IRenderScene* GetCurrentScene() const {
    // Acquire pairs with the release in SetCurrentScene: a reader on another thread sees the
    // scene fully built.
    return currentScene_.load(std::memory_order_acquire);
  }
  /// Makes a scene current (null when none is open); called as scenes open and close.
  void SetCurrentScene(IRenderScene* scene) { currentScene_.store(scene, std::memory_order_release); }

  /// True while the device thread executes a recorded frame.
  virtual bool IsDeviceThreadBusy() const { return false; }
  /// True while a scene is open for recording on the main thread.
  virtual bool IsSceneOpen() const { return GetCurrentScene() != nullptr; }
  /// The flag byte of the open scene (or of the scene being handed over); false without one.
  virtual bool IsSceneFlagged() const { return false; }
  /// The current scene's view, or null.
  virtual const RenderView* GetCurrentView() const { return nullptr; }
  /// True once the device has what a newly loaded level needs (the loading wait's query).
  virtual bool IsReadyAfterLoad() const { return true; }
  /// The device's step after a level has loaded.
  virtual void OnLevelLoaded() {}
  /// Draws vertex data built in memory this frame: `primitiveCount` quads of four 32-byte
  /// vertices {x, y, z, colour, u, v, 8 unused bytes} with one texture and format/state word.
  /// A device without a back end draws nothing.
  virtual void DrawImmediateMesh(const Matrix& /*transform*/, RenderTexture* /*texture*/, const void* /*vertices*/,
                                 uint32_t /*primitiveCount*/, uint32_t /*formatAndState*/, float /*depth*/) {}
  /// A render resource of a sub-type (RenderResources.h) for `size` bytes; null for kinds
  /// without an object. The stand-ins keep their bytes.
  virtual RenderResource* CreateRenderResource(uint32_t subType, uint32_t size);
  /// A shader library for `size` bytes.
  virtual ShaderLibrary* CreateShaderLibrary(uint32_t size);
  /// An empty material and the data block (4-byte aligned, low address) it is built from.
  virtual Material* CreateMaterial();
  virtual void* AllocMaterialData(uint32_t size);
  virtual void FreeMaterialData(void* data);
  /// A light resource made from a light description.
  virtual LightResource* CreateLightResource(const void* description);

 private:
  std::atomic<IRenderScene*> currentScene_{nullptr};
};

/// The one render device; null until the back end has created it, and after a failed creation.
extern CommonRenderDevice* g_renderDevice;

}  // namespace zyn
