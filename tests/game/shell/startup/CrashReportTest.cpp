/*
 * Checks the crash report from both ends: the text built from a crash record, and the log left
 * behind by a process that really crashed. The first tests fill a CrashInfo by hand and compare
 * the formatted text, including how it is cut to a small buffer. Another checks the table that
 * turns a POSIX signal and its code into the exception number the formatter names. The death test
 * joins these steps in a child process, which raises a signal after the handler is installed and
 * the log is open; the parent then reads the log file.
 */
#include "game/shell/startup/CrashReport.h"

#include <gtest/gtest.h>
#include <signal.h>

#include <cstring>

#include "engine/core/log/Log.h"
#include "game/shell/startup/ProcessValues.h"
#include "platform/system/Process.h"
#include "tests/support/TempFolder.h"

namespace {

const zyn::CrashTime kTime{2026, 3, 7, 9, 5, 2, 0};

// Formats with the fixed time kTime, so the heading is known in advance. The returned length must
// equal strlen, which means it leaves out the terminating null.
std::string Summary(const platform::CrashInfo& info) {
  char text[2048];
  const size_t length = zyn::FormatExceptionSummary(info, kTime, text, sizeof(text));
  EXPECT_EQ(length, strlen(text));
  return text;
}

TEST(CrashReportTest, SummaryNamesTheExceptionAndTheAccess) {
  struct Case {
    uint32_t code;
    uint64_t write;
    uint64_t target;
    const char* codeLine;
  };
  // parameters[0] picks the wording, 1 for a write and 0 for a read, and parameters[1] is the
  // address touched. Addresses are padded to eight hex digits and grow when wider, as
  // 0x7fffdeadbeef does. The last code has no name, so its number stands alone and the line ends
  // there.
  const Case cases[] = {
      {0xC0000005, 1, 0x10, "Exception code: Access violation (c0000005):  (Write to address: 0x00000010)\r\n"},
      {0xC0000005, 0, 0x7fffdeadbeef,
       "Exception code: Access violation (c0000005):  (Read of address: 0x7fffdeadbeef)\r\n"},
      {0xC0000094, 0, 0, "Exception code: Integer divide by zero (c0000094): Exception address: "},
      {0xE0000006, 0, 0, "Exception code: 0xe0000006\r\nException address: "},
  };
  for (const Case& c : cases) {
    platform::CrashInfo info{};
    info.code = c.code;
    info.parameters[0] = c.write;
    info.parameters[1] = c.target;
    info.address = 0x401000;
    // Slot i holds i + 1, so a printed value tells which slot it came from: EBX shows 2 from slot
    // 1 and EBP shows 9 from slot 8.
    for (int i = 0; i < platform::kCrashRegisterCount; ++i) info.registers[i] = i + 1;
    const std::string text = Summary(info);
    EXPECT_EQ(text.rfind("Exception at: 07/03/2026 at 09:05:02\r\n", 0), 0u) << text;
    EXPECT_NE(text.find(c.codeLine), std::string::npos) << text;
    EXPECT_NE(text.find("Exception address: 0x00401000\r\n\r\n\r\nCPU info:\r\n---------\r\nEAX = 0x00000001\r\n"
                        "EBX = 0x00000002\r\n"),
              std::string::npos)
        << text;
    EXPECT_EQ(text.substr(text.size() - 20), "EBP = 0x00000009\r\n\r\n");
  }
}

TEST(CrashReportTest, SummaryIsCutToItsBuffer) {
  platform::CrashInfo info{};
  info.code = 0xC0000005;
  // 40 bytes hold 39 characters and the null. The heading takes 38 with its line end, so just the
  // E of the next line fits.
  char text[40];
  EXPECT_EQ(zyn::FormatExceptionSummary(info, kTime, text, sizeof(text)), 39u);
  EXPECT_EQ(std::string(text), std::string("Exception at: 07/03/2026 at 09:05:02\r\nE"));
}

TEST(CrashReportTest, SignalsMapToTheirExceptions) {
  struct Case {
    int signal;
    int code;
    uint32_t exception;
  };
  const Case cases[] = {
      {SIGSEGV, SEGV_MAPERR, 0xC0000005}, {SIGBUS, BUS_ADRALN, 0x80000002}, {SIGBUS, BUS_ADRERR, 0xC0000006},
      {SIGFPE, FPE_INTDIV, 0xC0000094},   {SIGFPE, FPE_FLTDIV, 0xC000008E}, {SIGFPE, FPE_FLTINV, 0xC0000090},
      {SIGILL, ILL_ILLOPC, 0xC000001D},   {SIGILL, ILL_PRVOPC, 0xC0000096}, {SIGTRAP, TRAP_BRKPT, 0x80000003},
      {SIGABRT, SI_USER, 0xE0000006},
  };
  for (const Case& c : cases) EXPECT_EQ(platform::ExceptionCodeFromSignal(c.signal, c.code), c.exception) << c.signal;
  EXPECT_STREQ(zyn::GetExceptionName(0xC0000096), "Priviledged instruction");
  EXPECT_EQ(zyn::GetExceptionName(0), nullptr);
}

TEST(CrashReportDeathTest, CrashWritesTheSummaryToTheOpenLogAndEndsByTheSignal) {
  ::test::TempFolder folder;
  ::test::ScopedEnv state("XDG_STATE_HOME", folder.Path().c_str());
  // The statement runs in a child process that dies by the signal. It inherits the state folder
  // set above, so its log can be read here afterwards.
  EXPECT_EXIT(
      {
        zyn::ReadVersionStrings();
        zyn::InstallCrashReport();
        zyn::OpenLog();
        raise(SIGILL);
      },
      ::testing::KilledBySignal(SIGILL), "");
  char program[4096];
  ASSERT_TRUE(platform::GetProgramName(program, sizeof(program)));
  const std::string log = ::test::ReadFile(folder.Path() + "/vallorn/" + program + ".log");
  EXPECT_NE(log.find(" > Exception at: "), std::string::npos) << log;
  EXPECT_NE(log.find("Exception code: Illegal instruction (c000001d): Exception address: 0x"), std::string::npos);
  EXPECT_NE(log.find("EBP = 0x"), std::string::npos);
  // The summary itself ends with two line ends, and the log entry adds a third.
  EXPECT_EQ(log.substr(log.size() - 6), "\r\n\r\n\r\n");
}

}  // namespace
