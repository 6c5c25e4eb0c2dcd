/*
 * Checks the event log, the trace log, the method id table and the stack tracer. An event line
 * passes a level threshold and an optional filter, then gets a header built from the switches of
 * the log's output format, while a trace line is bare text. Recordings capture what a log writes
 * at the level or flags they are given. The logs, callbacks, id table and tracer are shared by the
 * process, so tests put back what they change or compare with a starting value.
 */
#include "net/kit/log/Log.h"

#include <gtest/gtest.h>

#include <string>

#include "net/kit/errors/LastError.h"
#include "net/kit/errors/ResultCodes.h"
#include "net/kit/log/LogContext.h"
#include "net/kit/log/MethodIDGenerator.h"
#include "net/kit/log/StackTracer.h"
#include "tests/net/kit/RecordingLogDevice.h"

namespace {

// Puts the event log's output format and echo back as they were made.
class EventLogFormatTest : public ::testing::Test {
 protected:
  // The event log outlives the test, so everything a test may switch is undone here. A new
  // OutputFormat drops the header switches, name, line count and indent in one step; the echo,
  // filter, context and callbacks are held elsewhere and need their own calls.
  ~EventLogFormatTest() override {
    log_.SetOutputFormat(new Corvane::OutputFormat);
    log_.SetEcho(0);
    log_.SetFilter(nullptr);
    Corvane::RemoveKitLogContext();
    Corvane::OutputFormat::SetCIDCallback(nullptr);
    Corvane::LogContextValue.Get() = 0;
  }
  Corvane::EventLog& log_ = Corvane::EventLog::GetInstance();
  // Bound once, to the format the log had when the fixture was built. After a test calls
  // SetOutputFormat, this no longer refers to the format the log uses.
  Corvane::OutputFormat& format_ = *log_.GetOutputFormat();
};

uint32_t StationSeven() { return 0x7a; }
// A callback that answers 0 is printed as "unknown", the same as having no callback.
uint32_t UnknownValue() { return 0; }

TEST_F(EventLogFormatTest, HeaderPiecesFollowTheirSwitchesInOrder) {
  kit_test::ScopedLogRecording recording(log_, Corvane::kLogInfo);
  format_.SetStation(true);
  log_.Print(Corvane::kLogWarning, "%s", "no station yet");
  Corvane::OutputFormat::SetStationCallback(&StationSeven);
  format_.SetCID(true);
  Corvane::OutputFormat::SetCIDCallback(&UnknownValue);
  format_.SetName(u"Net");
  // Sets the number of the next line; each written line then adds one, giving 7 and 8 below.
  format_.SetLineCount(7);
  log_.Print(Corvane::kLogError, "count %d", 3);
  log_.Print(Corvane::kLogError, "again");
  ASSERT_EQ(recording.Lines().size(), 3u);
  EXPECT_EQ(recording.Lines()[0], u"(Warning|S:unknown) no station yet");
  // The order of the pieces is fixed and does not follow the order of the setter calls: the
  // station was switched on first but comes after the name and the count. Values are in
  // hexadecimal, so 0x7a shows as 7a.
  EXPECT_EQ(recording.Lines()[1], u"(Error|Net|#:7|S:7a|CID:unknown) count 3");
  EXPECT_EQ(recording.Lines()[2], u"(Error|Net|#:8|S:7a|CID:unknown) again");
}

TEST_F(EventLogFormatTest, TheKitsContextGivesTheStationThreadAndConnectionPieces) {
  kit_test::ScopedLogRecording recording(log_, Corvane::kLogInfo);
  format_.SetStation(true);
  format_.SetThreadName(true);
  format_.SetConnection(true);
  log_.Print(Corvane::kLogInfo, "before");
  Corvane::InstallKitLogContext();
  // The context is installed but its value is still 0, so the station stays unknown.
  log_.Print(Corvane::kLogInfo, "no context yet");
  Corvane::LogContextValue.Get() = 0x3f;
  log_.Print(Corvane::kLogInfo, "station known");
  // LogContextValue still holds 0x3f here; the station goes back to unknown because removal takes
  // away the callback that reads it.
  Corvane::RemoveKitLogContext();
  log_.Print(Corvane::kLogInfo, "after");
  ASSERT_EQ(recording.Lines().size(), 4u);
  // The test's thread is no kit thread; the connection is never known.
  EXPECT_EQ(recording.Lines()[0], u"(Info|Th:unknown|S:unknown|Co:unknown) before");
  EXPECT_EQ(recording.Lines()[1], u"(Info|Th:unknown|S:unknown|Co:unknown) no context yet");
  EXPECT_EQ(recording.Lines()[2], u"(Info|Th:unknown|S:3f|Co:unknown) station known");
  EXPECT_EQ(recording.Lines()[3], u"(Info|Th:unknown|S:unknown|Co:unknown) after");
  EXPECT_EQ(Corvane::GetNoLogContext(), 0u);
  EXPECT_EQ(Corvane::GetKitThreadLogName(), nullptr);
}

TEST(KitLog, ALogWritesNothingWhileItsOutputIsOff) {
  Corvane::TraceLog& trace = Corvane::TraceLog::GetInstance();
  Corvane::EventLog events;
  EXPECT_TRUE(events.IsOutputEnabled());
  kit_test::ScopedLogRecording recording(trace, 1);
  EXPECT_TRUE(trace.IsOutputEnabled());  // recording a log shows what it writes
  // A line printed while output is off is dropped, not kept for later: after switching it on again
  // only the second text appears.
  trace.SetOutputEnabled(false);
  trace.Print("held back");
  trace.SetOutputEnabled(true);
  trace.Print("written");
  ASSERT_EQ(recording.Lines().size(), 1u);
  EXPECT_EQ(recording.Lines()[0], u"written");
}

TEST_F(EventLogFormatTest, ThreadProcessAndDatePiecesHaveTheirShapes) {
  kit_test::ScopedLogRecording recording(log_, Corvane::kLogInfo);
  format_.SetProcessId(true);
  format_.SetThreadId(true);  // the last piece: its comma becomes the bracket
  log_.Print(Corvane::kLogInfo, "x");
  format_.SetThreadId(false);
  format_.SetProcessId(false);
  format_.SetDate(true);
  log_.Print(Corvane::kLogInfo, "y");
  ASSERT_EQ(recording.Lines().size(), 2u);
  const std::u16string& ids = recording.Lines()[0];
  // The ids differ from run to run, so only the start, the end and the absence of a stray comma
  // are checked.
  EXPECT_EQ(ids.rfind(u"(Info|P:", 0), 0u);
  EXPECT_EQ(ids.substr(ids.size() - 3), u") x");
  EXPECT_EQ(ids.find(u','), std::u16string::npos);
  const std::u16string& dated = recording.Lines()[1];
  // "(Info|Da:2026-12-19 22:05:07) y"
  ASSERT_EQ(dated.size(), 31u);
  // The prefix takes 9 characters, the date and time 19 and the ending 3, together 31. Counting
  // from 9, the dash after the four-digit year is at 13, the space after the ten-character date at
  // 19 and the closing bracket at 28.
  EXPECT_EQ(dated.substr(0, 9), u"(Info|Da:");
  EXPECT_EQ(dated[13], u'-');
  EXPECT_EQ(dated[19], u' ');
  EXPECT_EQ(dated.substr(28), u") y");
}

TEST_F(EventLogFormatTest, TheIndentStopsAtTwentyFiveSpaces) {
  kit_test::ScopedLogRecording recording(log_, Corvane::kLogSilentLevel);
  // The limit of 25 applies to the spaces written, not to the stored indent: 40 less 36 leaves 4,
  // which the second line shows. Had the stored value been cut to 25, taking away 36 would have
  // left none.
  format_.IncreaseIndent(40);
  log_.Print(Corvane::kLogSilentLevel, "deep");
  format_.DecreaseIndent(36);
  log_.Print(Corvane::kLogSilentLevel, "four");
  // The indent is unsigned, so 4 less 10 must stop at 0 and not wrap to a huge value.
  format_.DecreaseIndent(10);  // never below 0
  EXPECT_EQ(format_.GetIndent(), 0u);
  ASSERT_EQ(recording.Lines().size(), 2u);
  EXPECT_EQ(recording.Lines()[0], std::u16string(25, u' ') + u"deep");
  EXPECT_EQ(recording.Lines()[1], u"    four");
}

TEST_F(EventLogFormatTest, LongLinesAreComposedAgainInLargerAreasUpToTheLast) {
  kit_test::ScopedLogRecording recording(log_, Corvane::kLogInfo);
  format_.SetLineCount(1);
  const std::string fits(5000, 'a');
  // Longer than the largest area, so this line is written cut off, with its header whole.
  const std::string tooLong(200000, 'b');
  log_.Print(Corvane::kLogInfo, "%s", fits.c_str());
  log_.Print(Corvane::kLogInfo, "%s", tooLong.c_str());
  ASSERT_EQ(recording.Lines().size(), 2u);
  // Compared as a truth, so a failure does not print the lines.
  EXPECT_TRUE(recording.Lines()[0] == u"(Info|#:1) " + std::u16string(5000, u'a'));
  const std::u16string header = u"(Info|#:2) ";
  EXPECT_TRUE(recording.Lines()[1].substr(0, header.size()) == header);
  // The largest area less the two characters kept free.
  EXPECT_EQ(recording.Lines()[1].size(), Corvane::Log::kMaxLineCapacity - 2);
  // The count goes up once for each line written, not for each attempt at composing it: two lines
  // take it from 1 to 3.
  EXPECT_EQ(format_.GetLineCount(), 3u);
}

TEST_F(EventLogFormatTest, EchoFilterAndLevelZero) {
  Corvane::TraceLog& trace = Corvane::TraceLog::GetInstance();
  kit_test::ScopedLogRecording traced(trace, 1);
  {
    kit_test::ScopedLogRecording recording(log_, 0);
    // With the echo on, event lines also reach the trace log, without their header. Nothing goes
    // the other way: the line given to the trace log below leaves the event recording at one line.
    log_.SetEcho(1);
    log_.Print("plain %u", 5u);  // level 0
    trace.Print("traced");
    ASSERT_EQ(recording.Lines().size(), 1u);
    EXPECT_EQ(recording.Lines()[0], u"(Unknown) plain 5");
    ASSERT_EQ(traced.Lines().size(), 2u);
    EXPECT_EQ(traced.Lines()[0], u"plain 5");  // the trace log writes no level
    EXPECT_EQ(traced.Lines()[1], u"traced");

    struct Refusing : Corvane::LogFilter {
      bool IsOutputAllowed() override { return false; }
    };
    log_.SetFilter(new Refusing);
    // Even the fatal level is held back, because the filter's refusal applies whatever the level.
    log_.Print(Corvane::kLogFatal, "held back");
    EXPECT_EQ(recording.Lines().size(), 1u);
    log_.SetOutputFormat(nullptr);  // without a format nothing is written
    // The filter is taken out first, so that only the missing format can explain why the next line
    // is not written.
    log_.SetFilter(nullptr);
    log_.Print(Corvane::kLogFatal, "no format");
    EXPECT_EQ(recording.Lines().size(), 1u);
  }
}

TEST(KitLog, WarningsErrorsAndFatalsAreCountedEvenBelowTheThreshold) {
  // The threshold is error, so the warning below is counted but not recorded, while the error and
  // the fatal are both.
  kit_test::ScopedLogRecording recording(Corvane::EventLog::GetInstance(), Corvane::kLogError);
  // The totals run for the whole process and earlier tests may have raised them, so only the
  // differences are checked.
  const uint32_t warnings = Corvane::EventLog::GetWarningEvents().GetTotal();
  const uint32_t errors = Corvane::EventLog::GetErrorEvents().GetTotal();
  const uint32_t fatals = Corvane::EventLog::GetFatalEvents().GetTotal();
  Corvane::Trace(Corvane::kLogDebug, "not counted");
  Corvane::Trace(Corvane::kLogWarning, "counted, not printed");
  Corvane::Trace(Corvane::kLogError, "counted %s", "and printed");
  Corvane::Trace(Corvane::kLogFatal, "fatal");
  EXPECT_EQ(Corvane::EventLog::GetWarningEvents().GetTotal(), warnings + 1);
  EXPECT_EQ(Corvane::EventLog::GetErrorEvents().GetTotal(), errors + 1);
  EXPECT_EQ(Corvane::EventLog::GetFatalEvents().GetTotal(), fatals + 1);
  EXPECT_EQ(Corvane::EventLog::GetWarningEvents().GetName(), u"Warning Event");
  ASSERT_EQ(recording.Lines().size(), 2u);
  EXPECT_EQ(recording.Lines()[0], u"(Error) counted and printed");
}

TEST(KitLog, TraceResultPrintsWhenTheLevelPassesAndAnswersTheResultUnchanged) {
  kit_test::ScopedLogRecording recording(Corvane::EventLog::GetInstance(), Corvane::kLogWarning);
  const Corvane::Result timeout(Corvane::kOutcomeErrorCallTimeout);
  // Info is below the warning threshold, so nothing is printed, yet the result still comes back;
  // callers can wrap a return value without regard to the log level.
  EXPECT_EQ(Corvane::TraceResult(Corvane::kLogInfo, timeout, u"quiet").GetCode(), Corvane::kOutcomeErrorCallTimeout);
  EXPECT_EQ(Corvane::TraceResult(Corvane::kLogError, timeout, u"loud").GetCode(), Corvane::kOutcomeErrorCallTimeout);
  ASSERT_EQ(recording.Lines().size(), 1u);
  EXPECT_EQ(recording.Lines()[0], u"(Error) loud");
}

TEST(KitLog, EventLogLinesCarryTheirLevelAndPassFromTheThreshold) {
  kit_test::ScopedLogRecording recording(Corvane::EventLog::GetInstance(), Corvane::kLogInfo);
  Corvane::StringStream text;
  text.Append("message");
  Corvane::Trace(Corvane::kLogDebug, text);  // below the threshold
  Corvane::Trace(Corvane::kLogWarning, text);
  Corvane::Trace(Corvane::kLogError, text);
  // The threshold is moved in the middle of the recording so that the next level passes. Level 0
  // needs the same below, since it passes only a threshold of 0.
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
  // The mask 0x5024 has bits 0x4, 0x20, 0x1000 and 0x4000 on. 0x5000 asks for two of them and
  // passes; 0x5001 also asks for bit 0x1, which is off, so one missing bit is enough to refuse.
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
  // Null and "Unknown" are different answers: a level with a null name gets no header, while
  // "Unknown" is printed as one.
  EXPECT_EQ(Corvane::GetLogLevelName(6), nullptr);
  EXPECT_STREQ(Corvane::GetLogLevelName(7), "Unknown");
}

TEST(KitMethodIds, NamesAreNumberedFromOneInRegistrationOrder) {
  // The table is shared by the process, so it is emptied first; otherwise the numbering might not
  // begin at 1.
  Corvane::MethodIDGenerator::Reset();
  EXPECT_EQ(Corvane::MethodIDGenerator::Register(u"RMC_SetXP"), 1);
  EXPECT_EQ(Corvane::MethodIDGenerator::Register(u"RMC_Detach"), 2);
  EXPECT_EQ(Corvane::MethodIDGenerator::Register(u"RMC_SetXP"), 1);  // known: the same id
  EXPECT_EQ(Corvane::MethodIDGenerator::GetID(u"RMC_Detach"), 2);
  {
    kit_test::ScopedLogRecording recording(Corvane::EventLog::GetInstance(), Corvane::kLogInfo);
    Corvane::SignalErrorCode(0);
    // 0 stands for "not registered", which is why real ids begin at 1. The failed lookup also sets
    // the last error and logs one line.
    EXPECT_EQ(Corvane::MethodIDGenerator::GetID(u"RMC_Unknown"), 0);
    EXPECT_EQ(Corvane::GetLastErrorCode(), Corvane::kWarningCallbackNotDefined);
    ASSERT_EQ(recording.Lines().size(), 1u);
    EXPECT_EQ(recording.Lines()[0], u"(Error) MethodIDGenerator::GetID - Method RMC_Unknown is incorrectly defined");
  }
  Corvane::MethodIDGenerator::Reset();
  // This name had id 2 before the reset and has 1 now: an id depends only on the order of
  // registration, so two sides agree on ids only if they register in the same order.
  EXPECT_EQ(Corvane::MethodIDGenerator::Register(u"RMC_Detach"), 1);
  Corvane::MethodIDGenerator::Reset();
}

TEST(KitStackTracer, TheFortyFirstLineOverwritesTheFirst) {
  Corvane::StackTracer* tracer = Corvane::StackTracer::GetInstance();
  ASSERT_NE(tracer, nullptr);
  // Other code may have added lines already, so the test works from the current index and does not
  // assume 0.
  const uint32_t start = tracer->GetNextIndex();
  for (int i = 0; i < 41; ++i) {
    // The last pass, i = 40, gives 40 % 26 = 14, the letter O, and adds " last" so that the
    // overwriting line can be told from the one it replaces.
    const std::u16string text = u"job " + std::u16string(1, static_cast<char16_t>(u'A' + i % 26)) +
                                (i == 40 ? u" last" : u"");
    tracer->AddLine(text.c_str());
  }
  EXPECT_EQ(tracer->GetNextIndex(), (start + 1) % Corvane::StackTracer::kLineCount);
  // The ring holds 40 lines, so the line with i = 40 lands in the slot where i = 0 was written.
  const std::u16string first(tracer->GetLine(start).GetText());
  EXPECT_EQ(first.rfind(u"Thread 0x", 0), 0u);
  EXPECT_NE(first.find(u" at "), std::u16string::npos);
  // ": job O last" is 12 characters long; the thread id and time before it vary, so only the tail
  // is compared exactly.
  EXPECT_EQ(first.substr(first.size() - 12), u": job O last");
}

}  // namespace
