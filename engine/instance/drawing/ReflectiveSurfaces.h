#pragma once
// Where an instance marked reflective (its object data's reflective-surface byte) registers
// its surface each time it draws: the game's reflection pass, above this layer, mirrors the
// view in the surface's plane and gives the surface the reflection's texture matrix as its
// first three parameter vectors. Until the game installs its pass the least one registers
// nothing, and a reflective instance draws as any other.
//
//   zyn::ReflectiveSurfacesSlot().Get().Register(surface, drawParams, model, modelId);

#include <cstdint>

#include "engine/core/events/EventManager.h"
#include "engine/core/statics/Service.h"

namespace zyn {

class IMatrixState;
class RenderModelInstance;
struct IntroRecord;

/// Values of the object data's reflective-surface byte.
inline constexpr uint8_t kNotReflective = 0;
inline constexpr uint8_t kReflectiveSurface = 1;
inline constexpr uint8_t kReflectiveSurfaceFullResolution = 2;

/// What a reflective instance names of its surface: the instance whose world matrix places
/// the plane (when it names one), else the intro, and whether the reflection is drawn at full
/// resolution.
struct ReflectiveSurfaceData {
  /// {0, 0}: none.
  InstanceHandle linkedInstance = {0, 0};
  const IntroRecord* intro = nullptr;
  uint8_t fullResolution = 0;
};

class ReflectiveSurfaces {
 public:
  virtual ~ReflectiveSurfaces() = default;
  /// Registers the surface of a drawn model for this frame's view; `parameters` are the
  /// model's draw parameters, open for its parameter vectors.
  virtual void Register(const ReflectiveSurfaceData& surface, IMatrixState* parameters,
                        const RenderModelInstance* model, int32_t modelId) = 0;
};

ServiceSlot<ReflectiveSurfaces>& ReflectiveSurfacesSlot();

/// The surface an instance's reflective-surface byte describes: the instance's own world
/// matrix places the plane, its intro stands in while the instance cannot be found.
ReflectiveSurfaceData ReflectiveSurfaceOf(const InstanceHandle& instance, const IntroRecord* intro, uint8_t byte);

}  // namespace zyn
