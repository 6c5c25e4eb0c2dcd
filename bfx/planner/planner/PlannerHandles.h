#pragma once
// The handles the planner's public calls hand out: an area handle on an area of a space,
// and a handle that owns a new object such as a polyline path.
//
//   bfx::AreaHandle found;
//   bfx::MakeAreaHandle(&found, space, area);
//   bfx::MakeResourceHandle(&route, bfx::PolylinePath::Create(space, id, segments));

namespace bfx {

class AreaHandle;
class HandleTargetBase;
class ResourceHandle;
class Space;
struct Area;

/// `out` names `area` (its block made when it has none) of the space's planner; nothing
/// for a null area.
void MakeAreaHandle(AreaHandle* out, Space* space, Area* area);
/// `out` takes a new block on `object` (none for null: a handle with no target) that owns
/// it: the last release of `out` and its copies destroys the object. Under the lock.
void MakeResourceHandle(ResourceHandle* out, HandleTargetBase* object);

}  // namespace bfx
