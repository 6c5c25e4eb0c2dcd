#pragma once
// The visible rope of a rope markup. Physics-driven components are not built yet: the
// least renderable keeps what it is given; tests install a factory of their own.
//
//   zyn::RopeRenderable* rope = zyn::CreateRopeRenderable(owner);
//   rope->SetEndPoints(a, b);  rope->SetRopeData(data);  rope->SetVisible(1);  rope->Commit();
//   ...
//   rope->Destroy();           // frees it

#include "engine/core/math/Vector.h"

namespace zyn {

class Instance;
struct RopeData;

class RopeRenderable {
 public:
  virtual ~RopeRenderable() = default;
  /// Sets the two end points.
  virtual void SetEndPoints(const Vector3& first, const Vector3& second);
  /// Sets the rope data.
  virtual void SetRopeData(const RopeData* data);
  /// Shows (1) or hides (0) the rope.
  virtual void SetVisible(int visible);
  /// Commits the changes to the renderer.
  virtual void Commit();
  /// Destroys the renderable.
  virtual void Destroy();

  Vector3 ends[2] = {};
  const RopeData* ropeData = nullptr;
  int visible = 0;
  int commits = 0;
};

using RopeRenderableFactory = RopeRenderable* (*)(Instance* owner);

/// A rope renderable for the owner's rope markup.
RopeRenderable* CreateRopeRenderable(Instance* owner);
/// Installs the factory (null: the least renderable).
void SetRopeRenderableFactory(RopeRenderableFactory factory);

}  // namespace zyn
