/*
 * Keeps points in an intrusive singly linked list threaded through their own next fields. Nothing
 * is allocated, so a registered point must stay alive, and must not be registered again, until it
 * is taken out.
 */
#include "engine/world/WorldPoint.h"

namespace zyn {

namespace {
WorldPoint* worldPointsHead = nullptr;  // main thread only
}  // namespace

void RegisterWorldPoint(WorldPoint* point) {
  point->next = worldPointsHead;
  worldPointsHead = point;
}

void UnregisterWorldPoint(WorldPoint* point) {
  // link is the pointer that leads to the current point, so removing the head needs no special
  // case.
  for (WorldPoint** link = &worldPointsHead; *link != nullptr; link = &(*link)->next) {
    if (*link == point) {
      *link = point->next;
      point->next = nullptr;
      return;
    }
  }
}

void ShiftWorldPoints(const Vector3& offset) {
  for (WorldPoint* point = worldPointsHead; point != nullptr; point = point->next) point->Shift(offset);
}

void ResetWorldPoints() { worldPointsHead = nullptr; }

WorldPoint* FirstWorldPoint() { return worldPointsHead; }

}  // namespace zyn
