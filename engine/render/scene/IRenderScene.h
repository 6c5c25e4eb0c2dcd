#pragma once
// One view rendered into one pair of targets within a frame (the main view, a shadow map, a
// reflection), as the device and game code see it. Scenes live in frame memory: the device
// opens them (BeginScene, BeginChildScene) and closes them (EndScene); nobody deletes one.
//
//   if (zyn::IRenderScene* scene = zyn::g_renderDevice->GetCurrentScene())
//     projection = *scene->GetProjectionMatrix();

#include <cstdint>

#include "engine/core/math/Matrix.h"
#include "engine/core/math/Vector.h"

namespace zyn {

class IRenderDrawable;
class IRenderPassCallback;
class IRenderSurface;
struct FogVolume;
struct RenderStateBlock;
struct SceneViewDesc;

class IRenderScene {
 public:
  virtual const Matrix* GetViewMatrix() const = 0;
  virtual const Matrix* GetCameraMatrix() const = 0;
  virtual const Matrix* GetProjectionMatrix() const = 0;
  /// View then projection.
  virtual const Matrix* GetViewProjectionMatrix() const = 0;
  /// The camera matrix's fourth row.
  virtual void GetCameraPosition(Vector4* out) const = 0;
  /// The camera matrix's third row.
  virtual void GetCameraZAxis(Vector4* out) const = 0;
  virtual const SceneViewDesc* GetViewDesc() const = 0;
  virtual IRenderSurface* GetColorTarget() const = 0;
  virtual IRenderSurface* GetDepthTarget() const = 0;
  /// True unless the pass is in the scene's lists and its bucket holds drawables.
  virtual bool IsPassEmpty(uint32_t passId) const = 0;
  virtual void SetUserWord(uintptr_t word) = 0;
  virtual uintptr_t GetUserWord() const = 0;
  virtual void AddFogVolume(const FogVolume* volume, float weight) = 0;
  /// The callbacks object of a pass of the scene's lists.
  virtual void SetPassCallbacks(uint32_t passId, IRenderPassCallback* callbacks) = 0;

  // What the device reaches of the scene hierarchy and its lists.

  /// The scene's copy of the render state, which the device's state setters write while it
  /// is current.
  virtual RenderStateBlock* GetStateBlock() = 0;
  /// The scene that was current when this one began; null for a top-level scene.
  virtual IRenderScene* GetParentScene() const = 0;
  /// Links a child scene at the head of this scene's child list.
  virtual void LinkChildScene(IRenderScene* child) = 0;
  /// Unlinks and returns the first child scene; null when none is left.
  virtual IRenderScene* TakeFirstChildScene() = 0;
  /// Adds a drawable to the passes of the mask: this scene's lists, or its first child's
  /// when `toFirstChild` is set.
  virtual void AddDrawable(IRenderDrawable* drawable, uint32_t passMask, bool toFirstChild) = 0;

 protected:
  ~IRenderScene() = default;
};

}  // namespace zyn
