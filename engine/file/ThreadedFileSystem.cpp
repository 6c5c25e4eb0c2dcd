/*
 * Puts a lock and a file-system thread between callers and a lower file system. The thread updates
 * the lower system, whose callbacks stage bytes and queue requests as pending; the main thread's
 * Update then passes bytes and endings to the callers' receivers. Both sides share the lists and
 * buffers under one lock, which a thread must be able to take again while holding it, as receivers
 * call back in from Update. A receiver that waits for another request gets that request's bytes
 * through a separate interrupt buffer. CreateEvents has to come before the thread loop and Update.
 */
#include "engine/file/ThreadedFileSystem.h"

#include <cstdio>
#include <cstring>

#include "engine/core/FatalError.h"
#include "engine/file/FileSystemHooks.h"
#include "platform/system/Clock.h"
#include "platform/threads/Thread.h"

namespace zyn {

// Pairs one caller's request with one lower request. The next pointer links it into the free list
// or, from Submit until the lower request ends, into the submitted list.
class ThreadedFileSystem::Request final : public FileRequest {
 public:
  void AddRef() override {
    owner->Lock();
    ++referenceCount;
    owner->Unlock();
  }
  // The owner handles this because the last release returns the slot to the pool instead of
  // deleting it.
  void Release() override { owner->Release(this); }
  void SetExtraWord(uint32_t word) override { Locked([&] { lower->SetExtraWord(word); }); }
  void SetSize(uint32_t bytes) override { Locked([&] { lower->SetSize(bytes); }); }
  void SetEmpty() override { Locked([&] { lower->SetEmpty(); }); }
  void SetChunkSize(uint32_t bytes) override { Locked([&] { lower->SetChunkSize(bytes); }); }
  // This state follows delivery, not reading: the lower request may be done while this one still
  // says Queued or Reading.
  FileRequestState GetState() override { return state; }
  void Submit(int priorityClass) override { owner->Submit(this, priorityClass); }
  void Cancel() override { owner->Cancel(this); }
  float GetProgress() override { return lower->GetProgress(); }

  template <typename Action>
  void Locked(Action action) {
    owner->Lock();
    action();
    owner->Unlock();
  }

  ThreadedFileSystem* owner = nullptr;
  FileRequest* lower = nullptr;
  FileReceiver* receiver = nullptr;
  Request* next = nullptr;
  int32_t referenceCount = 0;
  FileRequestState state = FileRequestState::Unsubmitted;
  int priorityClass = kDefaultPriorityClass;
  bool started = false;
  // The lower request has ended, but staged bytes may still await delivery; ended follows once the
  // receiver is told.
  bool finished = false;
  // Keeps a request from taking two slots in pending_.
  bool inPending = false;
  bool delivering = false;  // an outer Update is inside this request's receiver
  bool submitted = false;
  bool ended = false;  // the receiver's Done or Cancelled has been called
  // Undelivered bytes as one contiguous run, or null when there are none.
  uint8_t* stagedData = nullptr;
  uint32_t stagedLength = 0;
  // The caller's receiver's memory for the stream (asked on the main thread when the request
  // was made), and whether the staged bytes lie there rather than in the staging buffer.
  uint8_t* streamBuffer = nullptr;
  bool stagedInPlace = false;
  uint32_t totalSize = 0;
  // Stream position of the first staged byte.
  uint32_t nextStreamOffset = 0;
  // Bytes the receiver consumed beyond those it was offered; the next block from below loses this
  // many at its start.
  uint32_t skip = 0;
};

// One instance serves all lower requests, so the callbacks find the wrapper by looking up its
// lower request in the submitted list.
class ThreadedFileSystem::Receiver final : public FileReceiver {
 public:
  explicit Receiver(ThreadedFileSystem* owner) : owner_(owner) {}
  uint32_t Receive(FileRequest* lower, const uint8_t* data, uint32_t count, uint32_t streamOffset,
                   bool* /*hold*/) override {
    return owner_->ReceiveOnThread(lower, data, count, streamOffset);
  }
  void Start(FileRequest* lower, uint32_t totalSize) override { owner_->StartOnThread(lower, totalSize); }
  uint8_t* GetStreamBuffer(FileRequest* lower) override { return owner_->StreamBufferOnThread(lower); }
  void Cancelled(FileRequest* lower) override { owner_->EndOnThread(lower); }
  void Done(FileRequest* lower) override { owner_->EndOnThread(lower); }

 private:
  ThreadedFileSystem* owner_;
};

// Owns the lower file, but reads through the wrapper's RequestRead with its own copy of the path,
// so that these reads are staged and delivered like others.
class ThreadedFileSystem::File final : public zyn::File {
 public:
  File(ThreadedFileSystem* owner, zyn::File* lower, const char* path) : owner_(owner), lower_(lower) {
    snprintf(path_, sizeof(path_), "%s", path);
  }
  FileRequest* RequestRead(FileReceiver* receiver, const char* /*path*/, uint32_t startOffset) override {
    return owner_->RequestRead(receiver, path_, startOffset);
  }
  uint32_t GetSize() override { return lower_->GetSize(); }
  ~File() override { delete lower_; }

 private:
  ThreadedFileSystem* owner_;
  zyn::File* lower_;
  char path_[kMaxPathLength + 1];
};

namespace {
// Done, or cancelled and either never submitted or told so through its receiver.
bool HasEnded(const ThreadedFileSystem::Request* request);
}  // namespace

namespace {
// Cancel sets the state at once while the receiver hears of it in a later Update. A wait that
// looked at the state alone would return with that callback still to come.
bool HasEnded(const ThreadedFileSystem::Request* request) {
  return request->state == FileRequestState::Done ||
         (request->state == FileRequestState::Cancelled && (!request->submitted || request->ended));
}
}  // namespace

ThreadedFileSystem::ThreadedFileSystem(FileSystem* lower) : lower_(lower) {
  pool_ = new Request[kFileRequestPoolSize];
  for (uint32_t i = 0; i < kFileRequestPoolSize; ++i) {
    pool_[i].owner = this;
    pool_[i].next = i + 1 < kFileRequestPoolSize ? &pool_[i + 1] : nullptr;
  }
  freeHead_ = &pool_[0];
  receiver_ = new Receiver(this);
  staging_ = new uint8_t[kStagingSize];
  // One slot per pool request is enough, since a request is pending at most once and the holes
  // left by RemovePending are closed again.
  pending_ = new Request*[kFileRequestPoolSize];
  interrupt_ = new uint8_t[kInterruptSize];
}

// The thread loop must have returned by now, as its callbacks use these buffers. The lower file
// system is not deleted here.
ThreadedFileSystem::~ThreadedFileSystem() {
  delete[] interrupt_;
  delete[] pending_;
  delete[] staging_;
  delete receiver_;
  delete[] pool_;
}

void ThreadedFileSystem::CreateEvents(FileEventManager* manager) {
  // The quit event first: a wait returns the earliest created of several signalled events.
  quitEvent_ = manager->CreateEvent();
  wakeEvent_ = manager->CreateEvent();
  // The lower file system gets the same manager, so the loop's single wait can also cover events
  // created below.
  lower_->SetEventManager(manager);
}

void ThreadedFileSystem::RunThreadLoop(FileEventManager* manager) {
  for (;;) {
    Lock();
    // Callbacks made from here run with the lock held, which is why they merely note a delivery
    // and leave the signal until after Unlock.
    lower_->Update();
    const bool busy = lower_->IsBusy();
    Unlock();
    // Signalled once the lock is free, so the woken main thread does not block on it.
    SignalNotedDelivery();
    // A job a layer below queued for the workers (unpacking, most often), run here outside
    // the lock so that the main thread's file calls never wait for it; then the next pass.
    if (busy && lower_->RunQueuedJob()) continue;
    // While work is outstanding the next event (a finished read, most often) comes soon:
    // look for it a while before sleeping, as a sleep and a wake-up cost more than a read.
    FileEvent* event = busy ? SpinForEvent(manager) : nullptr;
    if (event == nullptr) event = manager->WaitForAny();
    if (event == quitEvent_) return;
  }
}

// Looks at least once, then polls until kSpinMicroseconds have passed, yielding between tries.
// Null sends the caller on to the blocking wait.
FileEvent* ThreadedFileSystem::SpinForEvent(FileEventManager* manager) {
  const uint64_t start = platform::ReadMonotonicMicroseconds();
  do {
    if (FileEvent* event = manager->TakeSignalled()) return event;
    platform::YieldThread();
  } while (platform::ReadMonotonicMicroseconds() - start < kSpinMicroseconds);
  return nullptr;
}

void ThreadedFileSystem::SignalQuit() { quitEvent_->Signal(); }

void ThreadedFileSystem::ReleaseEvents() {
  // The events are null when CreateEvents never ran, and are cleared below so that a second call
  // does nothing.
  if (quitEvent_ != nullptr) quitEvent_->Release();
  if (wakeEvent_ != nullptr) wakeEvent_->Release();
  quitEvent_ = wakeEvent_ = nullptr;
}

// The caller holds the lock. A slot comes back from the pool with its old contents, so a per-use
// field added to Request has to be reset here too.
ThreadedFileSystem::Request* ThreadedFileSystem::TakeFreeRequest(FileRequest* lower, FileReceiver* receiver) {
  Request* request = freeHead_;
  if (request == nullptr)
    FatalError("File request pool exhausted (%u requests in use)\n", kFileRequestPoolSize);
  freeHead_ = request->next;
  --freeCount_;
  request->next = nullptr;
  request->receiver = receiver;
  request->lower = lower;
  request->state = FileRequestState::Unsubmitted;
  request->started = request->finished = request->inPending = request->delivering = false;
  request->submitted = request->ended = false;
  request->stagedData = nullptr;
  request->stagedLength = request->totalSize = request->nextStreamOffset = request->skip = 0;
  request->stagedInPlace = false;
  // One reference is the caller's; the other stands for the end still to be reported and is
  // dropped by EndRequest. A caller may therefore release early without the slot being reused
  // during delivery.
  request->referenceCount = 2;
  request->priorityClass = kDefaultPriorityClass;
  request->SetUserData(0);
  // Asked after the reset, because the receiver is handed the request itself and must not see
  // fields from its last use.
  request->streamBuffer = receiver != nullptr ? receiver->GetStreamBuffer(request) : nullptr;
  return request;
}

// The lower request reports to the shared receiver_, while the caller's receiver is kept in the
// wrapper for Update to call. A null from below is passed on and uses no pool slot.
FileRequest* ThreadedFileSystem::RequestRead(FileReceiver* receiver, const char* path, uint32_t startOffset) {
  Lock();
  FileRequest* lower = lower_->RequestRead(receiver_, path, startOffset);
  Request* request = lower != nullptr ? TakeFreeRequest(lower, receiver) : nullptr;
  Unlock();
  return request;
}

FileRequest* ThreadedFileSystem::RequestReadDirect(FileReceiver* receiver, const DirectLocation& location,
                                                   uint32_t startOffset) {
  Lock();
  FileRequest* lower = lower_->RequestReadDirect(receiver_, location, startOffset);
  Request* request = lower != nullptr ? TakeFreeRequest(lower, receiver) : nullptr;
  Unlock();
  return request;
}

// Counts down from two: the last release also lets go of the lower request and puts the slot at
// the head of the free list, so the very next request may reuse the same address.
void ThreadedFileSystem::Release(Request* request) {
  Lock();
  if (--request->referenceCount == 0) {
    request->lower->Release();
    request->lower = nullptr;
    request->state = FileRequestState::Unsubmitted;
    request->next = freeHead_;
    freeHead_ = request;
    ++freeCount_;
  }
  Unlock();
}

void ThreadedFileSystem::Submit(Request* request, int priorityClass) {
  CheckPriorityClass(priorityClass);
  Lock();
  request->priorityClass = priorityClass;
  request->state = FileRequestState::Queued;
  request->submitted = true;
  // Listed before the lower Submit, because callbacks look the request up here and bytes for an
  // unlisted request are dropped.
  request->next = submittedHead_;
  submittedHead_ = request;
  request->lower->Submit(priorityClass);
  Unlock();
}

// The receiver is not called from here. Its Cancelled comes from a later Update, after the lower
// request has reported its end; a request that was never submitted gets no such call.
void ThreadedFileSystem::Cancel(Request* request) {
  Lock();
  request->state = FileRequestState::Cancelled;
  request->lower->Cancel();
  Unlock();
}

// Needs the lock held. Returns null once the end has been reported, as EndOnThread unlinks the
// request.
ThreadedFileSystem::Request* ThreadedFileSystem::FindSubmitted(FileRequest* lower) {
  for (Request* request = submittedHead_; request != nullptr; request = request->next)
    if (request->lower == lower) return request;
  return nullptr;
}

void ThreadedFileSystem::AddPending(Request* request) {
  if (request->inPending) return;
  if (pendingCount_ == kFileRequestPoolSize) {
    // Holes left by nested updates: close them (the order is kept).
    uint32_t kept = 0;
    // Slots A, hole, B become A, B with a count of 2.
    for (uint32_t i = 0; i < pendingCount_; ++i)
      if (pending_[i] != nullptr) pending_[kept++] = pending_[i];
    pendingCount_ = kept;
  }
  pending_[pendingCount_++] = request;
  request->inPending = true;
}

// Stores the size only; the receiver's Start is called on the main thread, just before the first
// bytes or the end.
void ThreadedFileSystem::StartOnThread(FileRequest* lower, uint32_t size) {
  Lock();
  if (Request* request = FindSubmitted(lower)) request->totalSize = size;
  Unlock();
}

// Answers with the pointer obtained when the request was made, so the caller's receiver is not
// called on this thread.
uint8_t* ThreadedFileSystem::StreamBufferOnThread(FileRequest* lower) {
  Lock();
  const Request* request = FindSubmitted(lower);
  uint8_t* buffer = request != nullptr ? request->streamBuffer : nullptr;
  Unlock();
  return buffer;
}

// Serves both Done and Cancelled from below; EndRequest tells them apart by the request's state.
void ThreadedFileSystem::EndOnThread(FileRequest* lower) {
  Lock();
  Request** link = &submittedHead_;
  while (*link != nullptr && (*link)->lower != lower) link = &(*link)->next;
  if (Request* request = *link) {
    *link = request->next;
    request->next = nullptr;
    request->finished = true;
    // Does nothing when staged bytes already hold a place in the queue; Update delivers those
    // first and then ends the request.
    AddPending(request);
  }
  Unlock();
  NoteDelivery();
}

// Returns how many bytes are consumed, counted from the start of the block. A result below count
// leaves the rest with the lower layer to offer again; one above count asks it to skip ahead.
uint32_t ThreadedFileSystem::ReceiveOnThread(FileRequest* lower, const uint8_t* data, uint32_t count,
                                             uint32_t streamOffset) {
  Lock();
  Request* request = FindSubmitted(lower);
  if (request == nullptr) {
    Unlock();
    return count;
  }
  const uint32_t skip = request->skip;
  request->skip = 0;
  // The skip covers the whole block: with a skip of 500 and a count of 200, 500 is returned and
  // the lower layer skips the other 300.
  if (skip >= count) {
    Unlock();
    return skip;
  }
  // A nested wait takes its request's bytes through the interrupt buffer, unless staged bytes
  // of that request come first in the stream.
  if (updateDepth_ != 0 && request == waitedRequest_ && request->stagedData == nullptr) {
    if (interruptLength_ != 0) {
      // The buffer still holds an undelivered block. The skip is put back so that this block is
      // trimmed correctly when it is offered again.
      request->skip = skip;
      Unlock();
      return 0;
    }
    // With a skip of 10 and a count of 100, up to 90 bytes are copied, stamped with stream offset
    // + 10, and 100 is returned if they all fit.
    uint32_t length = count - skip;
    if (length > kInterruptSize) length = kInterruptSize;
    memcpy(interrupt_, data + skip, length);
    interruptLength_ = length;
    interruptOffset_ = streamOffset + skip;
    Unlock();
    NoteDelivery();
    return skip + length;
  }
  // Bytes read straight into the caller's memory stay there: they are staged in place.
  const bool inPlace = request->streamBuffer != nullptr && data == request->streamBuffer + streamOffset;
  uint8_t* destination = inPlace ? request->streamBuffer + streamOffset + skip : staging_ + stagingFill_;
  // New bytes must land directly behind the staged run. If A holds 0 to 99 and B 100 to 149, more
  // of A would go to 150 instead of 100, so it is refused until A's run has been delivered.
  if (request->stagedData != nullptr &&
      (request->stagedInPlace != inPlace || request->stagedData + request->stagedLength != destination)) {
    Unlock();
    return skip;
  }
  count -= skip;
  // Delivered bytes free no space by themselves; stagingFill_ shrinks only in CompactStaging.
  const uint32_t space = kStagingSize - stagingFill_;
  if (!inPlace && count > space) {
    // Staging is not compacted before the outermost Update finishes, and that Update is itself
    // held up by the nested wait. Class 0 bytes that do not fit could then block the awaited
    // request for good, so the program stops here.
    if (updateDepth_ != 0 && waitedRequest_ != nullptr &&
        waitedRequest_->lower->GetState() != FileRequestState::Done && request->priorityClass == 0)
      FatalError("unable to complete request before reentrant (interrupt) request. the game would hang!");
    count = space;
  }
  if (count > 0) {
    if (!inPlace) {
      memcpy(destination, data + skip, count);
      stagingFill_ += count;
    }
    if (request->stagedData == nullptr) {
      request->stagedInPlace = inPlace;
      request->stagedData = destination;
      request->stagedLength = count;
      request->nextStreamOffset = streamOffset + skip;
      // Queued at the moment its run begins, so that pending order matches the order of the blocks
      // in staging, on which CompactStaging relies.
      AddPending(request);
    } else {
      request->stagedLength += count;
    }
  }
  Unlock();
  if (count > 0) NoteDelivery();
  return skip + count;
}

// Leaves a hole instead of shifting the entries, because one or more Update passes may be walking
// the array by index.
void ThreadedFileSystem::RemovePending(Request* request) {
  for (uint32_t i = 0; i < pendingCount_; ++i) {
    if (pending_[i] == request) {
      pending_[i] = nullptr;
      break;
    }
  }
  request->inPending = false;
}

void ThreadedFileSystem::DeliverStaged(Request* request) {
  if (!request->started) {
    // Set before the call, so that an Update nested in Start cannot start the request twice.
    request->started = true;
    request->state = FileRequestState::Reading;
    request->receiver->Start(request, request->totalSize);
  }
  const uint32_t offered = request->stagedLength;
  bool hold = false;
  // Makes a nested Update pass over this request, so that its receiver is not entered again with
  // the same bytes.
  request->delivering = true;
  const uint32_t taken =
      request->receiver->Receive(request, request->stagedData, offered, request->nextStreamOffset, &hold);
  request->delivering = false;
  request->nextStreamOffset += taken;
  // If 60 of 100 bytes are taken, the other 40 stay staged and the request keeps its place in the
  // queue.
  if (taken < offered) {
    request->stagedData += taken;
    request->stagedLength -= taken;
    request->skip = 0;
    return;
  }
  request->stagedData = nullptr;
  request->stagedLength = 0;
  // If 130 are taken of 100 offered, the skip becomes 30 and ReceiveOnThread drops those bytes
  // from the next block.
  request->skip = taken - offered;
  RemovePending(request);
}

void ThreadedFileSystem::EndRequest(Request* request) {
  // Taken off the queue before any callback, so that an Update nested in one cannot end the
  // request again.
  RemovePending(request);
  request->ended = true;
  if (request->state == FileRequestState::Cancelled) {
    request->receiver->Cancelled(request);
  } else {
    if (!request->started) {
      // An empty stream still starts before it ends.
      request->started = true;
      request->receiver->Start(request, request->totalSize);
    }
    // Set before the callback, so that the receiver sees a finished request and a wait for it
    // returns at once.
    request->state = FileRequestState::Done;
    request->receiver->Done(request);
  }
  // Drops the reference held for the end. The slot may go back to the pool here, so the request
  // must not be touched afterwards.
  Release(request);
}

// Run by the outermost Update alone: in a nested pass it would move bytes an outer receiver is
// still reading and shift the entries an outer loop is walking.
void ThreadedFileSystem::CompactStaging() {
  uint32_t kept = 0;
  for (uint32_t i = 0; i < pendingCount_; ++i)
    if (pending_[i] != nullptr) pending_[kept++] = pending_[i];
  pendingCount_ = kept;
  // Staged blocks lie in pending order, so moving each down never overwrites a later one.
  stagingFill_ = 0;
  for (uint32_t i = 0; i < pendingCount_; ++i) {
    Request* request = pending_[i];
    // Blocks staged in place lie in the caller's memory and take no staging space.
    if (request->stagedData == nullptr || request->stagedInPlace) continue;
    uint8_t* destination = staging_ + stagingFill_;
    // Source and target may overlap, as when 100 bytes move from offset 60 to 0, hence memmove.
    if (request->stagedData != destination) memmove(destination, request->stagedData, request->stagedLength);
    request->stagedData = destination;
    stagingFill_ += request->stagedLength;
  }
}

void ThreadedFileSystem::Update() {
  // The depth changes under the lock: the file-system thread's receiver reads it.
  Lock();
  const bool nested = updateDepth_ > 0;
  ++updateDepth_;
  // Submit signals nothing itself, so this is what wakes a sleeping thread for new requests. Its
  // pass has to wait for the lock held here.
  wakeEvent_->Signal();
  // Keeps deliveries in order. Once a request is left unfinished, later ones wait unless they are
  // class 0 or the awaited one: with A and B of class 2 and C of class 0, an unfinished A holds
  // back B but not C. A nested pass starts out blocked.
  bool blocked = nested;
  for (uint32_t i = 0; i < pendingCount_; ++i) {
    Request* request = pending_[i];
    if (request == nullptr || request->delivering) continue;
    // Bytes staged before a cancel are discarded. If the lower request has not ended yet, the
    // request leaves the queue, and EndOnThread adds it again to report the cancellation.
    if (request->state == FileRequestState::Cancelled && request->stagedData != nullptr) {
      request->stagedData = nullptr;
      request->stagedLength = 0;
      if (!request->finished) {
        RemovePending(request);
        continue;
      }
    }
    if (blocked && request->priorityClass != 0 && request != waitedRequest_) continue;
    if (request->stagedData != nullptr) DeliverStaged(request);
    // The end must come after the last bytes, so staged data or a filled interrupt buffer
    // postpones it.
    if (!request->finished || request->stagedData != nullptr ||
        (request == waitedRequest_ && interruptLength_ != 0)) {
      blocked = true;
      continue;
    }
    EndRequest(request);
  }
  if (!nested) CompactStaging();
  --updateDepth_;
  Unlock();
}

// Counterpart of DeliverStaged for the awaited request; the caller holds the lock. An excess is
// turned into a skip here as well.
void ThreadedFileSystem::DeliverInterruptBuffer(Request* request) {
  if (!request->started) {
    request->started = true;
    request->state = FileRequestState::Reading;
    request->receiver->Start(request, request->totalSize);
  }
  bool hold = false;
  const uint32_t taken = request->receiver->Receive(request, interrupt_, interruptLength_, interruptOffset_, &hold);
  if (taken >= interruptLength_) {
    request->skip = taken - interruptLength_;
    request->nextStreamOffset = interruptOffset_ + taken;
    interruptLength_ = 0;
    return;
  }
  // Bytes not taken stay for the next delivery.
  memmove(interrupt_, interrupt_ + taken, interruptLength_ - taken);
  // If 30 of 80 bytes are taken, 50 remain at the front of the buffer and the offset advances by
  // 30.
  interruptLength_ -= taken;
  interruptOffset_ += taken;
  request->nextStreamOffset = interruptOffset_;
}

// The flag only decides whether the main thread is woken: the staged bytes and the ended
// requests reach it through the lock its Update takes, so release and acquire are enough.
void ThreadedFileSystem::NoteDelivery() { deliveryToSignal_.store(true, std::memory_order_release); }

void ThreadedFileSystem::SignalNotedDelivery() {
  // Whoever takes the flag (this pass or a waiting main thread) acts on it; the other sees false.
  if (deliveryToSignal_.exchange(false, std::memory_order_acq_rel)) delivered_.Signal();
}

void ThreadedFileSystem::WaitForDelivery(uint32_t milliseconds) {
  // A delivery noted by a pass that has not signalled yet ends the wait at once.
  if (deliveryToSignal_.exchange(false, std::memory_order_acq_rel)) return;
  // The wait is bounded, and callers check their own condition again afterwards, since a delivery
  // may belong to another request.
  delivered_.Wait(milliseconds);
}

// Calls Update itself, because callbacks are made from there and a plain sleep would never see the
// request end. The request must come from this file system, as the cast is unchecked.
void ThreadedFileSystem::WaitForRequest(FileRequest* fileRequest) {
  auto* request = static_cast<Request*>(fileRequest);
  if (updateDepth_ == 0) {
    while (!HasEnded(request)) {
      CallFileWaitKeepAlive();
      Update();
      if (!HasEnded(request)) WaitForDelivery(kPlainWaitMs);
    }
    return;
  }
  // Nested: called from a receiver inside Update, which holds the lock once.
  Request* outerWaited = waitedRequest_;
  while (!HasEnded(request)) {
    waitedRequest_ = request;
    Update();
    if (HasEnded(request)) break;
    // The lock of the outer Update has to be let go during the wait, or the file-system thread
    // could not stage the bytes being waited for.
    Unlock();
    WaitForDelivery(kNestedWaitMs);
    Lock();
    // Update does not deliver from the interrupt buffer, and a filled buffer holds back the
    // request's end, so it is emptied here before the next round.
    if (interruptLength_ != 0) DeliverInterruptBuffer(request);
  }
  // Waits can nest, so the outer wait's request becomes the awaited one again.
  waitedRequest_ = outerWaited;
  interruptLength_ = 0;
}

// Staged bytes and unreported endings count as busy even when the lower system is idle; otherwise
// Sync could return before receivers had them.
bool ThreadedFileSystem::IsBusy() {
  Lock();
  bool busy = false;
  for (uint32_t i = 0; i < pendingCount_ && !busy; ++i) busy = pending_[i] != nullptr;
  busy = busy || lower_->IsBusy();
  Unlock();
  return busy;
}

// Not for use inside Receive: the request being delivered stays pending until its receiver
// returns, so the loop would not end.
void ThreadedFileSystem::Sync() {
  while (IsBusy()) {
    CallFileWaitKeepAlive();
    Update();
    // The update that ended the last request ends the wait too.
    if (IsBusy()) WaitForDelivery(kPlainWaitMs);
  }
}

// Shows the staged bytes without consuming them. The pointer holds only until the next Update,
// which may deliver or move them; with nothing staged it is null and the count is 0.
const uint8_t* ThreadedFileSystem::GetBufferedData(FileRequest* fileRequest, uint32_t* count) {
  auto* request = static_cast<Request*>(fileRequest);
  Lock();
  *count = request->stagedData != nullptr ? request->stagedLength : 0;
  const uint8_t* data = request->stagedData;
  Unlock();
  return data;
}

zyn::File* ThreadedFileSystem::OpenFile(const char* path) {
  Lock();
  zyn::File* lower = lower_->OpenFile(path);
  // The wrapper takes over the lower file and deletes it in its destructor.
  zyn::File* file = lower != nullptr ? new File(this, lower, path) : nullptr;
  Unlock();
  return file;
}

// Plain forwards to the lower file system, under the lock.
#define ZYN_LOCKED_FORWARD(expression) \
  Lock();                              \
  auto result = (expression);          \
  Unlock();                            \
  return result

// The macro expands to several statements ending in a return, so it has to be the whole function
// body.
bool ThreadedFileSystem::FileExists(const char* path) { ZYN_LOCKED_FORWARD(lower_->FileExists(path)); }
uint32_t ThreadedFileSystem::GetFileSize(const char* path) { ZYN_LOCKED_FORWARD(lower_->GetFileSize(path)); }
uint64_t ThreadedFileSystem::GetFileTime(const char* path) { ZYN_LOCKED_FORWARD(lower_->GetFileTime(path)); }
FileSystem* ThreadedFileSystem::GetRealFileSystem(const char* path) {
  ZYN_LOCKED_FORWARD(lower_->GetRealFileSystem(path));
}
uint32_t ThreadedFileSystem::GetLanguageMask() { ZYN_LOCKED_FORWARD(lower_->GetLanguageMask()); }
bool ThreadedFileSystem::Resume() { ZYN_LOCKED_FORWARD(lower_->Resume()); }
bool ThreadedFileSystem::IsSuspended() { ZYN_LOCKED_FORWARD(lower_->IsSuspended()); }
bool ThreadedFileSystem::IsPaused(int level, int argument) { ZYN_LOCKED_FORWARD(lower_->IsPaused(level, argument)); }
bool ThreadedFileSystem::DirectLocationExists(const DirectLocation& location) {
  ZYN_LOCKED_FORWARD(lower_->DirectLocationExists(location));
}
#undef ZYN_LOCKED_FORWARD

// Calls without a result are written out, as the macro needs a value to store.
void ThreadedFileSystem::SetLanguageMask(uint32_t mask) {
  Lock();
  lower_->SetLanguageMask(mask);
  Unlock();
}

void ThreadedFileSystem::NextSequence() {
  Lock();
  lower_->NextSequence();
  Unlock();
}

void ThreadedFileSystem::Suspend() {
  Lock();
  lower_->Suspend();
  Unlock();
}

// Reaches the lower file system only; Update does not look at pauses and goes on delivering bytes
// already staged.
void ThreadedFileSystem::Pause(int level, int argument) {
  Lock();
  lower_->Pause(level, argument);
  Unlock();
}

void ThreadedFileSystem::Unpause(int level) {
  Lock();
  lower_->Unpause(level);
  Unlock();
}

}  // namespace zyn
