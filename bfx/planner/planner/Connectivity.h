#pragma once
// Whether a request can get from one area to another at all: the two areas must lie in one
// layer of one space, and their islands must be joined on the layer's island graph for the
// request's filter.
//
//   if (bfx::AreasConnected(from, to, filter)) ... search for a route ...

namespace bfx {

class AreaHandle;
class Planner;
struct Area;
struct AreaFilter;

/// False when either handle is unset or gone, or the two belong to different spaces;
/// otherwise the planner's connectivity test.
bool AreasConnected(const AreaHandle& a, const AreaHandle& b, const AreaFilter& filter);
/// Areas of different layers are not connected; areas of one island are; other pairs ask
/// the layer's islands.
bool ConnectivityTest(Planner& planner, const Area& a, const Area& b, const AreaFilter& filter);

}  // namespace bfx
