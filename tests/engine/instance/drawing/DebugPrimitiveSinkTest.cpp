// The debug primitive sink: made once, takes every shape and ignores it.
#include "engine/instance/drawing/DebugPrimitiveSink.h"

#include <gtest/gtest.h>

namespace zyn {
namespace {

// The cases take the one shared sink, submit each shape and expect a null result, then read the
// sink's checkpoint record to see that it still has its starting values. ExpectVector compares
// exactly, since those values are set and not computed.
void ExpectVector(const Vector4& v, float x, float y, float z, float w) {
  EXPECT_EQ(v.x, x);
  EXPECT_EQ(v.y, y);
  EXPECT_EQ(v.z, z);
  EXPECT_EQ(v.w, w);
}

TEST(DebugPrimitiveSinkTest, EveryShapeIsAcceptedAndIgnoredByOneSink) {
  DebugPrimitiveSink& sink = GetDebugPrimitiveSink();
  const Vector3 p = {1, 2, 3, 0};
  const Vector4 red = {1, 0, 0, 1};
  EXPECT_EQ(sink.SubmitSphere(p, 0.5f, red, 2.0f, 1, 2), nullptr);
  EXPECT_EQ(sink.SubmitMarker(p, 0.5f, red, 2.0f, 1, 2), nullptr);
  EXPECT_EQ(sink.SubmitExtent(p, 0.5f, 1.0f, p, red, 2.0f, 1, 2), nullptr);
  EXPECT_EQ(sink.SubmitTriangle(p, p, p, true), nullptr);
  EXPECT_EQ(sink.SubmitQuad(p, p, p, p, false), nullptr);
  EXPECT_EQ(&GetDebugPrimitiveSink(), &sink);

  // The record is read after five submissions, so the lack of content shows that none of them was
  // kept. The axes are the unit vectors with w = 1.
  const DP_Checkpts& record = sink.CheckPoints();
  EXPECT_FALSE(record.HasContent());
  EXPECT_EQ(record.nodes, nullptr);
  ExpectVector(record.xAxis, 1, 0, 0, 1);
  ExpectVector(record.yAxis, 0, 1, 0, 1);
  ExpectVector(record.zAxis, 0, 0, 1, 1);
  EXPECT_EQ(record.enabled[0], 1);
  EXPECT_EQ(record.enabled[1], 1);
}

TEST(DebugPrimitiveSinkTest, DebugOptionsAreNeverSet) {
  EXPECT_FALSE(IsInstanceDebugOptionA());
  EXPECT_FALSE(IsInstanceDebugOptionB());
}

}  // namespace
}  // namespace zyn
