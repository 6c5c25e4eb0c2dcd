/*
 * Runs sound and cinematic streams from the opening of their file to their stop. OpenSoundStream
 * asks for the header block, TakeHeader checks it, sizes the ring and starts the data reads, and
 * each Update parses the ring into the sound and cinematic handlers, advances the state and issues
 * the next read. A stream has one read in flight at a time, and closing it meanwhile leaves its
 * deletion to the read's callback. The streams share one linked list, which the preemption
 * functions search for victims when channels, memory or stream slots run short.
 */
#include "engine/sound/stream/MultiplexStream.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <limits>
#include <strings.h>
#include <vector>

#include "engine/core/Ptr32.h"
#include "engine/core/log/Log.h"
#include "engine/resource/ResolveLoader.h"
#include "engine/sound/SoundGameServices.h"
#include "engine/sound/stream/StreamEventHooks.h"
#include "engine/sound/stream/StreamMemory.h"

namespace zyn {

namespace {

// A read buffer whose last word still holds this was not yet filled by the reader.
constexpr uint32_t kUnreadWord = 0xBABABABA;
// Reading for a loop resumes at a multiple of this; the bytes before the wanted offset are
// dropped.
constexpr uint32_t kReadAlign = 2048;
constexpr uint32_t kCinematicStreamChannels = 2;
constexpr float kFramesPerSecond = 30.0f;
// Loudness ratios of 1 dB down and up.
constexpr float kOneDbDown = 0.89126563f;
constexpr float kOneDbUp = 1.122f;
constexpr float kLoudnessFloor = 0.0001f;
// A cinematic stream keeps this much of its handler's buffer free.
constexpr uint32_t kCinematicKeepFree = 16;

// Cinematics that show the letterbox band while they play, over their frames [from, to].
struct LetterboxStream {
  const char* name;
  float from;
  float to;
};
constexpr float kToTheEnd = std::numeric_limits<float>::max();
constexpr LetterboxStream kLetterboxStreams[] = {
    {"olvekpinneddown", 0.0f, kToTheEnd}, {"guardianangelpart1", 1460.0f, 1680.0f}, {"killingtamri", 1355.0f, kToTheEnd}};

bool GamePaused() { return GetSoundGameServices().WorldState() == kSoundWorldPaused; }

// State shared by the streams. Names are appended to the folders as they stand, so a folder must
// bring its own trailing separator. linkCounter gives the numbers that pair a requester with its
// victims; it starts at 1 because a requesterId_ of 0 means no pairing.
struct StreamGlobals {
  MultiplexStreamImpl* head = nullptr;
  char streamFolder[kMaxPathLength + 1] = {};
  char cinematicFolder[kMaxPathLength + 1] = {};
  char dataRoot[kMaxPathLength + 1] = {};
  uint32_t linkCounter = 1;
  SoundStreamStats stats;
};

StreamGlobals& Streams() {
  static StreamGlobals globals;
  return globals;
}

// A null or overlong path leaves the earlier folder in place. The length check is what keeps
// strcpy within the kMaxPathLength + 1 characters.
void KeepFolder(char* folder, const char* path) {
  if (path == nullptr || std::strlen(path) > kMaxPathLength) return;
  std::strcpy(folder, path);
}

// Relies on the order of the enum: the states from flowing to playing must stay contiguous.
bool ActiveState(SoundStreamState state) { return state >= kStreamFlowing && state <= kStreamPlaying; }

}  // namespace

// A new stream goes to the front of the list, so one created while UpdateStreamList is walking is
// first updated on the next walk.
MultiplexStreamImpl::MultiplexStreamImpl() {
  StreamGlobals& globals = Streams();
  next_ = globals.head;
  if (next_ != nullptr) next_->prev_ = this;
  globals.head = this;
}

// Unlinks the stream, then gives up what it owns. The ring's buffers came from StreamHeap in
// SetupBuffers and are handed back one by one. No read may be pending here, since its callback
// would receive this object as context.
MultiplexStreamImpl::~MultiplexStreamImpl() {
  StreamGlobals& globals = Streams();
  if (prev_ != nullptr) prev_->next_ = next_;
  if (next_ != nullptr) next_->prev_ = prev_;
  if (globals.head == this) globals.head = next_;
  ReleaseCinematic();
  ResolveRelease(&sideFile_);
  delete handler_;
  while (uint8_t* buffer = fileRing_.RemoveLastBuffer()) StreamHeap().Free(buffer);
  CloseStreamFile(file_);
}

void MultiplexStreamImpl::Destroy() { delete this; }

// The position is in frames of 1/30 second. With sound it follows channel 0: at 48000 Hz, sample
// 96000 is 2 seconds, hence frame 60. Without a handler, channels or a rate, or under a fixed
// frame time, the counter kept by AdvanceClock is the answer.
float MultiplexStreamImpl::GetPosition() {
  if (handler_ == nullptr || handler_->ChannelCount() == 0 || header_.sampleRate == 0 ||
      GetSoundGameServices().IsFixedFrameTime())
    return frameCounter_;
  return static_cast<float>(handler_->Position(0)) / static_cast<float>(header_.sampleRate) * kFramesPerSecond;
}

// The duration is meaningful only after the header has arrived, so the length is 0 until then.
float MultiplexStreamImpl::GetLength() { return state_ > kStreamHeaderRequested ? header_.duration : 0.0f; }

float MultiplexStreamImpl::TimeLeft() { return GetLength() - GetPosition(); }

// Offset and size are kept so that OnDataRead can ask for the same bytes again. A refused request
// changes nothing here, so IssueNextRead can try it again on a later frame.
bool MultiplexStreamImpl::RequestRead(uint32_t offset, uint32_t size, StreamReadCallback callback) {
  if (!ReadStreamFile(file_, offset, size, callback, this)) return false;
  readInFlight_ = true;
  lastReadOffset_ = offset;
  lastReadSize_ = size;
  return true;
}

// True tells the caller to read the same range again. The second answer is final, and accepting it
// clears readRepeated_, so the next range gets a repeat of its own.
bool MultiplexStreamImpl::RepeatRead(const uint8_t* data, uint32_t size) {
  uint32_t last = 0;
  if (data == nullptr || size < sizeof last) return false;
  std::memcpy(&last, data + size - sizeof last, sizeof last);
  // The word may be real data: asking once more tells the two apart without asking for ever.
  if (last != kUnreadWord || readRepeated_) {
    readRepeated_ = false;
    return false;
  }
  readRepeated_ = true;
  return true;
}

// The state may have changed while the read was pending. A stopped stream ignores the data, and a
// doomed one is deleted here because CloseSoundStream could not do it while the reader still held
// the pointer.
void MultiplexStreamImpl::OnHeaderRead(const uint8_t* data, uint32_t size, void* context) {
  auto* stream = static_cast<MultiplexStreamImpl*>(context);
  stream->readInFlight_ = false;
  if (stream->state_ == kStreamHeaderRequested && stream->RepeatRead(data, size) &&
      stream->RequestRead(0, kMulHeaderBlock, &OnHeaderRead))
    return;
  if (stream->state_ == kStreamStoppedReading) return;
  if (stream->state_ == kStreamDoomed) {
    stream->Destroy();
    return;
  }
  stream->TakeHeader(data, size);
}

// Turns the raw block into a running stream. The counts are used only after CheckMulHeader has
// accepted them, and any step that fails stops the stream.
void MultiplexStreamImpl::TakeHeader(const uint8_t* data, uint32_t size) {
  if (data == nullptr || size < sizeof header_) {
    Log("Stream %s: its header could not be read", name_);
    Stop();
    return;
  }
  std::memcpy(&header_, data, sizeof header_);
  if (const char* fault = CheckMulHeader(header_)) {
    Log("Stream %s refused: %s", name_, fault);
    Stop();
    return;
  }
  if (!header_.HasAudio()) {
    // HasAudio is false only when rate, loop start and loop end are all 0. A loop start left at 0
    // would count as a loop, and AdvanceClock would wrap to frame 0 on every step.
    header_.loopStart = -1;
    header_.sampleRate = 1;
    delete handler_;
    handler_ = nullptr;
  } else if (header_.loopStart >= 0) {
    // A cinematic does not loop, whatever its header says. With loopBackOffset at -1 the range
    // test below gives -1 too, so reading ends with the file.
    if (header_.cinematic != 0) {
      header_.loopStart = -1;
      header_.loopBackOffset = -1;
    }
    // Reading resumes only inside the packets: any other offset is no loop.
    const int64_t back = header_.loopBackOffset;
    loopBackOffset_ = back >= kMulHeaderBlock && back < file_->fileSize ? header_.loopBackOffset : -1;
  }
  readLimit_ = file_->fileSize;
  if (!SetupBuffers()) {
    Stop();
    return;
  }
  if (header_.cinematic != 0 || (header_.needsCinematic != 0 && !GamePaused())) {
    MakeCinematicHandler();
  } else {
    ReleaseCinematic();  // made at the open of a cinematic stream, it never gets a stream to follow
  }
  state_ = kStreamFlowing;
  parser_.Reset();
  nextOffset_ = kMulHeaderBlock;
  skip_ = 0;
  // OpenSoundStream refused files no longer than the header block, so the subtraction leaves at
  // least 1. Two chunks are the amount SetupBuffers laid the ring out for.
  const uint32_t first = std::min(file_->fileSize - kMulHeaderBlock, 2 * readChunk_);
  if (!RequestRead(nextOffset_, first, &OnDataRead)) Stop();
}

// Uses the handler made at the open, or makes one now. If the factory gives none, the stream goes
// on and WriteCinematicData discards the cinematic bytes.
void MultiplexStreamImpl::MakeCinematicHandler() {
  if (cinematic_ == nullptr) cinematic_ = GetMediaStreamHandlerFactory().CreateCinematicHandler();
  if (cinematic_ == nullptr) return;
  if (header_.loopStart != -1 && header_.loopEnd != -1) cinematic_->SetStartEndFrames(header_.loopStart, header_.loopEnd);
  cinematic_->Attach(this, cinematicParams_, header_.sampleRate);
  // The side file may load before or after the header. A table already built is passed on here, a
  // later one by OnCinematicDataLoaded.
  if (idTable_ != nullptr) cinematic_->SetIdTable(idTable_.get());
  if (header_.cinematic == 0) return;
  // The primary cinematic: the one playing before is told to end; this one is asked from now.
  CinematicHandler* previous = GetGlobalCinematicHandler();
  if (previous != nullptr && previous != cinematic_) previous->OnStop();
  SetGlobalCinematicHandler(cinematic_);
}

// While sideFileWaiting_ is set, Update holds the stream in the flowing state. The stream's
// address travels as user1 and comes back as the second argument of OnSideFileLoaded.
void MultiplexStreamImpl::RequestSideFile(const char* folder, const char* name) {
  char path[2 * kMaxPathLength + 16];
  const int length = std::snprintf(path, sizeof path, "%s%s.drm", folder, name);
  if (length < 0 || static_cast<size_t>(length) > kMaxPathLength) return;
  // Without a side file there is nothing to wait for.
  FileSystem* files = GetFileSystem();
  if (files == nullptr || !files->FileExists(path)) return;
  ResolveRequest request;
  request.path = path;
  request.callback = &OnSideFileLoaded;
  request.user1 = reinterpret_cast<uintptr_t>(this);
  // A loaded file may call back at once: the wait starts before the request.
  sideFileWaiting_ = true;
  sideFile_ = ResolveLoad(request);
  // If the request yields no object, the wait ends at once; otherwise the stream could stay in the
  // flowing state.
  if (sideFile_ == nullptr) sideFileWaiting_ = false;
}

void MultiplexStreamImpl::OnSideFileLoaded(void* primary, uintptr_t stream, uintptr_t, ResolveObject* object) {
  auto* self = reinterpret_cast<MultiplexStreamImpl*>(stream);
  self->sideFileWaiting_ = false;
  self->OnCinematicDataLoaded(static_cast<const uint8_t*>(primary), GetResolvePrimarySize(object));
}

// The side file begins with a 32-bit word that points to the event list, and the bytes after that
// word are the id table. Each is accepted or refused separately, so a bad event list still leaves
// the table usable.
void MultiplexStreamImpl::OnCinematicDataLoaded(const uint8_t* data, uint32_t size) {
  if (state_ > kStreamStopped) return;
  eventList_ = nullptr;
  idTable_.reset();
  if (data == nullptr || size < sizeof(uint32_t)) {
    Log("Stream %s: its side file holds no data", name_);
  } else {
    uint32_t word = 0;
    std::memcpy(&word, data, sizeof word);
    const auto* events = Ptr32<const uint8_t>::FromWord(word).Get();
    // A null pointer is accepted and means no events; any other must point into the loaded data.
    if (events != nullptr && (events < data || events >= data + size)) {
      Log("Stream %s: its event list lies outside its side file", name_);
    } else {
      eventList_ = events;
    }
    const char* why = nullptr;
    idTable_ = CinematicIdTable::Build(data + sizeof word, size - static_cast<uint32_t>(sizeof word), &why);
    if (idTable_ == nullptr) Log("Stream %s: its id table is refused: %s", name_, why);
  }
  if (cinematic_ == nullptr) return;
  // The primary cinematic waits for its table: without one it would wait forever.
  if (idTable_ == nullptr && IsPrimaryCinematic()) {
    cinematic_->OnStop();
    ReleaseCinematic();
    return;
  }
  cinematic_->SetIdTable(idTable_.get());
}

// The global pointer is cleared before the delete, so it never names a deleted handler. With no
// handler this does nothing, which lets Stop, Update and the destructor each call it.
void MultiplexStreamImpl::ReleaseCinematic() {
  if (cinematic_ == nullptr) return;
  if (GetGlobalCinematicHandler() == cinematic_) SetGlobalCinematicHandler(nullptr);
  delete cinematic_;
  cinematic_ = nullptr;
}

// b and c are stored inverted: b = 0 gives restoreCharacters = 1. The stored set serves a handler
// attached later, while an existing one also gets the original values at once.
void MultiplexStreamImpl::SetCinematicParams(int32_t a, int32_t b, int32_t c, float x, float y) {
  cinematicParams_.lockFinalPose = static_cast<uint8_t>(a);
  cinematicParams_.restoreCharacters = b == 0 ? 1 : 0;
  cinematicParams_.restoreProps = c == 0 ? 1 : 0;
  cinematicParams_.playerValue0 = x;
  cinematicParams_.playerValue1 = y;
  if (cinematic_ != nullptr) cinematic_->SetEndFlags(a, b, c, x, y);
}

// Answers true only when the counter wrapped to the loop start in this step. With a sound handler
// the audio position is copied and no wrap is reported, except under a fixed frame time. Otherwise
// dt adds 30 frames per second, so 0.5 adds 15, and a paused game adds none.
bool MultiplexStreamImpl::AdvanceClock(float dt) {
  if (handler_ != nullptr && !GetSoundGameServices().IsFixedFrameTime()) {
    frameCounter_ = GetPosition();
    return false;
  }
  if (GamePaused()) return false;
  frameCounter_ += dt * kFramesPerSecond;
  if (header_.loopStart < 0 || frameCounter_ < static_cast<float>(header_.loopEnd)) return false;
  frameCounter_ = static_cast<float>(header_.loopStart);
  return true;
}

void MultiplexStreamImpl::ShowLetterbox() const {
  for (const LetterboxStream& letterbox : kLetterboxStreams) {
    if (strcasecmp(name_, letterbox.name) != 0) continue;
    if (frameCounter_ >= letterbox.from && frameCounter_ <= letterbox.to) GetStreamEventHooks().SetFullScreenMenuFlag();
    return;
  }
}

// Calling kStreamReadChunkBase B, a stream without sound gets a chunk of B and one buffer of 2B.
// Four channels get a chunk of 2B and four buffers of B. Either way the ring holds two chunks,
// before the chunk is rounded.
bool MultiplexStreamImpl::SetupBuffers() {
  uint32_t chunk = kStreamReadChunkBase;
  uint32_t bufferSize = 2 * kStreamReadChunkBase;
  uint32_t buffers = 1;
  if (handler_ != nullptr) {
    const uint32_t channels = header_.channelCount;
    if (channels == 0 || !handler_->SetupChannels(&header_)) return false;
    chunk = channels * kStreamReadChunkBase / 2;
    bufferSize = chunk * 2 / channels;
    buffers = channels;
  }
  // Rounds down to whole granules but never below one, as a chunk of 0 would read nothing.
  readChunk_ = std::max(chunk / kStreamReadGranule * kStreamReadGranule, kStreamReadGranule);
  for (uint32_t i = 0; i < buffers; ++i) {
    auto* buffer = static_cast<uint8_t*>(StreamHeap().Alloc(bufferSize, kMemMisc));
    // Buffers added before the failure stay in the ring, and the destructor returns them.
    if (buffer == nullptr) return false;
    fileRing_.AddBuffer(buffer, bufferSize);
  }
  return true;
}

void MultiplexStreamImpl::IssueNextRead() {
  if (finishRequested_) {
    if (state_ == kStreamFlowing) Stop();  // a victim still reading gives way now
    return;
  }
  if (nextOffset_ >= readLimit_) {
    // The whole file is read: a stream without a loop plays out what it holds. (Taking the
    // end of the file for a finish request would stop a stream read whole before it is ready.)
    if (loopBackOffset_ < 0) return;
    const auto back = static_cast<uint32_t>(loopBackOffset_);
    // For a loop-back offset of 10000, reading restarts at 8192 and skip_ becomes 1808, the bytes
    // OnDataRead leaves out of the ring.
    nextOffset_ = back / kReadAlign * kReadAlign;
    skip_ = back - nextOffset_;
    readLimit_ = file_->fileSize;
  }
  const uint32_t size = std::min(readChunk_, readLimit_ - nextOffset_);
  if (size > fileRing_.Free()) return;  // the ring is full: next frame
  RequestRead(nextOffset_, size, &OnDataRead);
}

void MultiplexStreamImpl::OnDataRead(const uint8_t* data, uint32_t size, void* context) {
  auto* stream = static_cast<MultiplexStreamImpl*>(context);
  stream->readInFlight_ = false;
  if (stream->state_ <= kStreamPlaying && stream->RepeatRead(data, size) &&
      stream->RequestRead(stream->lastReadOffset_, stream->lastReadSize_, &OnDataRead))
    return;
  if (stream->state_ == kStreamDoomed) {
    stream->Destroy();
    return;
  }
  // With no data nextOffset_ stays put, so a later Update asks for the same range again.
  if (stream->state_ == kStreamStoppedReading || data == nullptr) return;
  // Skipped bytes need no room in the ring, so they are added to its free space. nextOffset_ moves
  // only by n, so whatever did not fit is read again.
  const uint32_t n = std::min({size, stream->readLimit_ - stream->nextOffset_, stream->fileRing_.Free() + stream->skip_});
  if (n > stream->skip_) stream->fileRing_.Write(data + stream->skip_, n - stream->skip_);
  stream->nextOffset_ += n;
  stream->bytesRead_ += n;
  Streams().stats.bytesRead += n;
  stream->skip_ = 0;
}

// Without a handler the bytes are thrown away but still reported as taken, so the parser gets past
// them to the next packet.
uint32_t MultiplexStreamImpl::ReceiveAudio(IRingBuffer& fileRing, uint32_t n) {
  if (handler_ == nullptr) {
    fileRing.Read(nullptr, n);
    return n;
  }
  return handler_->ReceiveAudio(fileRing, n);
}

uint32_t MultiplexStreamImpl::WriteCinematicData(IRingBuffer& fileRing, uint32_t n) {
  n = std::min(n, fileRing.Stored());
  if (cinematic_ == nullptr) {
    fileRing.Read(nullptr, n);
    return n;
  }
  const uint32_t room = cinematic_->FreeSpace();
  // For n = 100, a room of 50 takes 34, a room of 10 takes 1 and a room of 0 takes nothing, which
  // makes the parser stop until a later frame. When n is smaller than the room, it is taken whole.
  if (n >= room) n = room > kCinematicKeepFree ? room - kCinematicKeepFree : (room > 0 ? 1 : 0);
  uint8_t piece[256];
  uint32_t taken = 0;
  while (taken < n) {
    const uint32_t step = std::min<uint32_t>(n - taken, sizeof piece);
    fileRing.Read(piece, step);
    cinematic_->TakeData(piece, step);
    taken += step;
  }
  return taken;
}

// Returns the stream to update next, saved at the start because Destroy may delete this one. The
// ring is parsed before the handlers run so that they can use the bytes in the same frame.
MultiplexStreamImpl* MultiplexStreamImpl::Update(float dt) {
  MultiplexStreamImpl* next = next_;
  // The open is tried again on each frame that has enough free blocks. OpenSoundStream then either
  // moves on to the header request or leaves the stream waiting.
  if (state_ == kStreamWaitingForMemory) {
    if (FreeStreamBlocks() >= kCinematicStreamChannels)
      OpenSoundStream(this, type_, priority_, name_, kCinematicStreamChannels, nullptr, true);
    return next;
  }
  parser_.Parse(fileRing_, this);
  bool unfinished = false;
  if (handler_ != nullptr && state_ <= kStreamPlaying) {
    if (!handler_->Update(dt)) {
      Stop();
    } else {
      unfinished = !handler_->IsFinished();
    }
  }
  bool looped = false;
  // Kept from before the clock moves, so that events run over this frame's span. At 298 with a
  // loop end of 300, a wrapping step runs the events from 298 to 300.
  const float played = frameCounter_;
  if (state_ == kStreamPlaying) {
    looped = AdvanceClock(dt);
    // A loop ends the span played at the loop's end.
    const float to = looped ? static_cast<float>(header_.loopEnd) : frameCounter_;
    if (to > played) GetStreamEventHooks().RunEvents(eventList_, played, to);
  }
  // A handler made at the open follows the stream only once the header has attached it.
  if (cinematic_ != nullptr && state_ >= kStreamFlowing && state_ <= kStreamPlaying) {
    if (looped) cinematic_->ResetTimeFilter();
    cinematic_->Update();
    if (state_ == kStreamPlaying) ShowLetterbox();
    if (cinematic_->IsFinished()) {
      // A cinematic run to its end ends as a stopped one does: its actors and the camera go back.
      cinematic_->OnStop();
      ReleaseCinematic();
    } else if (IsPrimaryCinematic()) {
      unfinished = true;
    }
  }
  if (state_ == kStreamFlowing) {
    reading_ = true;
    const bool handlerReady = handler_ == nullptr || handler_->IsReady();
    // A cinematic handler that is not ready holds the stream back, unless the cinematic is
    // secondary and the stream's mode is free.
    const bool cinematicReady =
        cinematic_ == nullptr || cinematic_->IsReady() || (header_.cinematic == 0 && mode_ == kStreamModeFree);
    if (handlerReady && cinematicReady && !sideFileWaiting_) {
      state_ = kStreamReady;
      reading_ = false;
      // Carries out a Play that came before the stream was ready.
      if (startRequested_) Play();
    }
  }
  // Without audio or a cinematic handler the stream's own frames run until its duration.
  if (handler_ == nullptr && cinematic_ == nullptr && frameCounter_ < header_.duration) unfinished = true;
  // Any side still running keeps the stream alive: the sound, a primary cinematic, or the duration
  // when there is neither handler. A stream with a loop-back offset does not end here.
  if (state_ == kStreamPlaying && loopBackOffset_ < 0 && !unfinished) {
    Stop();
    return next;
  }
  // A ready stream goes on reading too, so the ring is filled before it starts to play.
  if ((state_ == kStreamFlowing || state_ == kStreamPlaying || state_ == kStreamReady) && !readInFlight_)
    IssueNextRead();
  if (state_ == kStreamDoomed && !readInFlight_) Destroy();
  return next;
}

// A call that comes too early is only remembered. Once the stream is stopped the call does
// nothing.
void MultiplexStreamImpl::Play() {
  if (state_ <= kStreamFlowing) {
    startRequested_ = true;
    return;
  }
  if (state_ != kStreamReady) return;
  // Victims that were still playing could go on until now, so their sound gives way only when this
  // stream really starts. Stop does not unlink a stream, so the walk can continue.
  if (requesterId_ != 0) {
    for (MultiplexStreamImpl* other = Streams().head; other != nullptr; other = other->next_)
      if (other != this && other->victimId_ == requesterId_) other->Stop();
  }
  if (handler_ != nullptr) {
    handler_->Play();
    const uint32_t count = handler_->ChannelCount();
    // The last channel's voice stands for the whole set: without it the stream stops rather than
    // play on.
    if (count == 0 || handler_->Channels()[count - 1].voice == nullptr) {
      Stop();
      return;
    }
  }
  if (cinematic_ != nullptr) cinematic_->OnPlay();
  state_ = kStreamPlaying;
  playing_ = true;
  GetStreamEventHooks().RunStartEvents(eventList_);
}

// A second call returns at the first line. A pending read is cancelled, but its callback is still
// expected, hence the separate state. File and buffers stay until the destructor. Stop events run
// only for a stream that had started playing.
void MultiplexStreamImpl::Stop() {
  if (state_ > kStreamPlaying) return;
  if (handler_ != nullptr) handler_->Stop();
  if (readInFlight_) {
    CancelStreamRead(file_);
    state_ = kStreamStoppedReading;
  } else {
    state_ = kStreamStopped;
  }
  if (cinematic_ != nullptr) {
    cinematic_->OnStop();
    ReleaseCinematic();
  }
  if (stopped_) return;
  stopped_ = true;
  if (playing_) GetStreamEventHooks().RunStopEvents(eventList_);
}

// False means refused, and the caller still owns the stream and has to close it. True covers three
// outcomes: the header is being read, the stream waits for memory, or it is merely accepted with
// no file opened by this call.
bool OpenSoundStream(MultiplexStreamImpl* stream, int32_t type, int8_t priority, const char* name, int32_t channels,
                     SoundPlex* owner, bool start) {
  StreamGlobals& globals = Streams();
  if (name == nullptr || std::strlen(name) > kMaxPathLength) return false;
  // The retry in Update passes the stream's own name_, and strcpy must not copy a string onto
  // itself.
  if (stream->name_ != name) std::strcpy(stream->name_, name);
  stream->priority_ = priority;
  stream->type_ = type;
  stream->owner_ = owner;
  stream->reservedChannels_ = std::max(channels, 0);
  if (type == kSoundStreamCinematic) {
    stream->reservedChannels_ = kCinematicStreamChannels;
    const uint64_t need = static_cast<uint64_t>(CountReservedStreamChannels()) * StreamBlockBytes();
    if (static_cast<uint64_t>(FreeStreamBlocks()) * StreamBlockBytes() < need) {
      // With too few free blocks other streams are told to finish, and this one waits for Update
      // to open it again. If not enough channels can be freed, the open is refused.
      if (!FreeStreamChannels(stream, kCinematicStreamChannels)) return false;
      stream->state_ = kStreamWaitingForMemory;
      return true;
    }
  }
  char path[2 * kMaxPathLength + 16];
  int length = -1;
  switch (type) {
    case kSoundStreamInGame:
      length = std::snprintf(path, sizeof path, "%s%s.mul", globals.streamFolder, name);
      break;
    case kSoundStreamCinematic:
      length = std::snprintf(path, sizeof path, "%s%s.mul", globals.cinematicFolder, name);
      if (stream->cinematic_ == nullptr) stream->cinematic_ = GetMediaStreamHandlerFactory().CreateCinematicHandler();
      break;
    case kSoundStreamMusic:
      length = std::snprintf(path, sizeof path, "%smusic\\%s\\%s.mul", globals.dataRoot, name, name);
      break;
    default:
      return false;
  }
  // A path the file layer could not take is refused whole rather than opened cut short.
  if (length < 0 || static_cast<size_t>(length) > kMaxPathLength) return false;
  if (CountActiveSoundStreams() < kMaxActiveStreams) {
    if (stream->reservedChannels_ > 0) {
      // The number of channels above the limit. If the limit were 8, then 3 reserved, 4 active and
      // 2 wanted would give 1 to free; zero or less means there is room.
      const int32_t needed =
          CountReservedStreamChannels() + CountActiveStreamChannels() + stream->reservedChannels_ - kMaxStreamChannels;
      if (needed > 0 && !FreeStreamChannels(stream, needed)) return false;
    }
    if (!start) {
      stream->state_ = kStreamAccepted;
      return true;
    }
    if (stream->file_ == nullptr) stream->file_ = OpenStreamFile(path);
    // At least one byte must follow the header block, because TakeHeader subtracts the block from
    // the file size.
    if (stream->file_ == nullptr || stream->file_->fileSize <= kMulHeaderBlock) return false;
    if (stream->handler_ == nullptr) stream->handler_ = new SoundStreamHandlerImpl(stream);
    stream->state_ = kStreamHeaderRequested;
    if (!stream->RequestRead(0, kMulHeaderBlock, &MultiplexStreamImpl::OnHeaderRead)) return false;
    stream->reading_ = true;
    ++globals.stats.opened;
    if (type == kSoundStreamCinematic) stream->RequestSideFile(globals.cinematicFolder, name);
    return true;
  }
  // All stream slots are taken. Either the requester itself is the one to give way, or the victim
  // stops at once and this stream is left accepted, without a read.
  MultiplexStreamImpl* victim = ChooseStreamToPreempt(stream);
  if (victim == stream) return false;
  victim->Stop();
  stream->state_ = kStreamAccepted;
  return true;
}

MultiplexStreamImpl* CreateCinematicStream(const char* name) {
  auto* stream = new MultiplexStreamImpl();
  // The -1 has no effect here, as a cinematic's channel count is set inside the open.
  if (OpenSoundStream(stream, kSoundStreamCinematic, kCinematicStreamPriority, name, -1, nullptr, true)) return stream;
  CloseSoundStream(stream);
  return nullptr;
}

MultiplexStreamImpl* OpenPlexStream(const char* name, int8_t priority, int32_t channels, SoundPlex* owner, bool play) {
  auto* stream = new MultiplexStreamImpl();
  if (OpenSoundStream(stream, kSoundStreamInGame, priority, name, channels, owner, play)) return stream;
  CloseSoundStream(stream);
  return nullptr;
}

// The caller must not use the pointer afterwards. With a read pending the stream is only marked
// doomed, after Stop so that the mark replaces the state Stop has set.
void CloseSoundStream(MultiplexStreamImpl* stream) {
  if (stream == nullptr) return;
  stream->Stop();
  stream->owner_ = nullptr;  // the node that closes it is going
  if (stream->readInFlight_) {
    stream->state_ = kStreamDoomed;
    return;
  }
  stream->Destroy();
}

void SetSoundStreamFolder(const char* path) { KeepFolder(Streams().streamFolder, path); }
void SetCinematicStreamFolder(const char* path) { KeepFolder(Streams().cinematicFolder, path); }
void SetSoundDataRoot(const char* path) { KeepFolder(Streams().dataRoot, path); }

void StopAllSoundStreams() {
  for (MultiplexStreamImpl* stream = Streams().head; stream != nullptr; stream = stream->Next())
    if (!stream->IsStopped()) stream->Stop();
}

uint32_t CountActiveSoundStreams() {
  uint32_t count = 0;
  for (MultiplexStreamImpl* stream = Streams().head; stream != nullptr; stream = stream->Next())
    if (ActiveState(stream->State())) ++count;
  return count;
}

// Counts channels promised to streams that are not flowing yet. From flowing on,
// CountActiveStreamChannels takes over with the handler's real count, so no stream is counted
// twice.
int32_t CountReservedStreamChannels() {
  int32_t count = 0;
  for (MultiplexStreamImpl* stream = Streams().head; stream != nullptr; stream = stream->next_) {
    const SoundStreamState state = stream->state_;
    if (state == kStreamAccepted || state == kStreamHeaderRequested ||
        (state == kStreamWaitingForMemory && stream->type_ == kSoundStreamCinematic))
      count += stream->reservedChannels_;
  }
  return count;
}

int32_t CountActiveStreamChannels() {
  int32_t count = 0;
  for (MultiplexStreamImpl* stream = Streams().head; stream != nullptr; stream = stream->Next())
    if (ActiveState(stream->State()) && stream->Handler() != nullptr)
      count += static_cast<int32_t>(stream->Handler()->ChannelCount());
  return count;
}

// The loudest single channel decides, not the sum, so many quiet channels do not outweigh one loud
// one.
float GetStreamAudibility(const SoundStreamHandlerImpl* handler) {
  if (handler == nullptr) return 0.0f;
  float loudest = 0.0f;
  for (uint32_t c = 0; c < handler->ChannelCount(); ++c) loudest = std::max(loudest, handler->GetChannelAudibility(c));
  return loudest;
}

// The requester starts as the candidate, and getting it back means no stream may be displaced. A
// lower priority always loses its place. At equal priority a stream not yet flowing goes first,
// then one more than 1 dB quieter, and within about 1 dB the one with less time left.
MultiplexStreamImpl* ChooseStreamToPreempt(MultiplexStreamImpl* requester) {
  MultiplexStreamImpl* candidate = requester;
  float candidateLoudness = -1.0f;
  for (MultiplexStreamImpl* stream = Streams().head; stream != nullptr; stream = stream->next_) {
    if (stream == requester || stream->stopped_ || stream->finishRequested_) continue;
    bool wins = false;
    if (stream->priority_ != candidate->priority_) {
      wins = stream->priority_ < candidate->priority_;
      if (wins) candidateLoudness = -1.0f;
    } else if (stream->state_ < kStreamFlowing) {
      wins = true;
    } else if (candidate == requester && candidate->state_ < kStreamFlowing) {
      // At equal priority a requester that is not flowing yet displaces a running stream.
      wins = true;
    } else if (candidate->state_ >= kStreamFlowing) {
      // A negative value means not measured yet. The added floor keeps the divisor above 0 for a
      // silent candidate.
      if (candidateLoudness < 0.0f) candidateLoudness = GetStreamAudibility(candidate->handler_) + kLoudnessFloor;
      const float ratio = (GetStreamAudibility(stream->handler_) + kLoudnessFloor) / candidateLoudness;
      wins = ratio < kOneDbDown || (ratio < kOneDbUp && candidate->TimeLeft() > stream->TimeLeft());
    }
    if (wins) {
      candidate = stream;
      candidateLoudness = -1.0f;
    }
  }
  if (candidate != requester) {
    StreamGlobals& globals = Streams();
    candidate->finishRequested_ = true;
    // Both sides get the same number, by which the requester's Play finds its victim.
    requester->requesterId_ = globals.linkCounter;
    candidate->victimId_ = globals.linkCounter;
    globals.linkCounter += 2;
  }
  return candidate;
}

// Marks enough streams of the requester's priority or lower to give back the needed channels. They
// are only told to finish: a flowing one stops when it would next read, and a playing one is
// stopped by the requester's Play at the latest.
bool FreeStreamChannels(MultiplexStreamImpl* requester, int32_t needed) {
  struct Keyed {
    uint32_t key;
    MultiplexStreamImpl* stream;
  };
  std::vector<Keyed> kept;
  // For priority p this admits every key whose top byte is at most p. It has 64 bits because p =
  // 255 would overflow 32.
  const uint64_t limit = (static_cast<uint64_t>(static_cast<uint8_t>(requester->priority_)) + 1) << 24;
  for (MultiplexStreamImpl* stream = Streams().head; stream != nullptr; stream = stream->next_) {
    if (stream == requester || stream->state_ == kStreamAccepted || stream->state_ == kStreamHeaderRequested) continue;
    const bool playing = stream->IsPlaying();
    const float loudness = playing ? GetStreamAudibility(stream->handler_) + 1.0f / 255.0f : 1.0f;
    const auto level = static_cast<uint32_t>(std::min(loudness * 255.0f, 255.0f));
    const float left = stream->TimeLeft();
    const uint32_t time = playing ? static_cast<uint32_t>(std::clamp(left, 0.0f, 65535.0f)) : 0xFFFF;
    // Priority weighs most, then loudness, then time left. Priority 2, audibility 0.5 and 100
    // frames left give 0x02800064. Streams that are not playing count as full loudness and longest
    // time, so they come last within their priority.
    const uint32_t key = (static_cast<uint32_t>(static_cast<uint8_t>(stream->priority_)) << 24) | (level << 16) | time;
    if (key < limit) kept.push_back({key, stream});
  }
  std::sort(kept.begin(), kept.end(), [](const Keyed& a, const Keyed& b) { return a.key < b.key; });
  int32_t available = 0;
  for (const Keyed& entry : kept) available += static_cast<int32_t>(entry.stream->header_.channelCount);
  // Nothing has been marked up to here, so a failed request leaves the other streams as they were.
  if (available < needed) return false;
  StreamGlobals& globals = Streams();
  int32_t freed = 0;
  uint32_t taken = 0;
  for (const Keyed& entry : kept) {
    // Whole streams are taken: a need of 3 marks two streams of 2 channels each.
    if (freed >= needed) break;
    entry.stream->finishRequested_ = true;
    entry.stream->victimId_ = globals.linkCounter;
    freed += static_cast<int32_t>(entry.stream->header_.channelCount);
    ++taken;
  }
  requester->requesterId_ = globals.linkCounter;
  globals.linkCounter += taken + 1;
  return true;
}

MultiplexStreamImpl* FirstSoundStream() { return Streams().head; }

const SoundStreamStats& GetSoundStreamStats() { return Streams().stats; }

uint32_t CountSoundStreams() {
  uint32_t count = 0;
  for (MultiplexStreamImpl* stream = Streams().head; stream != nullptr; stream = stream->Next()) ++count;
  return count;
}

void UpdateStreamList(float dt) {
  for (MultiplexStreamImpl* stream = Streams().head; stream != nullptr;) stream = stream->Update(dt);
}

void ShutdownSoundStreams() {
  for (MultiplexStreamImpl* stream = Streams().head; stream != nullptr;) {
    // Read before the close, which may delete the stream.
    MultiplexStreamImpl* next = stream->Next();
    CloseSoundStream(stream);  // one still reading goes when its read returns
    stream = next;
  }
  DropReleasedStreamChannels();
}

}  // namespace zyn
