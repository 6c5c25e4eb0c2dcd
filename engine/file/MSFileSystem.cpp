/*
 * Streams files to receivers through one list of active requests, whose head Update drives as a
 * state machine. A request comes from a fixed pool, is submitted into the list by sort key, and
 * then cycles through issuing, waiting and delivering until its range is consumed. Bytes land in
 * one half of a ring or directly in the receiver's memory. current_ describes the head's transfer;
 * when an urgent request cuts in, Interrupt parks it in saved_. Reads are collected only when
 * Update runs, so the owner must keep calling it, for instance after each wake signal.
 */
#include "engine/file/MSFileSystem.h"

#include <strings.h>

#include <cstdio>
#include <cstring>

#include "engine/core/FatalError.h"
#include "engine/core/log/Log.h"
#include "engine/file/MSFileSourceDisk.h"
#include "platform/files/DiskPath.h"
#include "platform/threads/Thread.h"

namespace zyn {

namespace {
// A request starts at kOpen, moves between kIssue, kWait and kDeliver, and ends through kFinish.
// kInterrupted only marks a parked request: the state to go back to is in saved_.
enum InternalState : uint32_t { kOpen, kIssue, kWait, kDeliver, kInterrupted, kFinish, kFinished };

// kAskForMemory: the receiver had no memory for the stream at the start; it may have some once
// it has seen the first bytes (a layer that learns from them how it passes the stream on).
enum RequestFlags : uint8_t { kInUse = 1, kOwnsHandle = 2, kCancelRequested = 4, kAskForMemory = 8 };

char LowerAscii(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c + ('a' - 'A')) : c; }

// Copies a path cut to the destination's size (resolved paths are checked against it first).
void CopyPath(char* destination, size_t size, const char* path) {
  const size_t length = strnlen(path, size - 1);
  memcpy(destination, path, length);
  destination[length] = '\0';
}
}  // namespace

// Lives in the pool array and is never deleted alone: dropping the last reference puts it back on
// the free list. Unread, undelivered and skipped bytes are all counted relative to startOffset,
// not to the start of the file.
class MSFileSystem::Request final : public FileRequest {
 public:
  void AddRef() override { ++referenceCount; }
  void Release() override {
    if (--referenceCount == 0) owner->ReturnToPool(this);
  }
  void SetExtraWord(uint32_t) override {}
  // Clearing `empty` keeps the two meanings of 0 apart: SetSize(0) asks for the whole file,
  // SetEmpty for no byte at all.
  void SetSize(uint32_t bytes) override {
    size = bytes;
    empty = false;
  }
  void SetEmpty() override {
    size = 0;
    empty = true;
  }
  void SetChunkSize(uint32_t bytes) override { chunkSize = bytes != 0 ? bytes : kDefaultChunkSize; }
  FileRequestState GetState() override { return state; }
  void Submit(int priorityClass) override { owner->Submit(this, priorityClass); }
  void Cancel() override { owner->Cancel(this); }

  MSFileSystem* owner = nullptr;
  MSFileSource* source = nullptr;
  FileHandle handle = 0;
  // Bytes the receiver has passed over but that have not arrived yet; DeliveryStep sets it when
  // Receive returns more than it was offered.
  uint32_t skip = 0;
  char path[256] = {};
  // Priority class in the top three bits, sequence number below; the lower key is served first.
  uint32_t sortKey = kDefaultSortKey;
  uint8_t flags = 0;
  MSFileSystem::File* file = nullptr;
  FileReceiver* receiver = nullptr;
  FileRequestState state = FileRequestState::Unsubmitted;
  int32_t referenceCount = 0;
  uint32_t chunkSize = kDefaultChunkSize;
  // May pass `size`, because ring reads are rounded up to the read alignment; kWait then takes the
  // surplus out of the fill.
  uint32_t bytesRead = 0;
  // Stream offset of the first byte not yet consumed; skipped bytes count as delivered.
  uint32_t bytesDelivered = 0;
  uint32_t internalState = kOpen;
  uint32_t startOffset = 0;
  uint32_t size = 0;
  bool empty = false;  // SetEmpty: size 0 means no byte, not the whole file
  // The receiver's own memory for the stream: reads land there instead of in the ring.
  uint8_t* direct = nullptr;
  // Links the free list or the active list; a request is never in both.
  Request* next = nullptr;
};

// An open file whose handle its requests borrow. They do not carry kOwnsHandle, so finishing one
// leaves the handle open; the File must outlive them, because its destructor closes what they read
// through. Suspend and Resume find it through the owner's openFiles_ list.
class MSFileSystem::File final : public zyn::File {
 public:
  FileRequest* RequestRead(FileReceiver* receiver, const char* /*path*/, uint32_t startOffset) override {
    Request* request = owner->TakeFreeRequest();
    owner->InitRequest(request, source, receiver, handle, this, startOffset, path);
    lastRequest = request;
    return request;
  }
  uint32_t GetSize() override { return source->GetSize(handle, path); }
  ~File() override {
    if (handle != 0) source->Close(handle);
    if (previous != nullptr) previous->next = next;
    else owner->openFiles_ = next;
    if (next != nullptr) next->previous = previous;
  }

  MSFileSystem* owner = nullptr;
  MSFileSource* source = nullptr;
  FileHandle handle = 0;
  char path[256] = {};
  Request* lastRequest = nullptr;
  File* previous = nullptr;
  File* next = nullptr;
};

MSFileSystem::MSFileSystem() {
  ring_ = new uint8_t[kRingSize];
  pool_ = new Request[kFileRequestPoolSize];
  for (uint32_t i = 0; i < kFileRequestPoolSize; ++i) {
    pool_[i].owner = this;
    pool_[i].next = i + 1 < kFileRequestPoolSize ? &pool_[i + 1] : nullptr;
  }
  freeHead_ = &pool_[0];
}

MSFileSystem::~MSFileSystem() {
  // A read in flight still writes into the ring: let it land before the ring goes.
  for (Request* request = activeHead_; request != nullptr; request = request->next)
    if (request->internalState == kWait) WaitOutRead(request);
  while (openFiles_ != nullptr) delete openFiles_;
  // The sources go after the files, whose destructors still close handles through them.
  for (Source& source : sources_) delete source.source;
  delete[] ring_;
  delete[] pool_;
  if (wakeEvent_ != nullptr) wakeEvent_->Release();
}

void MSFileSystem::AddSource(const char* name, const char* root) { AddSource(name, root, new MSFileSourceDisk); }

// Takes ownership of `source`; the destructor deletes it.
void MSFileSystem::AddSource(const char* name, const char* root, MSFileSource* source) {
  Source record{name, static_cast<int32_t>(strlen(name)), source, {}};
  const size_t rootLength = strlen(root);
  // The two spare bytes are for an added separator and the terminating zero: "data" becomes
  // "data\" and needs six bytes.
  if (rootLength + 2 > sizeof(record.root)) FatalError("Source root too long: %s\n", root);
  memcpy(record.root, root, rootLength + 1);
  if (rootLength > 0 && root[rootLength - 1] != '\\' && root[rootLength - 1] != '/') {
    record.root[rootLength] = '\\';
    record.root[rootLength + 1] = '\0';
  }
  sources_.PushBack(record);
}

// The name is matched without regard to case, and an unknown one leaves the default as it was.
void MSFileSystem::SetDefaultSource(const char* name) {
  for (uint32_t i = 0; i < sources_.Count(); ++i) {
    if (strcasecmp(sources_[i].name, name) == 0) {
      defaultSource_ = static_cast<int32_t>(i);
      return;
    }
  }
}

// A path such as "\\name\rest" selects the source of that name; one without a known name goes
// whole to the default source. Callers must test the returned pointer, not `out`, which may
// already hold text when a path is refused.
MSFileSource* MSFileSystem::ResolvePath(const char* path, char* out) {
  out[0] = '\0';
  if (!IsPathLengthValid(path)) return nullptr;
  const Source* chosen = nullptr;
  const char* rest = path;
  if (path[0] == '\\' && path[1] == '\\') {
    const size_t pathLength = strlen(path);
    for (const Source& source : sources_) {
      if (pathLength < static_cast<size_t>(source.nameLength)) continue;
      bool same = true;
      for (int32_t i = 0; i < source.nameLength && same; ++i)
        same = LowerAscii(path[2 + i]) == LowerAscii(source.name[i]);
      if (!same) continue;
      chosen = &source;
      // The name is followed by one separator; a path that ends right after the name has none.
      const size_t restIndex = static_cast<size_t>(source.nameLength) + 3;
      rest = restIndex <= pathLength ? path + restIndex : path + pathLength;
      break;
    }
  }
  if (chosen == nullptr) {
    if (defaultSource_ < 0) return nullptr;
    chosen = &sources_[static_cast<uint32_t>(defaultSource_)];
    rest = path;
  }
  // Requests keep resolved paths in 256 bytes: a longer one is refused, never cut.
  if (strlen(chosen->root) + strlen(rest) > kMaxPathLength) return nullptr;
  snprintf(out, kResolvedPathSize, "%s%s", chosen->root, rest);
  // Names come from data: with an empty root a leading separator would make them absolute,
  // with any root ".." or a drive would leave it.
  const bool leadingSeparator = rest[0] == '\\' || rest[0] == '/';
  const char* checked = rest;
  if (chosen->root[0] != '\0') {
    while (*checked == '\\' || *checked == '/') ++checked;
  } else if (leadingSeparator) {
    Log("Refused data path %s", path);
    return nullptr;
  }
  if (!platform::IsSafeDataPath(checked)) {
    Log("Refused data path %s", path);
    return nullptr;
  }
  return chosen->source;
}

// Leaves freeCount_ alone: InitRequest lowers it, so the two calls belong together.
MSFileSystem::Request* MSFileSystem::TakeFreeRequest() {
  Request* request = freeHead_;
  if (request == nullptr)
    FatalError("File request pool exhausted (%u requests in use)\n", kFileRequestPoolSize);
  freeHead_ = request->next;
  request->next = nullptr;
  return request;
}

void MSFileSystem::InitRequest(Request* request, MSFileSource* source, FileReceiver* receiver, FileHandle handle,
                               File* file, uint32_t startOffset, const char* path) {
  --freeCount_;
  request->source = source;
  request->receiver = receiver;
  request->handle = handle;
  request->file = file;
  request->startOffset = startOffset;
  request->flags = kInUse;
  request->state = FileRequestState::Unsubmitted;
  request->sortKey = kDefaultSortKey;
  request->chunkSize = FileRequest::kDefaultChunkSize;
  request->bytesRead = 0;
  request->bytesDelivered = 0;
  request->internalState = kOpen;
  request->skip = 0;
  // One reference is the caller's, the other belongs to the file system, which drops it in
  // kFinish. The request returns to the pool only after both are gone.
  request->referenceCount = 2;
  CopyPath(request->path, sizeof(request->path), path);
  request->size = 0;
  request->empty = false;
  request->direct = nullptr;
  request->SetUserData(0);
}

void MSFileSystem::ReturnToPool(Request* request) {
  request->state = FileRequestState::Unsubmitted;
  request->flags &= static_cast<uint8_t>(~kInUse);
  request->next = freeHead_;
  freeHead_ = request;
  ++freeCount_;
}

// Opens nothing yet. The handle stays 0 until the request is head of the list and Update opens it,
// so a bad path turns fatal there and not in this call.
FileRequest* MSFileSystem::RequestRead(FileReceiver* receiver, const char* path, uint32_t startOffset) {
  char resolved[kResolvedPathSize];
  MSFileSource* source = ResolvePath(path, resolved);
  Request* request = TakeFreeRequest();
  // A refused path keeps the caller's text so the open failure names it.
  InitRequest(request, source, receiver, 0, nullptr, startOffset, source != nullptr ? resolved : path);
  return request;
}

zyn::File* MSFileSystem::OpenFile(const char* path) {
  char resolved[kResolvedPathSize];
  MSFileSource* source = ResolvePath(path, resolved);
  if (source == nullptr) FatalError("Failed to open %s\n", path);
  File* file = new File;
  file->owner = this;
  file->source = source;
  CopyPath(file->path, sizeof(file->path), resolved);
  file->next = openFiles_;
  if (openFiles_ != nullptr) openFiles_->previous = file;
  openFiles_ = file;
  // While suspended the file is only registered, with handle 0; Resume opens it.
  if (suspendCount_ == 0) {
    file->handle = source->Open(file->path);
    if (file->handle == 0) {
      // The file is already linked, and its destructor takes it out of openFiles_ again.
      delete file;
      FatalError("Failed to open %s\n", resolved);
    }
  }
  return file;
}

bool MSFileSystem::FileExists(const char* path) {
  char resolved[kResolvedPathSize];
  MSFileSource* source = ResolvePath(path, resolved);
  return source != nullptr && source->Exists(resolved);
}

uint32_t MSFileSystem::GetFileSize(const char* path) {
  char resolved[kResolvedPathSize];
  MSFileSource* source = ResolvePath(path, resolved);
  return source != nullptr ? source->GetFileSizeByPath(resolved) : 0;
}

uint64_t MSFileSystem::GetFileTime(const char* path) {
  char resolved[kResolvedPathSize];
  MSFileSource* source = ResolvePath(path, resolved);
  return source != nullptr ? source->GetFileTime(resolved) : 0;
}

// Reaches only the sources added so far, so they must be added before this call to signal their
// completed reads.
void MSFileSystem::SetEventManager(FileEventManager* manager) {
  if (wakeEvent_ != nullptr) wakeEvent_->Release();
  wakeEvent_ = manager->CreateEvent();
  for (Source& source : sources_) source.source->SetEventManager(manager);
}

void MSFileSystem::SignalWake() {
  if (wakeEvent_ != nullptr) wakeEvent_->Signal();
}

void MSFileSystem::Submit(Request* request, int priorityClass) {
  CheckPriorityClass(priorityClass);
  // Class 1 with sequence 7 gives 0x20000007, behind every class 0 key and ahead of every class 2
  // key.
  request->sortKey = (static_cast<uint32_t>(priorityClass) << 29) | sequence_;
  // While new requests are paused, all but class 0 lose their place in the order and share the
  // default key. Requests already submitted keep theirs.
  if (pauseCount_ > 0 && priorityClass != 0) request->sortKey = kDefaultSortKey;
  request->state = FileRequestState::Queued;
  InsertActive(request);
  ++activeCount_;
  SignalWake();
}

// Walks from the head to the first node the request may not pass. The head itself is always
// passed, because current_ describes its transfer; an urgent request therefore lands second, and
// Update swaps the two when no read is in flight.
void MSFileSystem::InsertActive(Request* request) {
  if (activeHead_ == nullptr) {
    request->next = nullptr;
    activeHead_ = request;
    return;
  }
  const uint32_t key = request->sortKey;
  const uint32_t priorityClass = key >> 29;
  Request* previous = activeHead_;  // never goes before the head
  Request* node = activeHead_->next;
  while (node != nullptr) {
    const bool interrupted = node->internalState == kInterrupted;
    bool pass;
    // Class 1 stops at an equal key, so it goes ahead of an earlier request with the same one.
    // Other classes line up behind it.
    if (priorityClass == 1) {
      pass = node->sortKey < key || interrupted;
    } else if (interrupted && priorityClass != 0) {
      pass = true;
    } else if (node->sortKey < key) {
      pass = true;
    } else if (node->sortKey == key) {
      // Equal keys keep submission order, except on one shared handle, where the lower offset goes
      // first: a read at 0 submitted after one at 4096 is placed before it, unless that one is the
      // head.
      pass = !(node->handle != 0 && node->handle == request->handle && node->startOffset > request->startOffset);
    } else {
      pass = false;
    }
    if (!pass) break;
    previous = node;
    node = node->next;
  }
  request->next = node;
  previous->next = request;
}

void MSFileSystem::Cancel(Request* request) {
  // The caller may free the receiver's memory once Cancel returns: a read into it must land first.
  if (request->direct != nullptr && request->internalState == kWait) WaitOutRead(request);
  // The state reads Cancelled at once, but the receiver hears of it only from a later Update.
  // kWait does not look at this flag, so a pending read is collected first and the next kIssue or
  // kDeliver acts on it.
  request->flags |= kCancelRequested;
  request->state = FileRequestState::Cancelled;
  SignalWake();
}

void MSFileSystem::Unlink(Request* request) {
  // Following the address of each link removes the head and a middle node alike. A request not in
  // the list changes nothing, activeCount_ included.
  Request** link = &activeHead_;
  while (*link != nullptr && *link != request) link = &(*link)->next;
  if (*link == nullptr) return;
  *link = request->next;
  request->next = nullptr;
  --activeCount_;
}

bool MSFileSystem::NextIsMoreUrgent(Request* head) const {
  // Looking at the direct successor is enough, since InsertActive puts an urgent request there.
  const Request* next = head->next;
  return next != nullptr && next->sortKey < head->sortKey && next->sortKey < kUrgentKeyLimit;
}

// Runs only from kIssue and kDeliver, so the parked request has no read in flight. There is a
// single saved_ record, hence room for one parked transfer. Its bytes stay in their ring half
// while requests below kUrgentKeyLimit use the other one, and the new head sets current_ afresh
// when it opens.
void MSFileSystem::Interrupt() {
  Request* head = activeHead_;
  saved_ = current_;
  saved_.internalState = head->internalState;
  head->internalState = kInterrupted;
  Request* newHead = head->next;
  activeHead_ = newHead;
  // Behind the new head and every urgent request directly after it.
  Request* previous = newHead;
  while (previous->next != nullptr && (previous->next->sortKey >> 29) == 0) previous = previous->next;
  head->next = previous->next;
  previous->next = head;
}

// Offers the buffered bytes once and accounts for what the receiver took. In Reading mode a read
// is landing right behind these bytes, so consumed bytes only move t.start forward and nothing is
// relocated; in Normal mode the space may be reclaimed.
void MSFileSystem::DeliveryStep(Request* head, uint8_t* half, DeliveryMode mode) {
  Transfer& t = current_;
  if (t.fill == 0) return;
  // All of it falls under the skip, so the receiver is not called: with skip 5000 and fill 2048,
  // 2952 bytes remain to be skipped.
  if (head->skip >= t.fill) {
    head->bytesDelivered += t.fill;
    head->skip -= t.fill;
    t.start = mode == DeliveryMode::Normal ? 0 : t.start + t.fill;
    t.fill = 0;
    return;
  }
  const uint32_t offered = t.fill - head->skip;
  const uint8_t* first = head->direct != nullptr ? head->direct + head->bytesDelivered : half + t.start;
  bool hold = false;
  const uint32_t taken =
      head->receiver->Receive(head, first + head->skip, offered, head->bytesDelivered + head->skip, &hold);
  uint32_t consumed;
  // Offered 1000 and answering 1500, the receiver consumes everything here and passes over the
  // next 500 bytes.
  if (taken > offered) {
    consumed = t.fill;
    head->skip = taken - offered;
  } else {
    consumed = taken + head->skip;
    head->skip = 0;
  }
  const uint32_t leftover = t.fill - consumed;
  if (leftover == 0) {
    head->bytesDelivered += consumed;
    t.start = mode == DeliveryMode::Normal ? 0 : t.start + consumed;
    t.fill = 0;
    return;
  }
  if (consumed == 0 && t.start <= 4) return;
  // Bytes move only when another ring read follows and the receiver did not set `hold`; otherwise
  // they stay where they are and t.start advances.
  if (mode == DeliveryMode::Normal && !hold && head->bytesRead < head->size && head->direct == nullptr) {
    // Move the rest down so that it ends on a 4-byte boundary and the next read lands aligned.
    const uint32_t newStart = (4 - leftover % 4) % 4;
    // With 10 bytes left newStart is 2 and they end at offset 12. Source and target may overlap,
    // hence memmove.
    memmove(half + newStart, half + t.start + consumed, leftover);
    t.start = newStart;
  } else {
    t.start += consumed;
  }
  head->bytesDelivered += consumed;
  t.fill = leftover;
}

// Returns the bytes to read behind those already buffered, or 0 when there is no room or nothing
// left. Counting t.start twice refuses a read once much of the half lies unused in front of the
// data; DeliveryStep must first move the rest down.
uint32_t MSFileSystem::RingReadLength(const Request* head) const {
  const Transfer& t = current_;
  uint32_t n = 0;
  if (t.fill + 2 * t.start < kRingUsable && head->bytesRead < head->size) {
    n = kRingUsable - t.fill - t.start;
    if (head->size - head->bytesRead < n) n = head->size - head->bytesRead;
  }
  if (head->chunkSize < n) n = head->chunkSize;
  if (n > kLargestRead) n = kLargestRead;
  if (MayOfferMemoryAfterFirstBytes(head) && n > kLargestReadBeforeMemory) n = kLargestReadBeforeMemory;
  if (n == 0) return 0;
  // Rounds up, so a read may run past the requested range. The mask works only for an alignment
  // that is a power of two.
  n = (n + kReadAlignment - 1) & ~(kReadAlignment - 1);
  if (t.fill + n > kRingHalfSize) n -= kReadAlignment;
  if (n > kRingUsable) n = kRingUsable;
  return n;
}

bool MSFileSystem::MayOfferMemoryAfterFirstBytes(const Request* head) {
  return (head->flags & kAskForMemory) != 0;
}

void MSFileSystem::AskAgainForMemory(Request* head) {
  // Only with nothing left in the ring and no read in flight: from here on stream byte k lies
  // at the memory's offset k, and the ring holds none of the stream.
  if ((head->flags & kAskForMemory) == 0 || head->bytesDelivered == 0 || current_.fill != 0) return;
  // Cleared whatever the answer is, so the receiver is asked just once more and the smaller read
  // limit ends with it.
  head->flags &= static_cast<uint8_t>(~kAskForMemory);
  head->direct = head->receiver->GetStreamBuffer(head);
}

uint32_t MSFileSystem::DirectReadLength(const Request* head) {
  // The receiver's memory holds the whole range and nothing past it: read exactly what is
  // left, at most a chunk at a time.
  const uint32_t left = head->bytesRead < head->size ? head->size - head->bytesRead : 0;
  return left < head->chunkSize ? left : head->chunkSize;
}

// Advances the head as far as it goes without blocking. It returns when the list is done, handles
// are suspended, a read is pending, or the receiver must take bytes first. The head is fetched
// anew on each pass because finishing and interrupting replace it.
void MSFileSystem::Update() {
  for (;;) {
    Request* head = activeHead_;
    while (head != nullptr && head->internalState == kFinished) head = head->next;
    if (head == nullptr) return;
    uint8_t* half = ring_ + (head->sortKey < kUrgentKeyLimit ? kRingHalfSize : 0);
    const bool cancel = (head->flags & kCancelRequested) != 0;
    Transfer& t = current_;

    switch (head->internalState) {
      case kOpen: {
        // A request cancelled this early gets Cancelled without a preceding Start.
        if (cancel) {
          head->internalState = kFinish;
          continue;
        }
        if (suspendCount_ > 0) return;
        if (head->handle == 0) {
          head->handle = head->source != nullptr ? head->source->Open(head->path) : 0;
          if (head->handle == 0) FatalError("Can't open file %s\n", head->path);
          head->flags |= kOwnsHandle;
        }
        if (head->size == 0 && !head->empty) head->size = head->source->GetSize(head->handle, head->path);
        head->state = FileRequestState::Reading;
        // Start comes before the memory question, so the receiver knows the size when
        // GetStreamBuffer asks.
        head->receiver->Start(head, head->size);
        head->direct = head->receiver->GetStreamBuffer(head);
        if (head->direct == nullptr) head->flags |= kAskForMemory;
        head->bytesRead = 0;
        head->bytesDelivered = 0;
        t.fill = 0;
        t.start = 0;
        t.position = head->startOffset;
        head->internalState = kIssue;
        continue;
      }
      case kIssue: {
        if (cancel) {
          head->internalState = kFinish;
          continue;
        }
        if (suspendCount_ > 0) return;
        if (NextIsMoreUrgent(head)) {
          Interrupt();
          continue;
        }
        // At or past the end (a receiver may skip beyond it): nothing more to read.
        if (static_cast<uint64_t>(head->bytesDelivered) + head->skip >= head->size) {
          head->internalState = kFinish;
          continue;
        }
        // A long skip moves the file position instead of reading through it, stopping at an
        // aligned offset. If the alignment were 2048, position 4096 with skip 10000 would go to
        // 12288: 8192 bytes count as read and delivered, and 1808 remain to skip.
        if (head->skip > kSeekSkipThreshold) {
          const uint64_t oldPosition = t.position;
          t.position += head->skip;
          head->skip = static_cast<uint32_t>(t.position % kReadAlignment);
          t.position -= head->skip;
          const uint32_t moved = static_cast<uint32_t>(t.position - oldPosition);
          head->bytesRead += moved;
          head->bytesDelivered += moved;
        }
        AskAgainForMemory(head);
        const uint32_t n = head->direct != nullptr ? DirectReadLength(head) : RingReadLength(head);
        if (n == 0) {
          head->internalState = kDeliver;
          // Returning gives the receiver time until the next Update. With `continue`, a receiver
          // that takes nothing would keep this loop turning between kIssue and kDeliver forever.
          return;
        }
        uint8_t* destination = head->direct != nullptr ? head->direct + head->bytesRead : half + t.start + t.fill;
        if (head->source->BeginRead(head->handle, t.position, n, destination, head->path)) {
          // Straight on to the wait: it hands over the bytes already in the ring while the
          // read runs.
          head->internalState = kWait;
        }
        continue;
      }
      case kWait: {
        uint32_t got = 0;
        const int polled = head->source->PollRead(head->handle, &got, head->path);
        if (polled == MSFileSource::kReadInFlight) {
          DeliveryStep(head, half, DeliveryMode::Reading);
          return;
        }
        if (polled == MSFileSource::kReadIssueAgain) {
          // t.position and bytesRead move only on a finished read, so the next pass asks for the
          // same range.
          head->internalState = kIssue;
          return;
        }
        if (polled != MSFileSource::kReadFinished) continue;
        // A read that ends short of the requested range would be issued again forever.
        if (got == 0 && head->bytesRead < head->size) FatalError("Unexpected end of file %s\n", head->path);
        t.fill += got;
        t.position += got;
        head->bytesRead += got;
        // With size 5000 and 4096 bytes read, a read of 2048 brings the count to 6144, and 1144
        // bytes leave the fill.
        if (head->bytesRead > head->size) t.fill -= head->bytesRead - head->size;  // tail past the range
        // With room in the ring (and no skip to settle against the new bytes first), the next
        // read starts before these bytes are handed over, so the disk never waits for a receiver.
        // Bytes go to a receiver that may still offer memory before more are read into the
        // ring, so that the ring is empty when it is asked again.
        const bool room = head->direct != nullptr ||
                          (t.fill + 2 * t.start < kRingUsable && !MayOfferMemoryAfterFirstBytes(head));
        head->internalState =
            head->bytesRead < head->size && head->skip == 0 && room && !NextIsMoreUrgent(head) ? kIssue : kDeliver;
        continue;
      }
      case kDeliver: {
        if (cancel) {
          head->internalState = kFinish;
          continue;
        }
        DeliveryStep(head, half, DeliveryMode::Normal);
        if (head->bytesRead < head->size) {
          head->internalState = kIssue;
          continue;
        }
        if (head->bytesDelivered >= head->size) {
          head->internalState = kFinish;
          continue;
        }
        if (NextIsMoreUrgent(head)) {
          Interrupt();
          continue;
        }
        // Everything is read but not yet taken; the next Update offers the rest again.
        return;
      }
      case kInterrupted: {
        // Back at the head: the transfer continues with the bytes still in its ring half, without
        // reading them again.
        t.fill = saved_.fill;
        t.start = saved_.start;
        t.position = saved_.position;
        head->internalState = saved_.internalState;
        continue;
      }
      case kFinish: {
        if ((head->flags & kOwnsHandle) != 0 && head->handle != 0) {
          head->source->Close(head->handle);
          head->handle = 0;
        }
        // Set before the callbacks, so an Update called from inside one passes over this request,
        // which is still in the list.
        head->internalState = kFinished;
        if (cancel) {
          head->receiver->Cancelled(head);
          head->state = FileRequestState::Cancelled;
        } else {
          // The state changes only after Done returns, so WaitForRequest cannot end before the
          // receiver is through.
          head->receiver->Done(head);
          head->state = FileRequestState::Done;
        }
        Unlink(head);
        // May put the request back into the pool, so `head` must not be used after it.
        head->Release();
        continue;
      }
      default:
        FatalError("Native file request in unknown state %u\n", head->internalState);
    }
  }
}

void MSFileSystem::Sync() {
  while (IsBusy()) Update();
}

bool MSFileSystem::IsActive(const Request* request) const {
  for (const Request* node = activeHead_; node != nullptr; node = node->next)
    if (node == request) return true;
  return false;
}

// Drives Update itself. The caller must keep its reference meanwhile: a request back in the pool
// reads Unsubmitted, which satisfies neither end of the wait.
void MSFileSystem::WaitForRequest(FileRequest* fileRequest) {
  // A cancelled request never reaches Done: its wait ends once it has left the active list
  // (its receiver's Cancelled has been called), or at once when it was never submitted.
  auto* request = static_cast<Request*>(fileRequest);
  while (request->state != FileRequestState::Done &&
         !(request->state == FileRequestState::Cancelled && !IsActive(request)))
    Update();
}

// Requests submitted between two calls share a sequence number. It wraps to 0 after kLastSequence,
// staying out of the class bits of the sort key.
void MSFileSystem::NextSequence() { sequence_ = sequence_ >= kLastSequence ? 0 : sequence_ + 1; }

// Drops the result. After Cancel the request is still in kWait, so Update polls the same finished
// read once more and collects it.
void MSFileSystem::WaitOutRead(Request* request) {
  uint32_t ignored = 0;
  while (request->source->PollRead(request->handle, &ignored, request->path) == MSFileSource::kReadInFlight)
    platform::SleepMs(1);
}

void MSFileSystem::Suspend() {
  // Calls nest: only the first closes handles, and Resume must be called as many times to reopen
  // them.
  if (++suspendCount_ != 1) return;
  for (File* file = openFiles_; file != nullptr; file = file->next) {
    if (file->handle != 0) file->source->Close(file->handle);
    file->handle = 0;
  }
  for (Request* request = activeHead_; request != nullptr; request = request->next) {
    if (request->internalState == kWait) {
      // The bytes of that read are dropped and read again after Resume.
      request->internalState = kIssue;
      WaitOutRead(request);
    }
    // This handle was borrowed from the File and closed with it above.
    if (request->file != nullptr) request->handle = 0;
    if ((request->flags & kOwnsHandle) != 0 && request->handle != 0) {
      request->source->Close(request->handle);
      request->handle = 0;
    }
  }
  SignalWake();
}

bool MSFileSystem::Resume() {
  if (suspendCount_ > 0) --suspendCount_;
  if (suspendCount_ > 0) return true;
  bool reopened = true;
  // Only what is closed is opened: a retry after a failed Resume keeps the handles it got.
  for (File* file = openFiles_; file != nullptr && reopened; file = file->next) {
    if (file->handle != 0) continue;
    file->handle = file->source->Open(file->path);
    reopened = file->handle != 0;
    for (Request* request = activeHead_; request != nullptr; request = request->next)
      if (request->file == file) request->handle = file->handle;
  }
  for (Request* request = activeHead_; request != nullptr && reopened; request = request->next) {
    // Requests without kOwnsHandle either borrow a File's handle or were never opened; the latter
    // open themselves in kOpen.
    if ((request->flags & kOwnsHandle) == 0 || request->handle != 0 || request->internalState == kFinished)
      continue;
    request->handle = request->source->Open(request->path);
    reopened = request->handle != 0;
  }
  if (!reopened) {
    // Restores the suspension, so Update keeps holding back reads and the caller can try Resume
    // again.
    ++suspendCount_;
    return false;
  }
  SignalWake();
  return true;
}

// Only the head and a parked request have buffered bytes to show; others give null and a count of
// 0. The pointer holds until the next Update, which may move or overwrite the bytes.
const uint8_t* MSFileSystem::GetBufferedData(FileRequest* request, uint32_t* count) {
  *count = 0;
  if (request == nullptr) return nullptr;
  auto* native = static_cast<Request*>(request);
  const uint8_t* half = ring_ + (native->sortKey < kUrgentKeyLimit ? kRingHalfSize : 0);
  const Transfer* transfer = nullptr;
  if (native == activeHead_ && native->internalState != kInterrupted) transfer = &current_;
  else if (native->internalState == kInterrupted) transfer = &saved_;
  if (transfer == nullptr) return nullptr;
  *count = transfer->fill;
  return native->direct != nullptr ? native->direct + native->bytesDelivered : half + transfer->start;
}

// The two levels count separately: one only changes the sort keys of later submissions, the other
// closes the handles.
void MSFileSystem::Pause(int level, int /*argument*/) {
  if (level == kPauseNewRequestPriority) ++pauseCount_;
  else if (level == kPauseSuspendHandles) Suspend();
}

void MSFileSystem::Unpause(int level) {
  if (level == kPauseNewRequestPriority) --pauseCount_;
  else if (level == kPauseSuspendHandles) Resume();
}

bool MSFileSystem::IsPaused(int level, int /*argument*/) {
  if (level == kPauseNewRequestPriority) return pauseCount_ > 0;
  if (level == kPauseSuspendHandles) return IsSuspended();
  return false;
}

}  // namespace zyn
