#pragma once
// The record game code fills to ask the navigation about a place: the area met, whether it
// was found, its index, a second flag and the navigation resource it belongs to. A new query
// names no area and no resource and has found nothing; without navigation it stays so.
//
//   zyn::NavigationQuery query;
//   ... the navigation fills it ...
//   if (query.found) use(query.area, query.index);

#include <cstdint>

#include "bfx/runtime/handles/AreaHandle.h"
#include "bfx/runtime/handles/ResourceHandle.h"

namespace zyn {

struct NavigationQuery {
  /// No area index found.
  static constexpr int32_t kNoIndex = -1;

  bfx::AreaHandle area;
  bool found = false;
  int32_t index = kNoIndex;
  bool secondFlag = false;
  bfx::ResourceHandle resource;
};

}  // namespace zyn
