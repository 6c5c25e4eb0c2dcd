#include "engine/world/Markup.h"

namespace zyn {
namespace {
MarkupManager* g_manager = nullptr;  // main thread only
}  // namespace

bool Markup::GetSegment(uint32_t segment, Vector3* first, Vector3* second) const {
  if (points == nullptr || segment + 1 >= pointCount) return false;
  *first = points[segment];
  *second = points[segment + 1];
  return true;
}

Vector3 Markup::GetDirection() const {
  Vector3 first, second;
  if (!GetSegment(0, &first, &second)) return {0.0f, 0.0f, 0.0f, 0.0f};
  second.SubAssign(first);
  return second;
}

MarkupManager* GetMarkupManager() { return g_manager; }

void SetMarkupManager(MarkupManager* manager) { g_manager = manager; }

void AddMarkup(Markup* markup) {
  if (g_manager != nullptr) g_manager->OnMarkupAdded(markup);
}

void MoveMarkup(Markup* markup) {
  if (g_manager != nullptr) g_manager->OnMarkupMoved(markup);
}

void RemoveMarkup(Markup* markup) {
  if (g_manager != nullptr) g_manager->OnMarkupRemoved(markup);
}

}  // namespace zyn
