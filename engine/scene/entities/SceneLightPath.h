#pragma once
// The cells one light update has carried a light through, with the view volume it entered
// each by, and where an open walk over cell links began.

#include <cstdint>
#include <vector>

namespace zyn {

class SceneCell;
struct ViewVolume;

struct SceneLightPath {
  struct Entry {
    SceneCell* cell;
    ViewVolume* volume;
  };
  /// No link walk is open.
  static constexpr int32_t kNoLinkStart = -1;

  std::vector<Entry> entries;
  int32_t linkStart = kNoLinkStart;

  bool Contains(const SceneCell* cell) const {
    for (const Entry& entry : entries) {
      if (entry.cell == cell) return true;
    }
    return false;
  }
};

}  // namespace zyn
