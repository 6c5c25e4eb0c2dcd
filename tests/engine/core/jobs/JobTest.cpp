/*
 * Checks how a job record packs its data and how RunJobHarness runs a job kind from such a record.
 * Inputs and parameters share 26 entries and fill them from opposite ends, while up to four
 * outputs are counted apart from these. The harness tests call job.run on the test's own thread,
 * so they start no job system. Overfull records and scratch sizes above the limit are expected to
 * end the process with exit code 1.
 */
#include "engine/core/jobs/Job.h"

#include <gtest/gtest.h>

#include "engine/core/jobs/JobHarness.h"

namespace {

TEST(JobTest, ResetClearsTheRecordAndMarksTheReservedWord) {
  zyn::Job job;
  // Fills the record with non-zero bytes, so a field that Reset misses can't pass by already being
  // zero.
  memset(&job, 0xAB, sizeof(job));
  job.Reset();
  EXPECT_EQ(job.paramCount, 0u);
  EXPECT_EQ(job.inputCount, 0u);
  EXPECT_EQ(job.outputCount, 0u);
  EXPECT_EQ(job.run, nullptr);
  EXPECT_EQ(job.sizeHint, 0u);
  EXPECT_EQ(job.reservedMinusOne, -1);
  EXPECT_EQ(job.reservedWords[0], 0u);
  EXPECT_EQ(job.sharedWords[13], 0u);
}

TEST(JobTest, InputsFillFromTheFrontAndParametersFromTheBack) {
  int a = 0, b = 0;
  zyn::Job job;
  job.Reset();
  job.AddInput(&a, 4);
  job.AddInput(&b, 8);
  // The first argument becomes the low half of the 64-bit word and the second the high half,
  // giving 0x2222222211111111.
  job.PushParam(0x11111111u, 0x22222222u);
  job.PushParam(zyn::PointerParam(&b));

  EXPECT_EQ(job.GetInput(0).data, &a);
  EXPECT_EQ(job.GetInput(1).size, 8u);
  EXPECT_EQ(job.sharedWords[zyn::Job::kSharedEntries - 1], 0x2222222211111111ull) << "first parameter last";
  EXPECT_EQ(job.GetParam(0), 0x2222222211111111ull);
  EXPECT_EQ(zyn::ParamPointer<int>(job.GetParam(1)), &b);
  EXPECT_EQ(job.sharedWords[zyn::Job::kSharedEntries - 2], zyn::PointerParam(&b));
}

TEST(JobTest, CopyFromCopiesOnlyTheEntriesInUse) {
  int block = 0;
  zyn::Job source;
  source.Reset();
  source.AddInput(&block, 4);
  source.PushParam(7);
  source.sizeHint = 0x18000;

  zyn::Job target;
  target.Reset();
  target.sharedWords[5] = 55;  // neither an input nor a parameter of the source
  // The source uses only entry 0 and the last one; copying the whole array would replace the 55
  // with the source's own word.
  target.CopyFrom(source);
  EXPECT_EQ(target.GetInput(0).data, &block);
  EXPECT_EQ(target.GetParam(0), 7u);
  EXPECT_EQ(target.sizeHint, 0x18000u);
  EXPECT_EQ(target.sharedWords[5], 55u);
}

TEST(JobTest, TheSharedEntriesHoldTwentySixInputsAndParametersTogether) {
  int block = 0;
  zyn::Job job;
  job.Reset();
  for (int input = 0; input < 13; ++input) job.AddInput(&block, 1);
  // Thirteen inputs take entries 0 to 12 and thirteen parameters take 25 down to 13, so the two
  // ends meet without overlapping.
  for (int param = 0; param < 13; ++param) job.PushParam(static_cast<uint64_t>(param));
  for (uint32_t input = 0; input < 13; ++input) EXPECT_EQ(job.GetInput(input).data, &block);
  for (uint32_t param = 0; param < 13; ++param) EXPECT_EQ(job.GetParam(param), param);
  for (int output = 0; output < 4; ++output) job.AddOutput(&block, 1);
  EXPECT_EQ(job.outputCount, 4u);
}

TEST(JobDeathTest, OverfullRecordsAreFatal) {
  int block = 0;
  zyn::Job full;
  full.Reset();
  for (int entry = 0; entry < 26; ++entry) full.AddInput(&block, 1);
  // EXPECT_EXIT runs its statement in a child process, so this record still holds 26 entries for
  // the next check.
  EXPECT_EXIT(full.AddInput(&block, 1), testing::ExitedWithCode(1), "Job record full");
  EXPECT_EXIT(full.PushParam(1), testing::ExitedWithCode(1), "Job record full");

  zyn::Job outputs;
  outputs.Reset();
  for (int output = 0; output < 4; ++output) outputs.AddOutput(&block, 1);
  EXPECT_EXIT(outputs.AddOutput(&block, 1), testing::ExitedWithCode(1), "fifth output");
}

// A job kind as later subsystems write them: copies its input to its output through the
// stack scratch, scaled by its parameter.
class JobHarness_ScaledCopy final : public zyn::JobHarness {
 public:
  using JobHarness::JobHarness;
  void Run() override {
    const auto* in = static_cast<const uint8_t*>(job_.GetInput(0).data);
    auto* scratch = static_cast<uint8_t*>(stackScratch_);
    auto* out = static_cast<uint8_t*>(job_.GetOutput(0).data);
    const uint32_t size = job_.GetInput(0).size;
    // The product is cut to its low byte; the largest in the test below, 63 * 3 = 189, still fits.
    for (uint32_t byte = 0; byte < size; ++byte) scratch[byte] = static_cast<uint8_t>(in[byte] * job_.GetParam(0));
    memcpy(out, scratch, size);
  }
};

TEST(JobHarnessTest, RunsTheKindWithItsBlocksParametersAndStackScratch) {
  uint8_t in[64];
  uint8_t out[64] = {};
  for (int byte = 0; byte < 64; ++byte) in[byte] = static_cast<uint8_t>(byte);
  zyn::Job job;
  job.Reset();
  job.AddInput(in, sizeof(in));
  job.AddOutput(out, sizeof(out));
  job.PushParam(3);
  job.stackScratchSize = 48 * 1024;
  job.run = &zyn::RunJobHarness<JobHarness_ScaledCopy>;
  job.run(&job);
  for (int byte = 0; byte < 64; ++byte) EXPECT_EQ(out[byte], static_cast<uint8_t>(byte * 3));
}

TEST(JobHarnessDeathTest, StackScratchAboveTheLimitIsFatal) {
  zyn::Job job;
  job.Reset();
  job.stackScratchSize = zyn::kMaxJobStackScratch + 1;
  // The record has no input or output, so the size check must come before Run, which would read
  // input 0.
  job.run = &zyn::RunJobHarness<JobHarness_ScaledCopy>;
  EXPECT_EXIT(job.run(&job), testing::ExitedWithCode(1), "stack scratch");
}

}  // namespace
