/*
 * Sits between a caller and a lower file layer and turns a read that begins with a CDRM header
 * into its unpacked bytes. Receive recognises the container and notes how much input lies ready;
 * Parse then reads that input in place from the lower layer's buffer and starts jobs that fill the
 * shared output. Once the jobs have finished, a later Update offers the output to the caller, and
 * only after the caller takes some is the input reported as consumed by the next Receive. That
 * order keeps input from being given up while jobs still read it.
 */
#include "engine/resource/ResolveDecompressor.h"

#include <cstring>

#include "engine/core/FatalError.h"
#include "engine/core/memory/UnalignedWords.h"
#include "engine/file/FileSystemStack.h"
#include "engine/resource/CdrmJobs.h"

namespace zyn {

namespace {

// The output buffer all instances share, made by the first and freed with the last.
uint8_t* g_output = nullptr;
uint32_t g_outputUsers = 0;

// A container stream's unpacked size is known only once its last block is in.
constexpr uint32_t kUnknownStreamSize = 0xFFFFFFFFu;

}  // namespace

// One node stands between a lower read and the caller's receiver. It begins undecided (started
// false); the first usable delivery settles whether it passes bytes through or becomes the owner's
// stream_.
class ResolveDecompressor::Receiver final : public FileReceiver {
 public:
  uint32_t Receive(FileRequest* request, const uint8_t* data, uint32_t count, uint32_t streamOffset,
                   bool* hold) override;
  void Start(FileRequest* request, uint32_t totalSize) override {
    this->request = request;
    this->totalSize = totalSize;
  }
  void Cancelled(FileRequest* request) override;
  void Done(FileRequest* request) override;
  // A stream passed through unchanged may land in the caller's memory; a container's packed
  // bytes may not, and before the first bytes it is not known which this is.
  uint8_t* GetStreamBuffer(FileRequest* request) override {
    return started && passThrough ? caller->GetStreamBuffer(request) : nullptr;
  }

  FileReceiver* caller = nullptr;
  FileRequest* request = nullptr;
  uint32_t totalSize = 0;
  uint32_t available = 0;  // bytes of the last delivery not yet consumed
  uint32_t report = 0;     // input bytes to report as consumed on the next Receive
  bool passThrough = true;
  // Set when the lower read of a container ends; Update sends the caller's Done once the output is
  // delivered.
  bool donePending = false;
  bool started = false;
  ResolveDecompressor* owner = nullptr;
  Receiver* nextFree = nullptr;
};

uint32_t ResolveDecompressor::Receiver::Receive(FileRequest* request, const uint8_t* data, uint32_t count,
                                                uint32_t streamOffset, bool* hold) {
  if (owner->chainOpen_) {
    if (owner->ChainBusy()) {
      *hold = true;
      return 0;
    }
    owner->CloseChain();
  }
  if (owner->stream_ != nullptr && owner->stream_ != this && owner->OutputPending()) return 0;
  if (!started) {
    const bool tooShortForContainer = totalSize < sizeof(CdrmHeader);
    if (!tooShortForContainer) {
      if (streamOffset != 0) return 0;
      // A header split over deliveries would otherwise pass a container through packed.
      if (count < sizeof(CdrmHeader)) return 0;
    }
    if (!tooShortForContainer && LoadU32(data) == kCdrmMagic) {
      // started stays false, so this read is examined again at its next delivery, when stream_ may
      // be free.
      if (owner->stream_ != nullptr) return 0;  // one container stream at a time
      passThrough = false;
      started = true;
      owner->ResetStream();
      owner->stream_ = this;
      owner->requestSize_ = totalSize;
      caller->Start(request, kUnknownStreamSize);
    } else {
      passThrough = true;
      started = true;
      caller->Start(request, totalSize);
    }
  }
  if (passThrough) return caller->Receive(request, data, count, streamOffset, hold);
  // Input parsed in an earlier update is handed back to the layer below here, and available counts
  // what follows it. With count 4096 and report 1000, 3096 bytes remain; a report beyond count,
  // from skipped blocks, leaves 0.
  const uint32_t taken = report;
  report = 0;
  available = count > taken ? count - taken : 0;
  if (owner->chainOpen_) *hold = true;
  return taken;
}

void ResolveDecompressor::Receiver::Cancelled(FileRequest* request) {
  ResolveDecompressor* decompressor = owner;
  if (decompressor->stream_ == this) {
    if (decompressor->chainOpen_) decompressor->CloseChain();  // the jobs write into the shared buffer
    decompressor->ResetStream();
  }
  // The caller is told before the node is freed, because FreeNode clears the caller pointer.
  caller->Cancelled(request);
  decompressor->FreeNode(this);
}

void ResolveDecompressor::Receiver::Done(FileRequest* request) {
  // A read that ends before a delivery settled its kind, such as an empty one, gets its Start
  // here, so the caller sees Start before Done. A container's Done is only noted, as output may
  // still be waiting.
  if (passThrough || owner->stream_ != this) {
    if (!started) caller->Start(request, totalSize);
    caller->Done(request);
    owner->FreeNode(this);
    return;
  }
  donePending = true;
}

ResolveDecompressor::ResolveDecompressor(FileSystem* lower) : FileSystemLayer(lower), chain_({}, false) {
  nodes_ = new Receiver[kReceiverCount];
  for (uint32_t i = 0; i < kReceiverCount; ++i) {
    nodes_[i].owner = this;
    FreeNode(&nodes_[i]);
  }
  blocks_ = new CdrmBlockEntry[kCdrmMaxBlocks];
  if (g_outputUsers++ == 0) {
    g_output = new uint8_t[kOutputSize];
    memset(g_output, 0xD0, kOutputSize);
  }
  ResetStream();
}

ResolveDecompressor::~ResolveDecompressor() {
  // Jobs write into the shared buffer, so the chain is closed before that buffer can be freed.
  if (chainOpen_) CloseChain();
  if (--g_outputUsers == 0) {
    delete[] g_output;
    g_output = nullptr;
  }
  if (wakeEvent_ != nullptr) wakeEvent_->Release();
  delete[] blocks_;
  delete[] nodes_;
}

ResolveDecompressor::Receiver* ResolveDecompressor::TakeNode(FileReceiver* receiver) {
  Receiver* node = freeNodes_;
  if (node == nullptr) FatalError("More than %u reads open through the CDRM layer\n", kReceiverCount);
  freeNodes_ = node->nextFree;
  // The node may carry state from an earlier read. request stays null until the layer below calls
  // Start, which is why Update and Parse's caller test it.
  node->caller = receiver;
  node->request = nullptr;
  node->totalSize = 0;
  node->available = 0;
  node->report = 0;
  node->passThrough = true;
  node->donePending = false;
  node->started = false;
  return node;
}

void ResolveDecompressor::FreeNode(Receiver* node) {
  if (stream_ == node) stream_ = nullptr;
  node->caller = nullptr;
  node->nextFree = freeNodes_;
  freeNodes_ = node;
}

FileRequest* ResolveDecompressor::RequestRead(FileReceiver* receiver, const char* path, uint32_t startOffset) {
  Receiver* node = TakeNode(receiver);
  FileRequest* request = lower_->RequestRead(node, path, startOffset);
  // Without a request no callback will return the node, so it goes back now instead of using up
  // one of the 750.
  if (request == nullptr) FreeNode(node);
  return request;
}

FileRequest* ResolveDecompressor::RequestReadDirect(FileReceiver* receiver, const DirectLocation& location,
                                                    uint32_t startOffset) {
  Receiver* node = TakeNode(receiver);
  FileRequest* request = lower_->RequestReadDirect(node, location, startOffset);
  if (request == nullptr) FreeNode(node);
  return request;
}

void ResolveDecompressor::SetEventManager(FileEventManager* manager) {
  // Made once, from the first manager that is not null; later managers are only passed down.
  if (wakeEvent_ == nullptr && manager != nullptr) wakeEvent_ = manager->CreateEvent();
  lower_->SetEventManager(manager);
}

bool ResolveDecompressor::IsBusy() { return stream_ != nullptr || lower_->IsBusy(); }

void ResolveDecompressor::Sync() {
  while (IsBusy()) UpdateAndHelp();
}

void ResolveDecompressor::WaitForRequest(FileRequest* request) {
  for (;;) {
    const FileRequestState state = request->GetState();
    const bool ended = state == FileRequestState::Done || state == FileRequestState::Cancelled;
    // The lower read can be over while its unpacked bytes still wait, so an ended request counts
    // as finished only when it is no longer the current stream's.
    if (ended && (stream_ == nullptr || stream_->request != request)) return;
    UpdateAndHelp();
  }
}

void ResolveDecompressor::UpdateAndHelp() {
  Update();
  RunQueuedJob();
}

bool ResolveDecompressor::RunQueuedJob() { return chainOpen_ && ChainBusy() && chain_.Impl().RunQueuedJob(); }

void ResolveDecompressor::ResetStream() {
  state_ = kHeader;
  afterSkip_ = kHeader;
  blockCount_ = 0;
  nextBlock_ = 0;
  tableBytes_ = 0;
  inputPosition_ = 0;
  containerStart_ = 0;
  requestSize_ = 0;
  skipLeft_ = 0;
  // Starts at 1 to keep a place for the completion job: with a limit of 80, at most 79 other jobs
  // are issued per cycle.
  jobsIssued_ = 1;
  consumedUnreported_ = 0;
  writePosition_ = 0;
  readPosition_ = 0;
  deliveredOffset_ = 0;
  outputSkip_ = 0;
  streamCancelled_ = false;
  stream_ = nullptr;
}

bool ResolveDecompressor::ChainBusy() const {
  // Acquire pairs with the completion job's release: once the marker is set, every byte the
  // group's jobs wrote is visible here.
  return completion_.load(std::memory_order_acquire) != kCdrmGroupComplete;
}

void ResolveDecompressor::CloseChain() {
  chain_.Impl().Close();
  chainOpen_ = false;
}

void ResolveDecompressor::AddJob(const Job& job) {
  if (!chainOpen_) {
    // Relaxed: no job of this cycle runs before the chain is opened below.
    completion_.store(0, std::memory_order_relaxed);
    chain_.Impl().Open();
    chainOpen_ = true;
  }
  chain_.AddJob(job);
  ++jobsIssued_;
}

// One step of the cycle: settle a cancelled stream, wait for jobs, deliver, finish, update the
// layer below, parse. Delivery comes before the lower update so that a Receive made during that
// update can already report the consumed input, which Parse needs before it goes on.
void ResolveDecompressor::Update() {
  Receiver* stream = stream_;
  if (stream != nullptr && stream->request != nullptr && stream->request->GetState() == FileRequestState::Cancelled) {
    if (chainOpen_) {
      if (ChainBusy()) return;
      CloseChain();
    }
    if (stream->donePending) {
      // The lower read had ended: no Cancelled will come from below.
      ResetStream();
      stream->caller->Cancelled(stream->request);
      FreeNode(stream);
    } else {
      // The lower read has not ended, so the node stays until Cancelled arrives from below, which
      // resets the stream and frees it. Output still waiting is dropped now.
      streamCancelled_ = true;
      readPosition_ = writePosition_ = 0;
    }
    lower_->Update();
    return;
  }
  if (chainOpen_) {
    if (ChainBusy()) {
      lower_->Update();
      return;
    }
    CloseChain();
  }
  DeliverOutput();
  if (stream_ != nullptr && stream_->donePending) {
    // All input is in; Done waits for the last byte. A caller that takes nothing now may take
    // more later (the threaded layer above, while its staging buffer is full).
    if (OutputPending()) return;
    // The one valid end: a block table was read and its last block has been scheduled or skipped.
    if (!(state_ == kBlocks && nextBlock_ == blockCount_)) FatalError("CDRM stream ends inside its blocks\n");
    Receiver* done = stream_;
    // Reset before the caller hears Done, so that stream_ is already free during that call. The
    // node itself is freed last, as its caller and request are still needed.
    ResetStream();
    done->caller->Done(done->request);
    FreeNode(done);
  }
  lower_->Update();
  if (streamCancelled_) return;
  if (stream_ != nullptr && stream_->request != nullptr) Parse();
  if (chainOpen_) {
    // The completion job must run after the group's jobs, since ChainBusy takes its marker as
    // proof that their output is written. A cycle with inline copies alone leaves the chain closed
    // and needs no marker.
    chain_.Sync();
    chain_.AddJob(MakeCompleteJob(&completion_, wakeEvent_));
  }
}

// Tells a pause from an end: too few bytes for a state is normal while more are to come and fatal
// when the request holds no more. With requestSize_ 100 and inputPosition_ 96, an 8-byte marker
// can never arrive.
uint32_t ResolveDecompressor::EndsEarlyIf(bool truncated, uint32_t used) {
  if (truncated) FatalError("CDRM stream ends inside its blocks\n");
  return used;
}

void ResolveDecompressor::DeliverOutput() {
  if (stream_ == nullptr) return;
  // A caller may take more than it was offered, which skips ahead. Offered 1000 and taken 5000
  // leaves outputSkip_ at 4000; if one block of 6000 bytes is unpacked next, its first 4000 are
  // dropped here.
  if (outputSkip_ != 0 && OutputPending()) {
    const uint32_t step = writePosition_ - readPosition_ < outputSkip_ ? writePosition_ - readPosition_ : outputSkip_;
    readPosition_ += step;
    outputSkip_ -= step;
  }
  if (!OutputPending()) {
    readPosition_ = writePosition_ = 0;
  } else {
    const uint32_t offered = writePosition_ - readPosition_;
    bool hold = false;
    const uint32_t taken = stream_->caller->Receive(stream_->request, g_output + readPosition_, offered,
                                                    deliveredOffset_, &hold);
    // The consumed input stays unreported and the pending output keeps Parse from running, so the
    // stream stands still until the caller takes something.
    if (taken == 0) return;
    deliveredOffset_ += taken;
    if (taken <= offered) {
      // The rest moves to the front, ending on a multiple of 16 so later output stays aligned.
      const uint32_t remainder = offered - taken;
      // With 100 bytes offered and 90 taken, 10 remain and the padding is 6: they move to [6, 16),
      // and the next output starts at 16.
      const uint32_t padding = CdrmPadding(remainder);
      memmove(g_output + padding, g_output + readPosition_ + taken, remainder);
      readPosition_ = padding;
      writePosition_ = padding + remainder;
    } else {
      outputSkip_ = taken - offered;  // passed over in the input where whole blocks allow
      readPosition_ = writePosition_ = 0;
    }
  }
  stream_->report += consumedUnreported_;
  consumedUnreported_ = 0;
  jobsIssued_ = 1;
}

void ResolveDecompressor::Parse() {
  // Until Receive has reported the parsed bytes, the buffered data still begins with them, and
  // parsing now would read them twice.
  if (consumedUnreported_ != 0 || stream_->report != 0 || OutputPending()) return;
  uint32_t buffered = 0;
  const uint8_t* data = lower_->GetBufferedData(stream_->request, &buffered);
  const uint32_t count = buffered < stream_->available ? buffered : stream_->available;
  const uint32_t consumed = ParseBytes(data, data != nullptr ? count : 0);
  consumedUnreported_ += consumed;
  stream_->available = consumed < stream_->available ? stream_->available - consumed : 0;
}

uint32_t ResolveDecompressor::ParseBytes(const uint8_t* data, uint32_t count) {
  uint32_t used = 0;
  // Equality is allowed so that states needing no input still run at the end of the data: a
  // container's last group reaches the padding step in the same call, while writePosition_ still
  // counts its bytes. Skipped blocks can push used beyond count, which ends the loop too.
  while (used <= count) {
    const uint32_t left = count - used;
    switch (state_) {
      case kHeader: {
        if (left < sizeof(CdrmHeader)) return EndsEarlyIf(requestSize_ - inputPosition_ < sizeof(CdrmHeader), used);
        CdrmHeader header;
        memcpy(&header, data + used, sizeof(header));
        if (header.magic != kCdrmMagic) FatalError("CDRM file corrupt, expected CDRM header");
        // The table is copied into blocks_, which has room for kCdrmMaxBlocks entries, so the
        // count is checked first.
        if (header.blockCount > kCdrmMaxBlocks)
          FatalError("Number of blocks in CDRM (%d) exceeds maximum (%d)", header.blockCount, kCdrmMaxBlocks);
        const uint64_t fixed = sizeof(CdrmHeader) + static_cast<uint64_t>(header.blockCount) * sizeof(CdrmBlockEntry);
        if (requestSize_ - inputPosition_ < fixed) FatalError("CDRM file request too small");
        blockCount_ = header.blockCount;
        nextBlock_ = 0;
        tableBytes_ = 0;
        // The extra bytes and the padding to a multiple of 16 are passed over together. With fixed
        // 40 and extraSize 20, 60 needs 4 more, so 24 bytes are skipped.
        skipLeft_ = header.extraSize + CdrmPadding(static_cast<uint32_t>(fixed) + header.extraSize);
        used += sizeof(CdrmHeader);
        inputPosition_ += sizeof(CdrmHeader);
        state_ = kTable;
        break;
      }
      case kTable: {
        // The table may come in pieces; tableBytes_ keeps the count so far, and no entry is used
        // before the whole table is in and checked.
        const uint32_t want = blockCount_ * static_cast<uint32_t>(sizeof(CdrmBlockEntry)) - tableBytes_;
        const uint32_t step = left < want ? left : want;
        memcpy(reinterpret_cast<uint8_t*>(blocks_) + tableBytes_, data + used, step);
        tableBytes_ += step;
        used += step;
        inputPosition_ += step;
        if (step < want) return used;
        CheckBlocks();
        afterSkip_ = kBlocks;
        state_ = kSkip;
        break;
      }
      case kSkip: {
        const uint32_t step = left < skipLeft_ ? left : skipLeft_;
        used += step;
        inputPosition_ += step;
        skipLeft_ -= step;
        if (skipLeft_ != 0) return used;
        state_ = afterSkip_;
        break;
      }
      case kBlocks: {
        if (nextBlock_ < blockCount_) {
          uint32_t consumed = 0;
          if (!ScheduleGroup(data + used, left, &consumed)) return used;
          used += consumed;
          inputPosition_ += consumed;
          break;
        }
        if (inputPosition_ >= requestSize_) return used;  // the stream's last container is done
        // The output padding is delivered as part of the unpacked stream. The input padding is
        // measured from the container's own start, not the request's: from 2560 to 2660 is 100
        // bytes, so 12 are skipped.
        writePosition_ += CdrmPadding(writePosition_);
        skipLeft_ = CdrmPadding(inputPosition_ - containerStart_);
        afterSkip_ = kNext;
        state_ = kSkip;
        break;
      }
      case kNext: {
        if (left < sizeof(CdrmNextMarker))
          return EndsEarlyIf(requestSize_ - inputPosition_ < sizeof(CdrmNextMarker), used);
        CdrmNextMarker marker;
        memcpy(&marker, data + used, sizeof(marker));
        if (marker.magic != kCdrmNextMagic) FatalError("Error in CDRM stream, expected 'NEXT' marker");
        // The count runs from the marker's first byte; under 8 it would point back into it.
        if (marker.count < sizeof(CdrmNextMarker))
          FatalError("Error in CDRM stream, 'NEXT' count (%d) below %d", marker.count,
                     static_cast<int>(sizeof(CdrmNextMarker)));
        // used is not moved past the marker, because its count includes the marker itself. At
        // position 512 with a count of 2048, the next header lies at 2560.
        containerStart_ = inputPosition_ + marker.count;
        skipLeft_ = marker.count;
        afterSkip_ = kHeader;
        state_ = kSkip;
        break;
      }
    }
  }
  return used;
}

void ResolveDecompressor::CheckBlocks() {
  for (uint32_t i = 0; i < blockCount_; ++i) {
    const CdrmBlockEntry& block = blocks_[i];
    const uint8_t type = block.Type();
    if (type == kCdrmUnsupportedCodec)
      FatalError("CDRM block %d uses block type 3, whose codec this program does not carry", i);
    if (type > kCdrmUnsupportedCodec) FatalError("CDRM block %d has unknown block type (%d)", i, type);
    if (type != kCdrmZlib && block.packedSize != block.UnpackedSize())
      FatalError("CDRM stored block %d has packed size (%d) different from its size (%d)", i, block.packedSize,
                 block.UnpackedSize());
    const bool last = i + 1 == blockCount_;
    const uint64_t in = static_cast<uint64_t>(block.packedSize) + (last ? 0 : CdrmPadding(block.packedSize));
    const uint64_t out = static_cast<uint64_t>(block.UnpackedSize()) + (last ? 0 : CdrmPadding(block.UnpackedSize()));
    // ScheduleGroup takes whole blocks only, so a block above the group limit could never be
    // scheduled and the stream would stall.
    if (in > kCdrmGroupLimit || out > kCdrmGroupLimit)
      FatalError("CDRM block %d (%u bytes packed, %u unpacked) exceeds maximum (%d)", i, block.packedSize,
                 block.UnpackedSize(), kCdrmGroupLimit);
  }
}

bool ResolveDecompressor::ScheduleGroup(const uint8_t* data, uint32_t count, uint32_t* consumed) {
  const auto inputOf = [this](uint32_t i) {
    const uint32_t packed = blocks_[i].packedSize;
    return i + 1 == blockCount_ ? packed : packed + CdrmPadding(packed);
  };
  const auto outputOf = [this](uint32_t i) {
    const uint32_t unpacked = blocks_[i].UnpackedSize();
    return i + 1 == blockCount_ ? unpacked : unpacked + CdrmPadding(unpacked);
  };
  // Blocks wholly inside what the caller skipped are passed over without unpacking.
  if (outputSkip_ != 0 && outputSkip_ >= outputOf(nextBlock_)) {
    // The block's input need not be buffered: consumed may exceed count, and the excess goes down
    // through report as a skip. With outputSkip_ 5000 and a padded size of 4096, 904 remain.
    outputSkip_ -= outputOf(nextBlock_);
    *consumed = inputOf(nextBlock_++);
    return true;
  }
  if (jobsIssued_ >= kMaxJobsPerCycle) return false;
  const uint32_t inputLimit = count < kCdrmGroupLimit ? count : kCdrmGroupLimit;
  const uint32_t outputRoom = kOutputSize - writePosition_;
  const uint32_t outputLimit = outputRoom < kCdrmGroupLimit ? outputRoom : kCdrmGroupLimit;
  const uint8_t type = blocks_[nextBlock_].Type();
  uint32_t groupInput = 0;
  uint32_t groupOutput = 0;
  uint32_t end = nextBlock_;
  // A group is a run of neighbouring blocks of one type that fits both limits whole; it becomes a
  // single job or copy.
  for (; end < blockCount_ && blocks_[end].Type() == type; ++end) {
    if (groupInput + inputOf(end) > inputLimit || groupOutput + outputOf(end) > outputLimit) break;
    groupInput += inputOf(end);
    groupOutput += outputOf(end);
  }
  if (end == nextBlock_) {
    // With the rest of the request in hand, a block that still does not fit never will.
    EndsEarlyIf(count >= requestSize_ - inputPosition_ && inputOf(nextBlock_) > count, 0);
    return false;
  }

  uint8_t* output = g_output + writePosition_;
  if (type == kCdrmZlib) {
    // The streams end where the group's last block's bytes end, before its padding.
    const uint32_t lastPadding = outputOf(end - 1) - blocks_[end - 1].UnpackedSize();
    // If the last block has 100 bytes and is padded to 112, lastPadding is 12 and the unpacked
    // data ends 12 bytes before groupOutput.
    AddJob(MakeInflateJob(data, groupInput, output, groupOutput, groupOutput - lastPadding));
  } else if (groupInput < kInlineCopyLimit) {
    // CheckBlocks has made sure that a stored block's packed and unpacked sizes agree, so
    // groupInput bytes fill groupOutput exactly.
    memcpy(output, data, groupInput);
  } else {
    AddJob(MakeMemCopyJob(data, groupInput, output));
  }
  // Advanced before the job has run, so that the next group gets a range of its own. The bytes
  // count as pending from here on, which is why Update closes the chain before it delivers.
  writePosition_ += groupOutput;
  nextBlock_ = end;
  *consumed = groupInput;
  return true;
}

// The layer that was on top until now becomes the new decompressor's lower layer.
void PushResolveDecompressor() { PushFileSystemLayer(new ResolveDecompressor(GetFileSystem())); }

}  // namespace zyn
