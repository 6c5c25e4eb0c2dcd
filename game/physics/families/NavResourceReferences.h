#pragma once
// A counted reference to a navigation planner resource, held by an object family's state, and
// the navigation layer's release of it. The navigation layer sits above the families: it hands
// out the references and installs the real release; the least release drops nothing (the least
// planner holds no resources) and leaves the reference null.
//
//   zyn::NavResourceReference navReference;            // null at construction
//   zyn::ReleaseNavResourceReference(navReference);    // teardown: dropped when held

#include "engine/core/statics/Service.h"

namespace zyn {

/// One word naming a planner resource; null when it holds none.
struct NavResourceReference {
  void* resource = nullptr;
  bool IsValid() const { return resource != nullptr; }
};

class NavResourceReferences {
 public:
  virtual ~NavResourceReferences() = default;
  /// Drops one reference to the resource; the reference is null afterwards.
  virtual void Release(NavResourceReference& reference) = 0;
};

class LeastNavResourceReferences final : public NavResourceReferences {
 public:
  void Release(NavResourceReference& reference) override { reference.resource = nullptr; }
};

ServiceSlot<NavResourceReferences>& NavResourceReferencesSlot();

/// Releases the reference through the navigation layer when it holds a resource.
void ReleaseNavResourceReference(NavResourceReference& reference);

}  // namespace zyn
