#include "net/kit/log/Log.h"

#include <gtest/gtest.h>

#include <string>

#include "net/kit/errors/LastError.h"
#include "net/kit/errors/ResultCodes.h"
#include "net/kit/log/MethodIDGenerator.h"
#include "net/kit/log/StackTracer.h"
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

TEST(KitMethodIds, NamesAreNumberedFromOneInRegistrationOrder) {
  Corvane::MethodIDGenerator::Reset();
  EXPECT_EQ(Corvane::MethodIDGenerator::Register(u"RMC_SetXP"), 1);
  EXPECT_EQ(Corvane::MethodIDGenerator::Register(u"RMC_Detach"), 2);
  EXPECT_EQ(Corvane::MethodIDGenerator::Register(u"RMC_SetXP"), 1);  // known: the same id
  EXPECT_EQ(Corvane::MethodIDGenerator::GetID(u"RMC_Detach"), 2);
  {
    kit_test::ScopedLogRecording recording(Corvane::EventLog::GetInstance(), Corvane::kLogInfo);
    Corvane::SignalErrorCode(0);
    EXPECT_EQ(Corvane::MethodIDGenerator::GetID(u"RMC_Unknown"), 0);
    EXPECT_EQ(Corvane::GetLastErrorCode(), Corvane::kWarningCallbackNotDefined);
    ASSERT_EQ(recording.Lines().size(), 1u);
    EXPECT_EQ(recording.Lines()[0], u"(Error) MethodIDGenerator::GetID - Method RMC_Unknown is incorrectly defined");
  }
  Corvane::MethodIDGenerator::Reset();
  EXPECT_EQ(Corvane::MethodIDGenerator::Register(u"RMC_Detach"), 1);
  Corvane::MethodIDGenerator::Reset();
}

TEST(KitStackTracer, TheFortyFirstLineOverwritesTheFirst) {
  Corvane::StackTracer* tracer = Corvane::StackTracer::GetInstance();
  ASSERT_NE(tracer, nullptr);
  const uint32_t start = tracer->GetNextIndex();
  for (int i = 0; i < 41; ++i) {
    const std::u16string text = u"job " + std::u16string(1, static_cast<char16_t>(u'A' + i % 26)) +
                                (i == 40 ? u" last" : u"");
    tracer->AddLine(text.c_str());
  }
  EXPECT_EQ(tracer->GetNextIndex(), (start + 1) % Corvane::StackTracer::kLineCount);
  const std::u16string first(tracer->GetLine(start).GetText());
  EXPECT_EQ(first.rfind(u"Thread 0x", 0), 0u);
  EXPECT_NE(first.find(u" at "), std::u16string::npos);
  EXPECT_EQ(first.substr(first.size() - 12), u": job O last");
}

}  // namespace
