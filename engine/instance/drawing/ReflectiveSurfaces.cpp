/*
 * Supplies the reflection service with a default that ignores registrations, and builds the
 * surface description that a drawn instance registers.
 */
#include "engine/instance/drawing/ReflectiveSurfaces.h"

namespace zyn {
namespace {

class LeastReflectiveSurfaces final : public ReflectiveSurfaces {
 public:
  void Register(const ReflectiveSurfaceData&, IMatrixState*, const RenderModelInstance*, int32_t) override {}
};

}  // namespace

ServiceSlot<ReflectiveSurfaces>& ReflectiveSurfacesSlot() {
  static LeastReflectiveSurfaces least;
  static ServiceSlot<ReflectiveSurfaces> slot(least);
  return slot;
}

ReflectiveSurfaceData ReflectiveSurfaceOf(const InstanceHandle& instance, const IntroRecord* intro, uint8_t byte) {
  ReflectiveSurfaceData surface;
  surface.linkedInstance = instance;
  surface.intro = intro;
  // Any other byte, even kNotReflective, gives 0, so callers must filter out non-reflective
  // objects first.
  surface.fullResolution = byte == kReflectiveSurfaceFullResolution ? 1 : 0;
  return surface;
}

}  // namespace zyn
