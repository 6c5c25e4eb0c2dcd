/*
 * Serves reads from byte vectors held in memory, moving forward only inside Update, on the calling
 * thread. A request starts with one reference for the caller; submitting it adds a second and puts
 * it on the active list. Update takes the active requests through Start, Receive and finally Done
 * or Cancelled, after which a request leaves the list and the second reference is dropped. Sync
 * and WaitForRequest are loops around Update, so receivers are called from inside them.
 */
#include "tests/engine/resource/MemoryFileSystem.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "engine/core/FatalError.h"

namespace zyn::test {

class MemoryFileSystem::Request final : public FileRequest {
 public:
  void AddRef() override { ++references; }
  void Release() override {
    if (--references == 0) delete this;
  }
  void SetExtraWord(uint32_t) override {}
  void SetSize(uint32_t bytes) override {
    size = bytes;
    empty = false;
  }
  void SetEmpty() override {
    size = 0;
    empty = true;
  }
  void SetChunkSize(uint32_t) override {}
  FileRequestState GetState() override { return state; }
  void Submit(int priorityClass) override {
    CheckPriorityClass(priorityClass);
    if (directIndex >= 0) owner->directReads[static_cast<size_t>(directIndex)].priority = priorityClass;
    state = FileRequestState::Queued;
    AddRef();  // the file system's reference, dropped when the request ends
    owner->active_.push_back(this);
  }
  // Only marks the request; the receiver hears of it in the next Update, which also takes a
  // submitted request off the active list.
  void Cancel() override { state = FileRequestState::Cancelled; }

  MemoryFileSystem* owner = nullptr;
  FileReceiver* receiver = nullptr;
  const std::vector<uint8_t>* bytes = nullptr;
  FileRequestState state = FileRequestState::Unsubmitted;
  int references = 1;
  uint32_t start = 0;
  // 0 means up to the end of the file unless empty is set, which is why SetSize and SetEmpty each
  // write both fields.
  uint32_t size = 0;
  bool empty = false;
  uint32_t position = 0;  // stream offset of the first byte not taken
  uint32_t window = 0;    // bytes offered from position on
  int directIndex = -1;  // where a direct read records its priority
};

MemoryFileSystem::MemoryFileSystem() = default;

MemoryFileSystem::~MemoryFileSystem() {
  for (Request* request : active_) request->Release();
}

FileRequest* MemoryFileSystem::RequestRead(FileReceiver* receiver, const char* path, uint32_t startOffset) {
  auto found = files_.find(path);
  if (found == files_.end()) FatalError("Can't open file %s\n", path);
  reads.push_back(path);
  readMasks.push_back(languageMask_);
  auto* request = new Request();
  request->owner = this;
  request->receiver = receiver;
  request->bytes = &found->second;
  request->start = startOffset;
  return request;
}

FileRequest* MemoryFileSystem::RequestReadDirect(FileReceiver* receiver, const DirectLocation& location,
                                                uint32_t startOffset) {
  // The low 11 bits are the key AddPart builds: archive 2, part 3 gives 0x23.
  auto found = parts_.find(location.location & 0x7FF);
  // Summed in 64 bits: an offset of 0xFFFFF800 plus 0x1000 bytes would wrap to 0x800 in 32 bits
  // and could pass the check.
  const uint64_t end = static_cast<uint64_t>(LocationOffset(location.location)) + location.byteCount;
  if (found == parts_.end() || end > found->second.size())
    FatalError("Direct read 0x%08x (%u bytes) outside the archive\n", location.location, location.byteCount);
  directReads.push_back({location.location, location.byteCount, -1});
  auto* request = new Request();
  request->owner = this;
  request->receiver = receiver;
  request->bytes = &found->second;
  request->start = LocationOffset(location.location) + startOffset;
  request->size = location.byteCount - startOffset;
  request->directIndex = static_cast<int>(directReads.size()) - 1;
  return request;
}

uint32_t MemoryFileSystem::GetFileSize(const char* path) {
  auto found = files_.find(path);
  return found == files_.end() ? 0 : static_cast<uint32_t>(found->second.size());
}

bool MemoryFileSystem::IsBusy() { return !active_.empty(); }

void MemoryFileSystem::Update() {
  // Requests submitted by receivers during this step wait for the next one.
  const std::vector<Request*> step = active_;
  for (Request* request : step) {
    if (request->state == FileRequestState::Cancelled) {
      active_.erase(std::find(active_.begin(), active_.end(), request));
      request->receiver->Cancelled(request);
      request->Release();
      continue;
    }
    const uint32_t total = request->size != 0 || request->empty
                               ? request->size
                               : static_cast<uint32_t>(request->bytes->size()) - request->start;
    if (request->state == FileRequestState::Queued) {
      request->state = FileRequestState::Reading;
      request->receiver->Start(request, total);
    }
    if (request->position < total) {
      // At least one byte, so a generator that returns 0 can't stall the read.
      const uint32_t piece = std::max<uint32_t>(1, pieceSizes ? pieceSizes() : pieceSize);
      // With pieces of 100 and a total of 250, taking 60 of the first 100 leaves position 60 and
      // window 40, and the next offer is 140 bytes from 60.
      request->window = std::min(total - request->position, request->window + piece);
      bool hold = false;
      const uint32_t taken = request->receiver->Receive(
          request, request->bytes->data() + request->start + request->position, request->window, request->position,
          &hold);
      // Cancelled from inside Receive: stop here, or a last piece would turn the state to Done and
      // the receiver would never get Cancelled.
      if (request->state == FileRequestState::Cancelled) continue;
      // Taking 400 when 100 were offered at position 0 moves on to 400, or to the end if total is
      // less.
      if (taken >= request->window) {
        request->position = std::min(total, request->position + taken);
        request->window = 0;
      } else {
        request->position += taken;
        request->window -= taken;
      }
    }
    // Tested outside the branch above so that a request with nothing to read gets Start and Done
    // in one step without Receive.
    if (request->position >= total) {
      active_.erase(std::find(active_.begin(), active_.end(), request));
      request->state = FileRequestState::Done;
      request->receiver->Done(request);
      request->Release();
    }
  }
}

void MemoryFileSystem::Sync() {
  for (int guard = 0; IsBusy(); ++guard) {
    if (guard > 10000000) {
      // A hang is a finding of its own, not a fatal error the caller may expect.
      fprintf(stderr, "Memory file system makes no progress\n");
      abort();
    }
    Update();
  }
}

// Moves every active request on, not just this one. The caller needs its own reference, as the
// state is read again after Update may have dropped the file system's.
void MemoryFileSystem::WaitForRequest(FileRequest* request) {
  while (request->GetState() != FileRequestState::Done && IsBusy()) Update();
}

const uint8_t* MemoryFileSystem::GetBufferedData(FileRequest* fileRequest, uint32_t* count) {
  auto* request = static_cast<Request*>(fileRequest);
  *count = request->window;
  return request->window != 0 ? request->bytes->data() + request->start + request->position : nullptr;
}

}  // namespace zyn::test
