/*
 * Runs ResolveMarkerReference over a table of kinds, index signs and the bone switch.
 */
#include "engine/instance/hierarchy/MarkerReference.h"

#include <gtest/gtest.h>

#include "engine/instance/hierarchy/HierarchyComponent.h"

namespace zyn {
namespace {

TEST(MarkerReferenceTest, KindAndSignDecideTheSegment) {
  struct Case {
    MarkerReference reference;
    bool boneAllowed;
    SegmentReference expected;
  };
  // The bone and key kinds decide by themselves and keep the index as given, so -3 stays -3. For
  // other kinds, an index of 0 or more means a bone if bones are allowed; otherwise the result is
  // a model segment without the sign, so -5 becomes 5.
  const Case cases[] = {
      {{kMarkerReferenceBone, 7}, false, {kSegmentBone, 7}},
      {{kMarkerReferenceBone, -3}, true, {kSegmentBone, -3}},
      {{kMarkerReferenceKey, 12}, true, {kSegmentKey, 12}},
      {{0, 5}, true, {kSegmentBone, 5}},
      {{0, 0}, true, {kSegmentBone, 0}},
      {{0, -5}, true, {kSegmentModel, 5}},
      {{3, 5}, false, {kSegmentModel, 5}},
      {{0, -5}, false, {kSegmentModel, 5}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ResolveMarkerReference(c.reference, c.boneAllowed), c.expected)
        << int(c.reference.kind) << " " << c.reference.index << " " << c.boneAllowed;
  }
}

}  // namespace
}  // namespace zyn
