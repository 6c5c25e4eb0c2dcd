/*
 * Feeds numbered points through a line batch into a sink that records each draw, then checks how
 * the calls were cut up or joined. Lines are held in the batch until a flush, a changed key or a
 * lack of room sends them on, so the tests look at the sink between calls as well as at the end. A
 * point's x is its index, so the first and last vertex of a draw tell which stretch of the input
 * it covers.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/render/dx11/draws/ImmediateLineBatch.h"

namespace zyn {
namespace {

struct BatchDraw {
  uint32_t primitives;
  uint32_t flags;
  float sortValue;
  BatchVertex first;
  BatchVertex last;
};

class RecordedSink final : public IImmediateBatchSink {
 public:
  void DrawBatch(const Matrix&, const BatchVertex* vertices, uint32_t primitives, uint32_t flags,
                 float sortValue) override {
    // Two vertices make one line, so a draw of 2,000 lines ends at vertex 3,999. The count has to
    // be at least 1: with 0 the index would wrap. Both end vertices are copied, so the checks do
    // not depend on the batch's memory after the call.
    draws.push_back({primitives, flags, sortValue, vertices[0], vertices[primitives * 2 - 1]});
  }
  std::vector<BatchDraw> draws;
};

std::vector<LinePoint> Points(uint32_t lines) {
  std::vector<LinePoint> points(lines * 2);
  for (uint32_t i = 0; i < points.size(); ++i) points[i] = {static_cast<float>(i), 0.0f, 1.0f, 0xFF000000u | i};
  return points;
}

TEST(ImmediateLineBatchTest, LongCallsGoInRunsOfTwoThousand) {
  RecordedSink sink;
  auto batch = std::make_unique<ImmediateLineBatch>(&sink);
  const std::vector<LinePoint> points = Points(4500);
  batch->AddLines(nullptr, points.data(), 4500, 0x4, 2.0f);
  batch->Flush();
  ASSERT_EQ(sink.draws.size(), 3u);
  EXPECT_EQ(sink.draws[0].primitives, 2000u);
  EXPECT_EQ(sink.draws[1].primitives, 2000u);
  EXPECT_EQ(sink.draws[2].primitives, 500u);
  EXPECT_EQ(sink.draws[0].flags, 0x4u | ImmediateLineBatch::kLineFlags);
  EXPECT_EQ(sink.draws[1].first.x, 4000.0f) << "the second run starts at point 4,000";
  EXPECT_EQ(sink.draws[2].last.x, 8999.0f);
  EXPECT_EQ(sink.draws[2].last.colour, 0xFF000000u | 8999u);
  EXPECT_EQ(sink.draws[0].first.u, 1.0f);
  EXPECT_EQ(sink.draws[0].first.v, 1.0f);
  EXPECT_TRUE(batch->IsEmpty());
  batch->Flush();
  EXPECT_EQ(sink.draws.size(), 3u) << "empty: no draw";
}

TEST(ImmediateLineBatchTest, CallsShareADrawUntilTheirKeyChanges) {
  RecordedSink sink;
  auto batch = std::make_unique<ImmediateLineBatch>(&sink);
  const std::vector<LinePoint> points = Points(10);
  Vector3 offset{};
  offset.x = 1.0f;
  Matrix shifted;
  shifted.BuildTranslation(offset);
  batch->AddLines(nullptr, points.data(), 3, 0, 1.0f);
  batch->AddLines(nullptr, points.data(), 4, 0, 1.0f);
  EXPECT_TRUE(sink.draws.empty());
  EXPECT_EQ(batch->GetPrimitiveCount(), 7u);
  // The seven held lines go out under the old sort value first; these two are then held under 5.0.
  batch->AddLines(nullptr, points.data(), 2, 0, 5.0f);  // another sort value
  ASSERT_EQ(sink.draws.size(), 1u);
  EXPECT_EQ(sink.draws[0].primitives, 7u);
  EXPECT_EQ(sink.draws[0].sortValue, 1.0f);
  batch->AddLines(&shifted, points.data(), 1, 0, 5.0f);  // another matrix
  batch->AddLines(&shifted, points.data(), 1, 0x8, 5.0f);  // other flags
  batch->Flush();
  ASSERT_EQ(sink.draws.size(), 4u);
  EXPECT_EQ(sink.draws[1].primitives, 2u);
  EXPECT_EQ(sink.draws[3].flags, 0x8u | ImmediateLineBatch::kLineFlags);

  // A call that does not fit beside what is held draws it first.
  batch->AddLines(nullptr, Points(1500).data(), 1500, 0, 0.0f);
  // 1,500 + 600 would pass the run length of 2,000. The temporary points die with each statement,
  // so the batch must have copied them by then.
  batch->AddLines(nullptr, Points(600).data(), 600, 0, 0.0f);
  ASSERT_EQ(sink.draws.size(), 5u);
  EXPECT_EQ(sink.draws[4].primitives, 1500u);
  EXPECT_EQ(batch->GetPrimitiveCount(), 600u);
}

}  // namespace
}  // namespace zyn
