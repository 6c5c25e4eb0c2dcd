#include "online/OLMetricsContext.h"

#include <gtest/gtest.h>

#include <string>

#include "online/OLAPI.h"
#include "online/feldra/metrics/MetricValues.h"
#include "online/feldra/metrics/ZMetricEvent.h"
#include "tests/online/OnlineFixture.h"

namespace online_test {
namespace {

using zyn::OLMetric;
using zyn::OLMetricsContext;

class OLMetricsContextTest : public OnlineFixture {
 protected:
  OLMetricsContext& Metrics() { return *layer_->GetMetricsContext(); }
  std::string AllBatches() {
    std::string all;
    for (const std::string& batch : fake_.MetricsBatches()) all += batch;
    return all;
  }
  bool FlushAndWait(size_t batches) {
    Metrics().Flush();
    return RunUntil([&] { return fake_.MetricsBatches().size() >= batches; });
  }
};

TEST_F(OLMetricsContextTest, NoEventIsMadeBeforeTheServiceHasOpened) {
  ASSERT_TRUE(StartLayer());
  ASSERT_FALSE(Client().IsServiceAvailable());
  EXPECT_EQ(Metrics().CreateEvent("Early", 255), nullptr);
  EXPECT_EQ(Metrics().DroppedCount(), 1u);
}

TEST_F(OLMetricsContextTest, AnEventCarriesTheStandardFieldsAndTypedFieldsWithTheirPrefixes) {
  ASSERT_TRUE(StartAndOpen());
  OLMetric* metric = Metrics().CreateEvent("Kill", 255);
  ASSERT_NE(metric, nullptr);
  metric->AddUInt8("Weapon", 200);
  metric->AddUInt16("Wave", 0xDCBA);
  metric->AddBool("Headshot", true);
  metric->AddFloat("Distance", 1.5f);
  metric->AddString("Map", Feldra::ZString("quay"));
  const Feldra::ZMetricEvent& event = *metric->GetEvent();
  for (const char* field : {"i32_NumPlayers", "s_GamerUID", "s_GamerTag", "i64_OnlineSTime", "s_OnlineSID", "i8_Weapon",
                            "i16_Wave", "b_Headshot", "f_Distance", "s_Map"})
    EXPECT_NE(event.Find(field), nullptr) << field;
  EXPECT_FALSE(Metrics().SubmitEvent(metric, true));
  EXPECT_EQ(Metrics().SubmittedCount(), 1u);
  ASSERT_TRUE(FlushAndWait(1));
  const std::string batch = AllBatches();
  EXPECT_NE(batch.find("\"i8_Weapon\":200"), std::string::npos) << batch;
  EXPECT_NE(batch.find("\"i16_Wave\":56506"), std::string::npos) << batch;
  EXPECT_NE(batch.find("\"s_GamerTag\":\"default\""), std::string::npos) << "255 names no slot: " << batch;
  EXPECT_NE(batch.find("\"s_GamerUID\":\"1\""), std::string::npos) << batch;
  EXPECT_NE(batch.find("\"s_OnlineSID\":\"00000000-0000-0000-0000-000000000000\""), std::string::npos) << batch;
}

TEST_F(OLMetricsContextTest, TheSelfTestSendsItsFourEventsAndFlushes) {
  ASSERT_TRUE(StartAndOpen());
  EXPECT_TRUE(Metrics().RunSelfTest());
  EXPECT_EQ(Metrics().SubmittedCount(), 4u);
  ASSERT_TRUE(RunUntil([&] { return !fake_.MetricsBatches().empty(); }));
  const std::string batch = AllBatches();
  for (const char* name : {"\"Timestamp\"", "\"UnsignedTest\"", "\"SignedTest\"", "\"OtherTest\"", "\"i8_uint8\":152",
                           "\"i16_uint16\":56506", "\"i8_int8\":252", "\"i32_int32\":-2", "\"i64_int64\":-1",
                           "\"b_boolT\":1", "\"b_boolF\":0", "\"s_string\":\"testString\"", "i32_TickTime"})
    EXPECT_NE(batch.find(name), std::string::npos) << name << " in " << batch;
}

TEST_F(OLMetricsContextTest, AMetricDestroyedWithoutSubmissionSendsNothing) {
  ASSERT_TRUE(StartAndOpen());
  delete Metrics().CreateEvent("Unsent", 255);
  OLMetric* sent = Metrics().CreateEvent("Sent", 255);
  Metrics().SubmitEvent(sent, true);
  ASSERT_TRUE(FlushAndWait(1));
  EXPECT_EQ(AllBatches().find("Unsent"), std::string::npos);
  EXPECT_NE(AllBatches().find("Sent"), std::string::npos);
}

TEST_F(OLMetricsContextTest, AnEventSubmittedAfterTheServiceWentAwayIsDroppedAndStillDestroyed) {
  ASSERT_TRUE(StartAndOpen());
  OLMetric* metric = Metrics().CreateEvent("Late", 255);
  ASSERT_NE(metric, nullptr);
  Client().MarkUnavailable();
  EXPECT_FALSE(Metrics().SubmitEvent(metric, true));
  EXPECT_EQ(Metrics().SubmittedCount(), 0u);
  EXPECT_EQ(Metrics().DroppedCount(), 1u);
}

TEST(OLMetricsContextSession, TheSessionIdKeepsOnlyTextsOfAtMost36Characters) {
  zyn::OLAPIWin32 layer(nullptr);
  OLMetricsContext metrics(layer);
  EXPECT_STREQ(metrics.GetSessionId(), OLMetricsContext::kNoSessionId);
  const std::string fits(36, '7');
  metrics.SetSessionId(fits.c_str());
  EXPECT_EQ(std::string(metrics.GetSessionId()), fits);
  metrics.SetSessionId(std::string(37, '8').c_str());
  EXPECT_EQ(std::string(metrics.GetSessionId()), fits);
  metrics.SetSessionId(nullptr);
  EXPECT_EQ(std::string(metrics.GetSessionId()), fits);
}

TEST(OLMetricWithoutEvent, AddsNothing) {
  OLMetric metric(nullptr);
  metric.AddInt32("Anything", 1);
  metric.AddText("Text", "x");
  EXPECT_EQ(metric.GetEvent(), nullptr);
}

}  // namespace
}  // namespace online_test
