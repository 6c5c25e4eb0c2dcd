/*
 * Stores what a rope is given and counts its commits without drawing; an installed factory can
 * supply another renderable instead.
 */
#include "game/physics/RopeRenderable.h"

namespace zyn {
namespace {
RopeRenderableFactory g_factory = nullptr;  // main thread only
}  // namespace

void RopeRenderable::SetEndPoints(const Vector3& first, const Vector3& second) {
  ends[0] = first;
  ends[1] = second;
}

void RopeRenderable::SetRopeData(const RopeData* data) { ropeData = data; }

void RopeRenderable::SetVisible(int shown) { visible = shown; }

void RopeRenderable::Commit() { ++commits; }

// Frees the object itself, so it must have come from new and the caller's pointer is dead
// afterwards.
void RopeRenderable::Destroy() { delete this; }

RopeRenderable* CreateRopeRenderable(Instance* owner) {
  return g_factory != nullptr ? g_factory(owner) : new RopeRenderable;
}

void SetRopeRenderableFactory(RopeRenderableFactory factory) { g_factory = factory; }

}  // namespace zyn
