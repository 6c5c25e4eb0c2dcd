#include "net/kit/log/Log.h"

#include <gtest/gtest.h>

#include "tests/net/kit/RecordingLogDevice.h"

namespace {

TEST(KitLog, EventLogLinesCarryTheirLevelAndPassFromTheThreshold) {
  kit_test::ScopedLogRecording recording(Corvane::EventLog::GetInstance(), Corvane::kLogInfo);
  Corvane::StringStream text;
  text.Append("message");
  Corvane::Trace(Corvane::kLogDebug, text);  // below the threshold
  Corvane::Trace(Corvane::kLogWarning, text);
  Corvane::Trace(Corvane::kLogError, text);
  Corvane::EventLog::GetInstance().SetLevel(Corvane::kLogSilentLevel);
  Corvane::Trace(Corvane::kLogSilentLevel, text);
  Corvane::EventLog::GetInstance().SetLevel(0);
  Corvane::Trace(0, text);
  ASSERT_EQ(recording.Lines().size(), 4u);
  EXPECT_EQ(recording.Lines()[0], u"(Warning) message");
  EXPECT_EQ(recording.Lines()[1], u"(Error) message");
  EXPECT_EQ(recording.Lines()[2], u"message");  // a level without a name: no header
  EXPECT_EQ(recording.Lines()[3], u"(Unknown) message");
}

TEST(KitLog, TraceLinesHaveNoHeaderAndFlagsMustAllBeOn) {
  Corvane::TraceLog& trace = Corvane::TraceLog::GetInstance();
  kit_test::ScopedLogRecording recording(trace, 0x5024);
  EXPECT_TRUE(trace.IsEnabled(0x4));
  EXPECT_TRUE(trace.IsEnabled(0x5000));
  EXPECT_FALSE(trace.IsEnabled(0x5001));
  trace.PrintText(Corvane::kLogError, u"traced");
  ASSERT_EQ(recording.Lines().size(), 1u);
  EXPECT_EQ(recording.Lines()[0], u"traced");
}

TEST(KitLog, LevelNames) {
  EXPECT_STREQ(Corvane::GetLogLevelName(1), "Debug");
  EXPECT_STREQ(Corvane::GetLogLevelName(5), "Fatal");
  EXPECT_EQ(Corvane::GetLogLevelName(6), nullptr);
  EXPECT_STREQ(Corvane::GetLogLevelName(7), "Unknown");
}

}  // namespace
