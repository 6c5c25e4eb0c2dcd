#pragma once
// The visible rope of a rope markup: an adapter over the rope's scene entity
// (RopeObject::CreateRopeRenderable) that also keeps what it was last given. Tests install a
// factory of their own.
//
//   zyn::RopeRenderable* rope = zyn::CreateRopeRenderable(owner);
//   rope->SetEndPoints(a, b);  rope->SetRopeData(data);  rope->SetVisible(1);  rope->Commit();
//   ...
//   rope->Destroy();           // frees it and its entity

#include <cstdint>
#include <vector>

#include "engine/core/math/Vector.h"

namespace zyn {

class Instance;
class RopeSceneEntity;
struct RopeData;

class RopeRenderable {
 public:
  virtual ~RopeRenderable() = default;
  /// Sets the two end points (the entity's segment).
  virtual void SetEndPoints(const Vector3& first, const Vector3& second);
  /// Bends the rope through `count` points in order (the first and last are its ends).
  virtual void SetPolyline(uint32_t count, const Vector3* points);
  /// Sets the rope data the segment is drawn with.
  virtual void SetRopeData(const RopeData* data);
  /// Shows (1) or hides (0) the rope.
  virtual void SetVisible(int visible);
  /// Commits the changes to the renderer.
  virtual void Commit();
  /// Releases the entity and destroys the renderable.
  virtual void Destroy();

  Vector3 ends[2] = {};
  std::vector<Vector3> polyline;  ///< empty while drawn as the straight segment
  const RopeData* ropeData = nullptr;
  int visible = 0;
  int commits = 0;
  RopeSceneEntity* entity = nullptr;  ///< null when the scene had none to give
};

using RopeRenderableFactory = RopeRenderable* (*)(Instance* owner);

/// A rope renderable for the owner's rope markup.
RopeRenderable* CreateRopeRenderable(Instance* owner);
/// Installs the factory (null: the adapter over the scene entity).
void SetRopeRenderableFactory(RopeRenderableFactory factory);

}  // namespace zyn
