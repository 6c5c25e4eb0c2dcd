/*
 * Drives the native file system over scripted sources and checks what reaches the source and the
 * receiver: path resolution, read sizes and alignment, queue order, cancelling, suspending and the
 * fatal errors. A test submits requests, lets WaitForRequest, Sync or Update do the work, and then
 * compares the source's log of reads and open handles with the receiver's log of calls and bytes.
 * Receivers steer the stream through the value they return from Receive, and they can submit
 * further requests from inside it. A request is released by the test once its state has been read.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "engine/core/FatalError.h"
#include "engine/file/FileUserBufferReceiver.h"
#include "engine/file/MSFileSystem.h"
#include "tests/engine/file/FileTestSupport.h"

namespace zyn {
namespace {

using test::PatternBytes;
using test::RecordingReceiver;
using test::ScriptedNative;
using test::ScriptedSource;

TEST(NativeFileSystemTest, ResolvesSourcesByNameAndEverythingElseThroughTheDefault) {
  MSFileSystem native;
  // The root is joined to the rest of the path as it stands, with no separator added. A named
  // source drops its prefix and keeps the backslash after it, so this root needs no trailing
  // slash, while the default source appends the whole path and needs one.
  native.AddSource("native", "/data/native", new ScriptedSource);
  native.AddSource("local", "/data/local/", new ScriptedSource);
  // Source names are matched without regard to case, here and in the paths below.
  native.SetDefaultSource("LOCAL");
  struct Case {
    const char* path;
    const char* resolved;  // null: refused
  } cases[] = {
      {"\\\\native\\data\\x.bin", "/data/native\\data\\x.bin"},
      {"\\\\NATIVE\\data\\x.bin", "/data/native\\data\\x.bin"},
      {"\\\\nat", "/data/local/\\\\nat"},  // shorter than the name: the default source, whole path
      {"pc-w\\x.drm", "/data/local/pc-w\\x.drm"},
      {"C:\\Windows\\win.ini", nullptr},  // drives come from data only by mistake
      {"..\\..\\etc\\passwd", nullptr},
      {"pc-w\\..\\..\\secret", nullptr},
      {"\\\\native\\..\\x", nullptr},
  };
  for (const Case& c : cases) {
    char out[MSFileSystem::kResolvedPathSize];
    MSFileSource* source = native.ResolvePath(c.path, out);
    if (c.resolved == nullptr) {
      EXPECT_EQ(source, nullptr) << c.path;
    } else {
      EXPECT_NE(source, nullptr) << c.path;
      EXPECT_STREQ(out, c.resolved) << c.path;
    }
  }
  char out[MSFileSystem::kResolvedPathSize];
  // A path that does not fit the output buffer is refused as a whole, not cut short, since a cut
  // path could name another file.
  EXPECT_EQ(native.ResolvePath(std::string(300, 'a').c_str(), out), nullptr);
}

TEST(NativeFileSystemTest, EmptyRootRefusesAbsolutePathsFromData) {
  MSFileSystem native;
  // With an empty root the resolved path is the path from the data itself, so a leading slash of
  // either kind would make it absolute. Such paths are refused, and the queries report that as a
  // missing file of size 0.
  native.AddSource("local", "", new ScriptedSource);
  native.SetDefaultSource("local");
  char out[MSFileSystem::kResolvedPathSize];
  EXPECT_EQ(native.ResolvePath("\\etc\\passwd", out), nullptr);
  EXPECT_EQ(native.ResolvePath("/etc/passwd", out), nullptr);
  EXPECT_NE(native.ResolvePath("data\\file.bin", out), nullptr);
  EXPECT_FALSE(native.FileExists("/etc/passwd"));
  EXPECT_EQ(native.GetFileSize("/etc/passwd"), 0u);
}

TEST(NativeFileSystemTest, SmallRequestReadsOneAlignedBlockAndDeliversOnlyItsBytes) {
  ScriptedNative fs;
  const auto file = PatternBytes(10000);
  fs.source->Add("x.bin", file);
  RecordingReceiver receiver;
  FileRequest* request = fs.Read(receiver, "x.bin", 0, 100);
  fs.native.WaitForRequest(request);
  EXPECT_EQ(request->GetState(), FileRequestState::Done);
  request->Release();
  ASSERT_EQ(fs.source->reads.size(), 1u);
  // The 100 bytes asked for are rounded up to one 2048-byte block at the source, while the
  // receiver is told of 100 and gets 100.
  EXPECT_EQ(fs.source->reads[0].count, 2048u);
  EXPECT_EQ(receiver.starts, std::vector<uint32_t>{100});
  ASSERT_EQ(receiver.bytes.size(), 100u);
  EXPECT_EQ(0, memcmp(receiver.bytes.data(), file.data(), 100));
  EXPECT_EQ(receiver.done, 1);
  EXPECT_EQ(fs.source->openHandles, 0);
  EXPECT_EQ(fs.native.GetFreeCount(), kFileRequestPoolSize);
}

TEST(NativeFileSystemTest, ReceiverAnswersShapeTheStream) {
  const auto file = PatternBytes(600000);
  struct Case {
    const char* name;
    // One answer is used up per Receive call, in order. When none is left the receiver takes all
    // it is offered, so each scripted case bends only the first call.
    std::deque<RecordingReceiver::Answer> script;
    uint32_t secondOffset;  // stream offset of the second call
  };
  // The answer moves the stream position from the start of the offer. For a first offer of 1000
  // bytes, an answer of 1100 makes the second call start at 1100, 500 makes it start at 500, and 0
  // offers the same bytes again from 0.
  Case cases[] = {
      {"takes all", {}, 0},
      {"skips 100 more", {[](uint32_t count, bool*) { return count + 100; }}, 0},
      {"takes nothing", {[](uint32_t, bool*) { return 0u; }}, 0},
      {"takes half", {[](uint32_t count, bool*) { return count / 2; }}, 0},
      {"holds", {[](uint32_t, bool* hold) { *hold = true; return 0u; }}, 0},
  };
  for (Case& c : cases) {
    ScriptedNative fs;
    fs.source->Add("x.bin", file);
    fs.source->pollsPerRead = 2;  // some blocks are delivered while the next read is in flight
    RecordingReceiver receiver;
    receiver.script = c.script;
    FileRequest* request = fs.Read(receiver, "x.bin", 0, 0);
    fs.native.WaitForRequest(request);
    request->Release();
    ASSERT_GE(receiver.calls.size(), 2u) << c.name;
    const RecordingReceiver::Call first = receiver.calls[0];
    const RecordingReceiver::Call second = receiver.calls[1];
    if (std::string(c.name) == "skips 100 more") {
      EXPECT_EQ(second.streamOffset, first.count + 100) << c.name;
      // Received bytes are stored at their stream offset, so the skipped range stays as a gap and
      // what follows it is not shifted.
      EXPECT_EQ(0, memcmp(receiver.bytes.data() + first.count + 100, file.data() + first.count + 100, 1000));
    } else if (std::string(c.name) == "takes half") {
      EXPECT_EQ(second.streamOffset, first.count / 2) << c.name;
    } else if (std::string(c.name) != "takes all") {
      EXPECT_EQ(second.streamOffset, 0u) << c.name;  // offered again
    }
    // Every byte that was not skipped arrived at its place.
    EXPECT_EQ(receiver.bytes.size(), file.size()) << c.name;
    for (size_t i = 0; i < file.size(); ++i) {
      if (std::string(c.name) == "skips 100 more" && i >= first.count && i < first.count + 100) continue;
      if (receiver.bytes[i] != file[i]) {
        ADD_FAILURE() << c.name << " differs at " << i;
        break;
      }
    }
    EXPECT_EQ(receiver.done, 1) << c.name;
  }
}

TEST(NativeFileSystemTest, LargeSkipBecomesAnAlignedSeek) {
  ScriptedNative fs;
  const auto file = PatternBytes(4 << 20);
  fs.source->Add("x.bin", file);
  RecordingReceiver receiver;
  receiver.script.push_back([](uint32_t count, bool*) { return count + 300000; });
  FileRequest* request = fs.native.RequestRead(&receiver, "x.bin", 0);
  request->SetSize(static_cast<uint32_t>(file.size()));
  // Short reads leave most of the 300000 skipped bytes unread when the receiver answers, so there
  // is something left to jump over.
  request->SetChunkSize(4096);
  request->Submit(3);
  fs.native.WaitForRequest(request);
  request->Release();
  ASSERT_GE(receiver.calls.size(), 2u);
  // If the first offer were 4096 bytes, the skip would end at 304096. The remainder by 2048 is
  // 992, so the next read would start at 303104 and the receiver would still be called at 304096.
  const uint64_t skipEnd = receiver.calls[0].count + 300000ull;
  // The skipped bytes are never read: the next read starts 2048-aligned just before their end.
  uint64_t readEnd = 0;
  bool seeked = false;
  for (const ScriptedSource::Read& read : fs.source->reads) {
    // A read that starts past the end of the one before it is a seek. Each seek must hit the same
    // aligned position, so a jump to anywhere else fails here.
    if (read.position > readEnd) {
      EXPECT_EQ(read.position, skipEnd - skipEnd % 2048);
      seeked = true;
    }
    readEnd = read.position + read.count;
  }
  EXPECT_TRUE(seeked);
  EXPECT_EQ(receiver.calls[1].streamOffset, skipEnd);
  EXPECT_EQ(receiver.bytes[skipEnd], file[skipEnd]);
  EXPECT_EQ(receiver.bytes.back(), file.back());
}

TEST(NativeFileSystemTest, UrgentRequestInterruptsAndTheOtherResumesIntact) {
  ScriptedNative fs;
  const auto big = PatternBytes(3 << 20, 1);
  const auto small = PatternBytes(5000, 2);
  fs.source->Add("big.bin", big);
  fs.source->Add("small.bin", small);
  RecordingReceiver bigReceiver, smallReceiver;
  FileRequest* urgent = nullptr;
  bigReceiver.onReceive = [&] {
    // Submits the class 0 request once, from inside the background request's first Receive; the
    // null check keeps later calls from submitting it again.
    if (urgent == nullptr) urgent = fs.Read(smallReceiver, "small.bin", 0, 0, 0);
  };
  // Taking only a third leaves a half-used block behind at the moment of the interruption, so the
  // resumed request has to go on from the middle of it.
  bigReceiver.script.push_back([](uint32_t count, bool*) { return count / 3; });
  FileRequest* background = fs.Read(bigReceiver, "big.bin", 0, 0, 3);
  // Only the background request is waited for, so the urgent one must have been completed along
  // the way.
  fs.native.WaitForRequest(background);
  ASSERT_NE(urgent, nullptr);
  EXPECT_EQ(urgent->GetState(), FileRequestState::Done);
  EXPECT_EQ(smallReceiver.bytes, small);
  EXPECT_EQ(bigReceiver.bytes, big);
  // The urgent request was served before the background one went on.
  size_t urgentRead = 0;
  while (fs.source->reads[urgentRead].path != "small.bin") ++urgentRead;
  // At least one read follows the first read of small.bin, so the urgent request was not simply
  // left to the end.
  EXPECT_LT(urgentRead + 1, fs.source->reads.size());
  background->Release();
  urgent->Release();
}

// Records the order in which requests end.
struct OrderedReceiver : RecordingReceiver {
  void Done(FileRequest* request) override {
    RecordingReceiver::Done(request);
    log->push_back(id);
  }
  // Shared by the receivers of one test and owned by the test. It has to be set before a request
  // ends, because Done uses it without a null check.
  std::vector<int>* log = nullptr;
  int id = 0;
};

TEST(NativeFileSystemTest, QueueOrderFollowsClassSequenceAndOffsetsOfOneFile) {
  ScriptedNative fs;
  fs.source->Add("a.bin", PatternBytes(10000));
  fs.source->Add("b.bin", PatternBytes(10000));
  std::vector<int> order;
  OrderedReceiver ordered[4];
  for (int i = 0; i < 4; ++i) {
    ordered[i].log = &order;
    ordered[i].id = i;
  }
  File* file = fs.native.OpenFile("a.bin");
  ASSERT_NE(file, nullptr);
  FileRequest* head = fs.native.RequestRead(&ordered[0], "b.bin", 0);
  // A request made through an open File needs no path. Both requests on a.bin come from this one
  // File, which is what lets their offsets decide between them.
  FileRequest* high = file->RequestRead(&ordered[1], nullptr, 6000);
  FileRequest* low = file->RequestRead(&ordered[2], nullptr, 2000);
  FileRequest* later = fs.native.RequestRead(&ordered[3], "b.bin", 0);
  // Submitted first to an idle system, so it is the request under way and stays ahead of whatever
  // is queued later.
  head->Submit(3);
  high->SetSize(100);
  high->Submit(3);
  low->SetSize(100);
  low->Submit(3);  // same class and sequence, same file, lower offset: goes first
  // The last request gets a higher sequence number than the others and still passes them, because
  // the class is compared before the sequence.
  fs.native.NextSequence();
  later->Submit(2);  // a smaller class passes both, but never the head
  fs.native.Sync();
  EXPECT_EQ(order, (std::vector<int>{0, 3, 2, 1}));
  for (FileRequest* request : {head, high, low, later}) request->Release();
  delete file;
}

TEST(NativeFileSystemTest, SequenceWrapsAndPauseFixesTheKeyOfNewRequests) {
  MSFileSystem native;
  // After kLastSequence steps the counter stands at its highest value, and one more step brings it
  // back to 0.
  for (uint32_t i = 0; i < MSFileSystem::kLastSequence; ++i) native.NextSequence();
  EXPECT_EQ(native.GetSequence(), MSFileSystem::kLastSequence);
  native.NextSequence();
  EXPECT_EQ(native.GetSequence(), 0u);

  ScriptedNative fs;
  fs.source->Add("a.bin", PatternBytes(10));
  std::vector<int> order;
  OrderedReceiver ordered[3];
  for (int i = 0; i < 3; ++i) {
    ordered[i].log = &order;
    ordered[i].id = i;
  }
  fs.native.Pause(kPauseNewRequestPriority, 0);
  EXPECT_TRUE(fs.native.IsPaused(kPauseNewRequestPriority, 0));
  FileRequest* head = fs.Read(ordered[0], "a.bin", 0, 0, 3);
  FileRequest* paused = fs.Read(ordered[1], "a.bin", 0, 0, 5);  // key 0x60000000, not 0xA0000000
  fs.native.Unpause(kPauseNewRequestPriority);
  EXPECT_FALSE(fs.native.IsPaused(kPauseNewRequestPriority, 0));
  // The class sits in the top three bits of the key, so class 4 gives 0x80000000. That is above
  // the 0x60000000 fixed for the paused request, which therefore goes first; with its own class 5
  // it would have had 0xA0000000 and gone last.
  FileRequest* after = fs.Read(ordered[2], "a.bin", 0, 0, 4);
  EXPECT_EQ(paused->GetProgress(), 0.0f);
  fs.native.Sync();
  EXPECT_EQ(order, (std::vector<int>{0, 1, 2}));
  for (FileRequest* request : {head, paused, after}) request->Release();
}

TEST(NativeFileSystemTest, CancelEndsTheRequestAndItsWait) {
  ScriptedNative fs;
  fs.source->Add("a.bin", PatternBytes(100000));
  RecordingReceiver receiver;
  FileRequest* request = fs.Read(receiver, "a.bin", 0, 0);
  // Cancelled before any update has run: the state changes at once, the receiver hears of it
  // exactly once, and Done is not called.
  request->Cancel();
  EXPECT_EQ(request->GetState(), FileRequestState::Cancelled);
  fs.native.WaitForRequest(request);  // ends on Cancelled
  EXPECT_EQ(receiver.cancelled, 1);
  EXPECT_EQ(receiver.done, 0);
  EXPECT_FALSE(fs.native.IsBusy());
  request->Release();
  EXPECT_EQ(fs.native.GetFreeCount(), kFileRequestPoolSize);
}

TEST(NativeFileSystemTest, SourceAskingToIssueAgainRepeatsTheRead) {
  ScriptedNative fs;
  const auto file = PatternBytes(3000);
  fs.source->Add("a.bin", file);
  fs.source->issueAgainAnswers = 1;
  RecordingReceiver receiver;
  FileRequest* request = fs.Read(receiver, "a.bin", 0, 0);
  fs.native.WaitForRequest(request);
  request->Release();
  // The 3000 bytes fit in one read, so the second entry is the repeat. The receiver still gets the
  // bytes only once.
  EXPECT_EQ(fs.source->reads.size(), 2u);
  EXPECT_EQ(receiver.bytes, file);
}

TEST(NativeFileSystemTest, SuspendClosesHandlesAndResumeReopensThem) {
  ScriptedNative fs;
  fs.source->Add("a.bin", PatternBytes(5000));
  File* file = fs.native.OpenFile("a.bin");
  EXPECT_EQ(fs.source->openHandles, 1);
  fs.native.Pause(kPauseSuspendHandles, 0);
  EXPECT_TRUE(fs.native.IsSuspended());
  EXPECT_EQ(fs.source->openHandles, 0);
  RecordingReceiver receiver;
  FileRequest* request = file->RequestRead(&receiver, nullptr, 0);
  request->Submit(3);
  fs.native.Update();
  EXPECT_EQ(receiver.starts.size(), 0u);  // nothing runs while suspended
  // Suspensions are counted. The pause made one and this call makes two, Resume takes one away,
  // and the Unpause below takes the last, which reopens the handle and lets the queued request
  // run.
  fs.native.Suspend();
  EXPECT_TRUE(fs.native.Resume());  // still suspended once
  EXPECT_TRUE(fs.native.IsSuspended());
  fs.native.Unpause(kPauseSuspendHandles);
  EXPECT_FALSE(fs.native.IsSuspended());
  EXPECT_EQ(fs.source->openHandles, 1);
  fs.native.WaitForRequest(request);
  EXPECT_EQ(receiver.bytes.size(), 5000u);
  EXPECT_EQ(file->GetSize(), 5000u);
  request->Release();
  delete file;
  EXPECT_EQ(fs.source->openHandles, 0);
}

TEST(NativeFileSystemTest, AFailedResumeStaysSuspendedAndARetryLeaksNoHandle) {
  ScriptedNative fs;
  fs.source->Add("a.bin", PatternBytes(10));
  fs.source->Add("b.bin", PatternBytes(10));
  File* a = fs.native.OpenFile("a.bin");
  File* b = fs.native.OpenFile("b.bin");
  fs.native.Suspend();
  // With a.bin gone its handle cannot be reopened, so Resume reports failure and the suspension
  // stays in force.
  fs.source->Remove("a.bin");
  EXPECT_FALSE(fs.native.Resume());
  EXPECT_TRUE(fs.native.IsSuspended());
  fs.source->Add("a.bin", PatternBytes(10));
  EXPECT_TRUE(fs.native.Resume());
  EXPECT_FALSE(fs.native.IsSuspended());
  // One handle for each open File. Had the failed Resume opened b.bin and kept that handle, the
  // retry would have brought the count to 3.
  EXPECT_EQ(fs.source->openHandles, 2);
  delete a;
  delete b;
  EXPECT_EQ(fs.source->openHandles, 0);
}

TEST(NativeFileSystemTest, ChunkSizeZeroSelectsOneMebibyte) {
  ScriptedNative fs;
  fs.source->Add("a.bin", PatternBytes(2 << 20));
  RecordingReceiver receiver;
  FileRequest* request = fs.native.RequestRead(&receiver, "a.bin", 0);
  request->SetChunkSize(4096);
  // Setting 4096 first proves that 0 puts the default back and does not merely leave the previous
  // value alone.
  request->SetChunkSize(0);
  request->Submit(3);
  fs.native.WaitForRequest(request);
  request->Release();
  // The first read is kept small for a receiver that may yet offer memory (this one never
  // does); from the second on the chunk size, capped at the largest read, rules.
  ASSERT_GE(fs.source->reads.size(), 2u);
  EXPECT_EQ(fs.source->reads[0].count, MSFileSystem::kLargestReadBeforeMemory);
  EXPECT_EQ(fs.source->reads[1].count, MSFileSystem::kLargestRead);
}

TEST(NativeFileSystemDeathTest, FatalPaths) {
  struct Case {
    const char* name;
    std::function<void()> run;
    const char* message;
  } cases[] = {
      {"missing file",
       [] {
         ScriptedNative fs;
         RecordingReceiver receiver;
         fs.native.WaitForRequest(fs.Read(receiver, "missing.bin", 0, 0));
       },
       "Can't open file missing.bin"},
      {"refused path",
       [] {
         ScriptedNative fs;
         RecordingReceiver receiver;
         fs.native.WaitForRequest(fs.Read(receiver, "..\\up.bin", 0, 0));
       },
       "Can't open file \\.\\.\\\\up.bin"},
      {"open file of a missing file", [] { ScriptedNative().native.OpenFile("missing.bin"); },
       "Failed to open missing.bin"},
      {"file shorter than the request",
       [] {
         ScriptedNative fs;
         fs.source->Add("short.bin", PatternBytes(10));
         RecordingReceiver receiver;
         fs.native.WaitForRequest(fs.Read(receiver, "short.bin", 0, 5000));
       },
       "Unexpected end of file short.bin"},
      {"exhausted pool",
       [] {
         ScriptedNative fs;
         RecordingReceiver receiver;
         // The requests are not released, so the pool runs dry and the one beyond
         // kFileRequestPoolSize is fatal.
         for (uint32_t i = 0; i <= kFileRequestPoolSize; ++i) fs.native.RequestRead(&receiver, "a", 0);
       },
       "File request pool exhausted"},
      {"priority class", [] {
         ScriptedNative fs;
         RecordingReceiver receiver;
         // Three bits of the key hold classes 0 to 7, so 8 is the first value that does not fit.
         fs.native.RequestRead(&receiver, "a", 0)->Submit(8);
       },
       "priority class 8"},
  };
  for (Case& c : cases) {
    // Each case runs in a child process, so a fatal error ends only that child; exit code 3
    // together with the message tells it from a crash.
    EXPECT_EXIT(
        {
          test::ExitOnFatal();
          c.run();
        },
        testing::ExitedWithCode(3), c.message)
        << c.name;
  }
}

}  // namespace
}  // namespace zyn
