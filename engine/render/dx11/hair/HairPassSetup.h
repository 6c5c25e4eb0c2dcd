#pragma once
// What the hair drawables share while they set a pass up: the eye and field of view of the
// scene being drawn, the slot clearing before a pass, the strand inputs at the vertex stage,
// the per-object block upload, and putting the state cache back after binding on the context.

#include <cstdint>

#include "engine/core/math/Vector.h"

namespace platform::d3d {
class Shader;
}

namespace zyn {

class PCDX11RenderDevice;
struct HairSceneBlock;
struct PCDX11HairObject;

/// The camera position of the scene being drawn (the origin between scenes).
Vector3 HairEyeOf(const PCDX11RenderDevice* device);
/// The camera's view direction (its third axis), +Y between scenes.
Vector3 HairViewDirectionOf(const PCDX11RenderDevice* device);
/// The field of view the scene being drawn reports (0 between scenes).
float HairFieldOfViewOf(const PCDX11RenderDevice* device);
/// Unbinds the first `pixelSlots` pixel and `vertexSlots` vertex resources on the context and
/// has the state cache bind its own again.
void ClearHairResourceSlots(PCDX11RenderDevice* device, uint32_t pixelSlots, uint32_t vertexSlots);
/// The strands' thickness, tangents and positions at vertex t1-t3.
void BindHairStrands(PCDX11RenderDevice* device, const PCDX11HairObject& object);
/// Uploads the block and binds the buffer at the vertex (and, when asked, pixel) stage's slot 8.
void UploadHairScene(PCDX11RenderDevice* device, const HairSceneBlock& block, bool pixelToo);

/// The state a hair pass changes behind the state cache, and its restoration.
class HairPassState {
 public:
  explicit HairPassState(PCDX11RenderDevice* device);
  /// Puts the cache's shaders back and has it bind its fixed-function state afresh.
  ~HairPassState();
  HairPassState(const HairPassState&) = delete;
  HairPassState& operator=(const HairPassState&) = delete;

 private:
  PCDX11RenderDevice* device_;
  platform::d3d::Shader* vertex_;
  platform::d3d::Shader* pixel_;
};

}  // namespace zyn
