/*
 * Implements the least scene, which writes what it is given into heap records, and the slot
 * through which callers reach the current scene. An entity owns its drawable from InitEntity until
 * ReleaseEntity deletes both.
 */
#include "game/physics/components/RopeScene.h"

#include <cstdio>

namespace zyn {

RopeSceneEntity* LeastRopeScene::NewEntity() { return new RopeSceneEntity; }

void LeastRopeScene::NameEntity(RopeSceneEntity* entity, const char* name) {
  // Names are cut to 31 characters plus the terminator.
  std::snprintf(entity->name, sizeof(entity->name), "%s", name);
}

RopeDrawableRecord* LeastRopeScene::NewRopeDrawable() { return new RopeDrawableRecord; }

void LeastRopeScene::InitEntity(RopeSceneEntity* entity, uint32_t flags, const Matrix& matrix, RopeDrawableRecord* drawable) {
  entity->flags = flags;
  entity->matrix = matrix;
  entity->drawable = drawable;
  entity->initialised = true;
}

void LeastRopeScene::PlaceInCell(RopeSceneEntity* entity, Instance* instance, int32_t cellKind) {
  entity->cellOwner = instance;
  entity->cellKind = cellKind;
}

void LeastRopeScene::ReleaseEntity(RopeSceneEntity* entity) {
  // Null is accepted, so a renderable that got no entity can still be destroyed.
  if (entity == nullptr) return;
  delete entity->drawable;
  delete entity;
}

void LeastRopeScene::ReleaseDrawable(RopeDrawableRecord* drawable) { delete drawable; }

void LeastRopeScene::SetSegment(RopeSceneEntity* entity, const Vector3& a, const Vector3& b, const void* params) {
  entity->ends[0] = a;
  entity->ends[1] = b;
  entity->segmentParams = params;
}

void LeastRopeScene::SetPolyline(RopeSceneEntity* entity, uint32_t count, const Vector3* points, const void* params) {
  // The points are copied, so the caller's array may go afterwards; params is kept as a pointer
  // only.
  entity->polyline.assign(points, points + count);
  entity->segmentParams = params;
}

ServiceSlot<RopeScene>& RopeSceneSlot() {
  // Built before the slot that refers to it and, as statics are destroyed in reverse order,
  // destroyed after it.
  static LeastRopeScene least;
  static ServiceSlot<RopeScene> slot(least);
  return slot;
}

}  // namespace zyn
