/*
 * Runs the threaded layer over a native file system on real temporary files and checks that bytes
 * arrive complete, in order and on the calling thread, though the reading happens on another one.
 * Data takes one of two paths: it is staged in the layer's own buffers, or it is read straight
 * into memory the receiver offered. Receive and Done run inside Update, WaitForRequest or Sync,
 * which the tests call themselves, and a receiver may wait for another request from within
 * Receive. The last tests cover the events that the file threads signal and wait on.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <thread>
#include <utility>
#include <vector>

#include "engine/core/jobs/Job.h"
#include "engine/file/FileSystemHooks.h"
#include "engine/file/FileUserBufferReceiver.h"
#include "engine/file/MSFileEventManager.h"
#include "engine/file/MSFileSystem.h"
#include "engine/file/MSThreadedFileSystem.h"
#include "tests/engine/file/FileTestSupport.h"

namespace zyn {
namespace {

using test::PatternBytes;
using test::RecordingReceiver;
using test::TempFolder;

// A threaded layer over a native file system reading a temporary folder.
struct ThreadedStack {
  ThreadedStack() : cwd(folder.Path()) {
    // The empty root leaves relative paths relative, so they resolve against the current
    // directory, which cwd has set to the temporary folder.
    native.AddSource("local", "");
    native.SetDefaultSource("local");
    threaded = new MSThreadedFileSystem(&native);
  }
  // The layer works on native, so it has to go before native is destroyed. A test that deletes the
  // layer itself sets the pointer to null, which makes this delete do nothing.
  ~ThreadedStack() { delete threaded; }
  // "big.bin" spans several reads, "small.bin" fits in one; returns both files' bytes.
  std::pair<std::vector<uint8_t>, std::vector<uint8_t>> WriteBigAndSmall() {
    // The five odd bytes keep the file from ending on a block boundary, so the last read is a
    // partial one.
    auto big = PatternBytes(3 * 1024 * 1024 + 5, 1);
    auto small = PatternBytes(777, 2);
    folder.Write("big.bin", big);
    folder.Write("small.bin", small);
    return {std::move(big), std::move(small)};
  }
  FileRequest* Read(RecordingReceiver& receiver, const char* path, int priorityClass = 3) {
    FileRequest* request = threaded->RequestRead(&receiver, path, 0);
    request->Submit(priorityClass);
    return request;
  }
  // Members are built in this order and destroyed in reverse: cwd needs the folder's path, and it
  // must leave the folder before the folder is removed.
  TempFolder folder;
  test::ScopedCurrentDirectory cwd;
  MSFileSystem native;
  MSThreadedFileSystem* threaded;
};

TEST(ThreadedFileSystemTest, DeliversEveryByteOnTheCallingThread) {
  ThreadedStack fs;
  const auto [big, small] = fs.WriteBigAndSmall();
  const std::thread::id mainThread = std::this_thread::get_id();
  bool otherThread = false;
  RecordingReceiver bigReceiver, smallReceiver;
  bigReceiver.onReceive = [&] { otherThread |= std::this_thread::get_id() != mainThread; };
  FileRequest* a = fs.Read(bigReceiver, "big.bin");
  FileRequest* b = fs.Read(smallReceiver, "small.bin");
  // These queries are made with two reads submitted and not yet synced, so they must be answered
  // correctly while the other thread may be using the native system.
  EXPECT_TRUE(fs.threaded->FileExists("small.bin"));
  EXPECT_EQ(fs.threaded->GetFileSize("small.bin"), 777u);
  fs.threaded->Sync();
  EXPECT_FALSE(otherThread);
  EXPECT_EQ(bigReceiver.bytes, big);
  EXPECT_EQ(smallReceiver.bytes, small);
  EXPECT_EQ(bigReceiver.starts, std::vector<uint32_t>{static_cast<uint32_t>(big.size())});
  EXPECT_EQ(a->GetState(), FileRequestState::Done);
  a->Release();
  b->Release();
  // A request on the layer also uses one in the native pool, so both pools must be full again
  // after the release.
  EXPECT_EQ(fs.threaded->GetFreeCount(), kFileRequestPoolSize);
  EXPECT_EQ(fs.native.GetFreeCount(), kFileRequestPoolSize);
}

// Stamps the moment of its first Receive and of its Done on a shared clock.
struct StampingReceiver : RecordingReceiver {
  uint32_t Receive(FileRequest* request, const uint8_t* data, uint32_t count, uint32_t streamOffset,
                   bool* hold) override {
    // The clock is raised before it is stored, so the first stamp is 1 and 0 can stand for not yet
    // happened.
    if (firstReceive == 0) firstReceive = ++*clock;
    return RecordingReceiver::Receive(request, data, count, streamOffset, hold);
  }
  void Done(FileRequest* request) override {
    RecordingReceiver::Done(request);
    doneAt = ++*clock;
  }
  int* clock = nullptr;
  int firstReceive = 0;
  int doneAt = 0;
};

TEST(ThreadedFileSystemTest, BytesReadIntoTheReceiversMemoryAreOfferedThereInOrder) {
  ThreadedStack fs;
  const auto [big, small] = fs.WriteBigAndSmall();
  const std::thread::id mainThread = std::this_thread::get_id();
  bool otherThread = false;
  int clock = 0;
  StampingReceiver inPlace, staged;
  inPlace.clock = staged.clock = &clock;
  // The memory has to be offered before the request is submitted, so that reads can land in it
  // from the start.
  inPlace.OfferStreamBuffer(big.size());
  inPlace.onReceive = staged.onReceive = [&] { otherThread |= std::this_thread::get_id() != mainThread; };
  FileRequest* first = fs.Read(inPlace, "big.bin");
  FileRequest* second = fs.Read(staged, "small.bin");
  fs.threaded->Sync();
  EXPECT_FALSE(otherThread);
  EXPECT_EQ(inPlace.bytes, big);
  EXPECT_EQ(staged.bytes, small);
  for (const RecordingReceiver::Call& call : inPlace.calls) EXPECT_TRUE(call.inPlace) << call.streamOffset;
  for (const RecordingReceiver::Call& call : staged.calls) EXPECT_FALSE(call.inPlace);
  // The small file is staged and could be complete long before the big one, yet its first byte
  // must wait until the earlier request is done.
  EXPECT_GT(staged.firstReceive, inPlace.doneAt) << "ready order holds across both paths";
  first->Release();
  second->Release();
  // The library's own buffer receiver, into a buffer of exactly the file's size.
  auto buffer = std::make_unique<uint8_t[]>(big.size());
  // The bytes are compared right after the call returns, so this helper must not come back before
  // the whole file has been delivered.
  ReadFileStart(fs.threaded, "big.bin", buffer.get(), static_cast<uint32_t>(big.size()));
  EXPECT_EQ(0, memcmp(buffer.get(), big.data(), big.size()));
  EXPECT_EQ(fs.threaded->GetFreeCount(), kFileRequestPoolSize);
  EXPECT_EQ(fs.native.GetFreeCount(), kFileRequestPoolSize);
}

TEST(ThreadedFileSystemTest, AnUnfinishedRequestHoldsBackLaterOnesExceptUrgentOnes) {
  for (int laterClass : {3, 0}) {
    ThreadedStack fs;
    fs.folder.Write("a.bin", PatternBytes(200000));
    fs.folder.Write("b.bin", PatternBytes(1000));
    int clock = 0;
    StampingReceiver a, b;
    a.clock = b.clock = &clock;
    // Ten refusals keep the first request unfinished well past the submission of the second. The
    // loop below makes sure it has been offered bytes before the second one is submitted.
    a.script.assign(10, [](uint32_t, bool*) { return 0u; });  // A cannot finish for a while
    FileRequest* first = fs.Read(a, "a.bin");
    while (a.calls.empty()) fs.threaded->Update();
    FileRequest* second = fs.Read(b, "b.bin", laterClass);
    fs.threaded->Sync();
    if (laterClass == 0) EXPECT_LT(b.doneAt, a.doneAt) << "an urgent request passes";
    else EXPECT_GT(b.firstReceive, a.doneAt) << "a class-3 request waits";
    EXPECT_EQ(b.done, 1);
    first->Release();
    second->Release();
  }
}

TEST(ThreadedFileSystemTest, PartialTakesAndSkipsContinueWhereTheReceiverLeft) {
  ThreadedStack fs;
  const auto file = PatternBytes(3 << 20);
  fs.folder.Write("a.bin", file);
  RecordingReceiver receiver;
  receiver.script = {[](uint32_t count, bool*) { return count / 2; },
                     [](uint32_t count, bool*) { return count + 1000; }};
  FileRequest* request = fs.Read(receiver, "a.bin");
  fs.threaded->WaitForRequest(request);
  request->Release();
  ASSERT_GE(receiver.calls.size(), 3u);
  const auto& calls = receiver.calls;
  EXPECT_EQ(calls[1].streamOffset, calls[0].streamOffset + calls[0].count / 2);
  // If the first offer were 1000 bytes at 0, taking half would put the second at 500. A second
  // offer of 500 bytes answered with 1500 would then put the third at 2000.
  EXPECT_EQ(calls[2].streamOffset, calls[1].streamOffset + calls[1].count + 1000);
  EXPECT_EQ(receiver.bytes.size(), file.size());
  EXPECT_EQ(receiver.bytes.back(), file.back());
  EXPECT_EQ(receiver.done, 1);
}

TEST(ThreadedFileSystemTest, NestedWaitDeliversThroughTheInterruptBufferAndLosesNothing) {
  for (const auto& [takesHalf, inPlace] : {std::pair{false, false}, {true, false}, {false, true}, {true, true}}) {
    ThreadedStack fs;
    const auto outer = PatternBytes(50000, 1);
    const auto inner = PatternBytes(200000, 2);
    fs.folder.Write("outer.bin", outer);
    fs.folder.Write("inner.bin", inner);
    RecordingReceiver outerReceiver, innerReceiver;
    if (inPlace) innerReceiver.OfferStreamBuffer(inner.size());
    // A one-byte offer is taken whole, because half of it rounds down to 0 and would count as a
    // refusal.
    if (takesHalf)
      innerReceiver.script.assign(8, [](uint32_t count, bool*) { return count > 1 ? count / 2 : count; });
    FileRequest* innerRequest = nullptr;
    outerReceiver.onReceive = [&] {
      // The outer receiver may be called more than once, and only its first call may start the
      // nested request.
      if (innerRequest != nullptr) return;
      innerRequest = fs.Read(innerReceiver, "inner.bin");
      fs.threaded->WaitForRequest(innerRequest);  // nested: we are inside Update
      EXPECT_EQ(innerRequest->GetState(), FileRequestState::Done);
    };
    FileRequest* outerRequest = fs.Read(outerReceiver, "outer.bin");
    fs.threaded->WaitForRequest(outerRequest);
    // The outer bytes were still being offered while the nested request was delivered, so a match
    // shows that the nested delivery did not overwrite them.
    EXPECT_EQ(outerReceiver.bytes, outer);
    EXPECT_EQ(innerReceiver.bytes, inner) << "takes half: " << takesHalf << ", in place: " << inPlace;
    // Whatever path the bytes took, a nested delivery never offers more than kInterruptSize at a
    // time.
    for (const RecordingReceiver::Call& call : innerReceiver.calls)
      EXPECT_LE(call.count, ThreadedFileSystem::kInterruptSize);
    outerRequest->Release();
    innerRequest->Release();
  }
}

TEST(ThreadedFileSystemTest, StaysBusyWhileStagedBytesWaitForTheReceiver) {
  ThreadedStack fs;
  fs.folder.Write("a.bin", PatternBytes(5000));
  RecordingReceiver receiver;
  bool accept = false;
  // The answers read the flag by reference, so one assignment later turns refusals into
  // acceptance; the long list outlasts the polling loop.
  receiver.script.assign(1000000, [&](uint32_t count, bool*) { return accept ? count : 0u; });
  FileRequest* request = fs.Read(receiver, "a.bin");
  for (;;) {
    fs.threaded->Update();
    // The other thread works on the native system too, so looking at it directly needs the layer's
    // lock.
    fs.threaded->Lock();
    const bool lowerBusy = fs.native.IsBusy();
    fs.threaded->Unlock();
    if (!lowerBusy) break;
  }
  // The native system has finished, but the 5000 staged bytes have not been taken. If the layer
  // called itself idle here, a caller that polls IsBusy would stop too early.
  EXPECT_TRUE(fs.threaded->IsBusy());
  uint32_t staged = 0;
  EXPECT_NE(fs.threaded->GetBufferedData(request, &staged), nullptr);
  EXPECT_EQ(staged, 5000u);
  accept = true;
  fs.threaded->Sync();
  EXPECT_FALSE(fs.threaded->IsBusy());
  EXPECT_EQ(receiver.done, 1);
  request->Release();
}

TEST(ThreadedFileSystemTest, CancelEndsTheRequestAndTheWaitsKeepTheShellAlive) {
  for (bool inPlace : {false, true}) {
    ThreadedStack fs;
    fs.folder.Write("a.bin", PatternBytes(4 << 20));
    static int keepAlives = 0;
    SetFileWaitKeepAlive([] { ++keepAlives; });
    RecordingReceiver receiver;
    if (inPlace) receiver.OfferStreamBuffer(4 << 20);
    FileRequest* request = fs.Read(receiver, "a.bin");
    // Setting the callback after the submit is early enough, because Receive runs on this thread
    // and only inside the wait below.
    receiver.onReceive = [&] {
      request->Cancel();
      // From here on the memory is the caller's again: no read may land in it.
      if (inPlace) std::fill(receiver.bytes.begin(), receiver.bytes.end(), 0xAA);
    };
    fs.threaded->WaitForRequest(request);
    if (inPlace) {
      // A read that was under way when Cancel was called could still write into the offered
      // memory. All 4194304 fill bytes must survive, so Cancel may return only when no such read
      // can land.
      EXPECT_EQ(std::count(receiver.bytes.begin(), receiver.bytes.end(), 0xAA), 4 << 20);
    }
    EXPECT_EQ(request->GetState(), FileRequestState::Cancelled);
    EXPECT_EQ(receiver.cancelled, 1);
    EXPECT_EQ(receiver.done, 0);
    fs.threaded->Sync();
    EXPECT_GT(keepAlives, 0);
    // The hook is set for the whole process, so it is taken out before the next test can call it.
    SetFileWaitKeepAlive(nullptr);
    request->Release();
    EXPECT_EQ(fs.threaded->GetFreeCount(), kFileRequestPoolSize);
  }
}

TEST(ThreadedFileSystemTest, DestroyingTheLayerWithRequestsInFlightEndsTheThread) {
  ThreadedStack fs;
  fs.folder.Write("a.bin", PatternBytes(4 << 20));
  RecordingReceiver receiver;
  fs.Read(receiver, "a.bin")->Release();
  fs.threaded->Update();
  // The caller's reference is already gone and the 4 MiB read may be under way, so the destructor
  // has to stop the thread and drop the request by itself.
  delete fs.threaded;
  fs.threaded = nullptr;
}

TEST(FileEventManagerDeathTest, ASixtyFifthEventIsFatal) {
  EXPECT_EXIT(
      {
        test::ExitOnFatal();
        MSFileEventManager manager;
        for (int i = 0; i <= MSFileEventManager::kMaxEvents; ++i) manager.CreateEvent();
      },
      testing::ExitedWithCode(3), "Too many file events");
}

TEST(FileEventManagerTest, AJobCarriesTheEventToSignal) {
  MSFileEventManager manager;
  FileEvent* done = manager.CreateEvent();
  Job job;
  job.Reset();
  done->AttachToJob(job);
  // The test plays the job's part: it turns the parameter back into the event and signals it. The
  // signal comes before the wait and is kept, so the wait returns at once.
  FileEvent::FromJobParam(job.GetParam(0))->Signal();
  EXPECT_EQ(manager.WaitForAny(), done);
  done->Release();
}

TEST(FileEventManagerTest, TheEarliestCreatedSignalledEventWins) {
  MSFileEventManager manager;
  FileEvent* quit = manager.CreateEvent();
  FileEvent* wake = manager.CreateEvent();
  wake->Signal();
  quit->Signal();
  // The event created first is returned although the other was signalled first. Returning an event
  // also uses up its signal, so the next call finds the other one.
  EXPECT_EQ(manager.WaitForAny(), quit);
  EXPECT_EQ(manager.WaitForAny(), wake);
  // Looking without blocking takes events the same way and finds none once they are taken.
  EXPECT_EQ(manager.TakeSignalled(), nullptr);
  wake->Signal();
  quit->Signal();
  EXPECT_EQ(manager.TakeSignalled(), quit);
  EXPECT_EQ(manager.TakeSignalled(), wake);
  EXPECT_EQ(manager.TakeSignalled(), nullptr);
  quit->Release();
  wake->Release();
}

}  // namespace
}  // namespace zyn
