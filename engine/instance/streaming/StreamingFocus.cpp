/*
 * Appends focus points to a fixed array, in one list built on first use and shared by all callers.
 */
#include "engine/instance/streaming/StreamingFocus.h"

namespace zyn {

bool StreamingFocusList::Add(const Vector3& position, int32_t streamUnit) {
  if (count_ == kMaxPoints) return false;
  // Sets two fields; the slot's others keep what an earlier point left, as Clear resets just the
  // count.
  points_[count_].position = position;
  points_[count_].streamUnit = streamUnit;
  ++count_;
  return true;
}

StreamingFocusList& GetStreamingFocusPoints() {
  static StreamingFocusList list;
  return list;
}

}  // namespace zyn
