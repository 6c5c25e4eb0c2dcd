/*
 * Keeps the last values given to a drawn rope and forwards them to its scene entity through the
 * scene slot. Each setter stores first and forwards only when there is an entity, so a renderable
 * without one still works as a record.
 */
#include "game/physics/components/RopeRenderable.h"

#include "game/physics/components/RopeObject.h"
#include "game/physics/components/RopeScene.h"

namespace zyn {
namespace {
RopeRenderableFactory g_factory = nullptr;  // main thread only
}  // namespace

void RopeRenderable::SetEndPoints(const Vector3& first, const Vector3& second) {
  ends[0] = first;
  ends[1] = second;
  if (entity != nullptr) RopeSceneSlot().Get().SetSegment(entity, first, second, ropeData);
}

void RopeRenderable::SetPolyline(uint32_t count, const Vector3* points) {
  polyline.assign(points, points + count);
  if (entity != nullptr) RopeSceneSlot().Get().SetPolyline(entity, count, points, ropeData);
}

// The scene takes points and data together, so the stored ends are sent again with the new data.
// Only the pointer is kept, so the data must outlive its use here.
void RopeRenderable::SetRopeData(const RopeData* data) {
  ropeData = data;
  if (entity != nullptr) RopeSceneSlot().Get().SetSegment(entity, ends[0], ends[1], data);
}

void RopeRenderable::SetVisible(int shown) {
  visible = shown;
  if (entity != nullptr) RopeSceneSlot().Get().SetVisible(entity, shown != 0);
}

void RopeRenderable::Commit() {
  ++commits;
  if (entity != nullptr) RopeSceneSlot().Get().Refresh(entity);
}

void RopeRenderable::Destroy() {
  RopeSceneSlot().Get().ReleaseEntity(entity);
  // The object must come from new, and no pointer to it may be used after this call.
  delete this;
}

RopeRenderable* CreateRopeRenderable(Instance* owner) {
  // An installed factory replaces the adapter entirely, and no scene entity is made here.
  if (g_factory != nullptr) return g_factory(owner);
  RopeRenderable* rope = new RopeRenderable;
  rope->entity = RopeObject::CreateRopeRenderable(owner);
  return rope;
}

void SetRopeRenderableFactory(RopeRenderableFactory factory) { g_factory = factory; }

}  // namespace zyn
