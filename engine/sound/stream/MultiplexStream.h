#pragma once
// Multiplexed streams: long sounds (music, dialogue scenes, cinematic sound tracks) streamed
// from ".mul" files of up to 12 audio channels and a cinematic data stream. At most 8 streams
// are active and at most 12 stream channels sound at once; a new stream makes weaker ones
// give way. A stream reads its header, then its packets one read at a time into its file
// ring; the parser splits them between the sound handler's channels and the cinematic.
//
//   MultiplexStreamImpl* stream = zyn::OpenPlexStream("music01", 50, 2, node, true);  // null: refused
//   per frame: zyn::UpdateSoundStreams(dt);       // reads, parses, readies
//   stream->Play();                               // starts once ready
//   zyn::CloseSoundStream(stream);                // stops; destroyed once no read is in flight
//
// States only move forward: 0 waiting for ring memory (cinematic), 1 accepted but not
// started, 2 header requested, 3 data flowing, 4 ready, 5 playing, 6 stopped, 7 stopped with a
// read in flight, 8 to be destroyed when that read comes back. Main thread only.

#include <cstdint>
#include <memory>

#include "engine/cinematic/CinematicHandler.h"
#include "engine/cinematic/CinematicIdTable.h"
#include "engine/cinematic/MediaStream.h"
#include "engine/file/FileSystem.h"
#include "engine/sound/stream/MulHeader.h"
#include "engine/sound/stream/MulPackets.h"
#include "engine/sound/stream/RingBuffer.h"
#include "engine/sound/stream/SoundStreamHandler.h"
#include "engine/sound/stream/StreamFile.h"

namespace zyn {

class ResolveObject;
class SoundPlex;

enum SoundStreamType : int32_t {
  kSoundStreamInGame = 0,
  kSoundStreamCinematic = 1,
  kSoundStreamMusic = 2,
};

enum SoundStreamState : int32_t {
  kStreamWaitingForMemory = 0,
  kStreamAccepted = 1,
  kStreamHeaderRequested = 2,
  kStreamFlowing = 3,
  kStreamReady = 4,
  kStreamPlaying = 5,
  kStreamStopped = 6,
  kStreamStoppedReading = 7,
  kStreamDoomed = 8,
};

/// Streams active at once, and stream channels sounding at once.
inline constexpr uint32_t kMaxActiveStreams = 8;
inline constexpr int32_t kMaxStreamChannels = 12;
/// The mode word that lets a stream start without waiting for a cinematic handler.
inline constexpr uint8_t kStreamModeFree = 2;
/// The priority of cinematic streams.
inline constexpr int8_t kCinematicStreamPriority = 100;

class MultiplexStream : public MediaStream {};

/// The request record a cinematic stream keeps beside its settings: three words that scripts
/// reach (they clear the second and third); the stream gives them no meaning of its own.
struct CinematicRequestRecord {
  static constexpr uint32_t kWords = 3;
  uint32_t words[kWords] = {};
};

class MultiplexStreamImpl final : public MultiplexStream, private MulPacketSink {
 public:
  MultiplexStreamImpl();
  ~MultiplexStreamImpl() override;

  // MediaStream.
  /// Channel 0's played time in 1/30 s (the frame counter without audio).
  float GetPosition() override;
  /// The header's duration once read, else 0.
  float GetLength() override;
  // The header's flags: zero until the header is read, and read by the handler the header
  // makes, which is attached before the stream leaves the header's state.
  bool IsPrimaryCinematic() override { return header_.cinematic != 0; }
  bool HasCinematicData() override { return header_.needsCinematic != 0; }
  int32_t GetKind() override { return type_; }
  void Play() override;
  void Stop() override;

  bool IsReading() const { return reading_; }
  bool IsPlaying() const { return playing_; }
  bool IsStopped() const { return stopped_; }
  /// One frame; answers the next stream of the list (this one may be gone).
  MultiplexStreamImpl* Update(float dt);

  SoundStreamState State() const { return state_; }
  MultiplexStreamImpl* Next() const { return next_; }
  SoundStreamHandlerImpl* Handler() const { return handler_; }
  SoundPlex* Owner() const { return owner_; }
  const MulHeader& Header() const { return header_; }
  const char* Name() const { return name_; }
  int8_t Priority() const { return priority_; }
  /// Stream mode (2 starts without waiting for a cinematic handler).
  void SetMode(uint8_t mode) { mode_ = mode; }
  uint8_t Mode() const { return mode_; }
  bool ReadInFlight() const { return readInFlight_; }
  bool FinishRequested() const { return finishRequested_; }
  /// The handler's frame: it has read this frame's positions.
  void ClearReading() { reading_ = false; }
  /// Bytes read from the file so far (for the log and tests).
  uint64_t BytesRead() const { return bytesRead_; }
  /// Playback options for the cinematic: the lock-final-pose value `a`, characters and props
  /// restored unless `b` and `c` are set, the two player values; passed on to the cinematic
  /// handler when there is one.
  void SetCinematicParams(int32_t a, int32_t b, int32_t c, float x, float y);
  const CinematicSettings& CinematicParams() const { return cinematicParams_; }
  /// The settings scripts fill before the cinematic handler takes them.
  CinematicSettings& CinematicParams() { return cinematicParams_; }
  /// The request record scripts reach.
  CinematicRequestRecord& CinematicRequest() { return cinematicRequest_; }
  /// The cinematic handler (null: none).
  CinematicHandler* Cinematic() const { return cinematic_; }
  /// The side file's data has loaded (or loaded again): its first word leads to the event list
  /// (0: none; a list outside the data is refused), the rest is the id table, which the
  /// cinematic handler is given. Nothing once the stream is past stopped.
  void OnCinematicDataLoaded(const uint8_t* data, uint32_t size);
  /// The event list of timed script events the stream runs as it plays (null: none).
  const void* EventList() const { return eventList_; }
  /// The id table of the side file (null: none or refused).
  const CinematicIdTable* IdTable() const { return idTable_.get(); }
  /// True while the stream waits for its side file.
  bool WaitsForSideFile() const { return sideFileWaiting_; }
  /// The stream's own time in 1/30 s (runs without audio, or at the shell's fixed frame time).
  float FrameCounter() const { return frameCounter_; }

 private:
  friend bool OpenSoundStream(MultiplexStreamImpl*, int32_t, int8_t, const char*, int32_t, SoundPlex*, bool);
  friend MultiplexStreamImpl* ChooseStreamToPreempt(MultiplexStreamImpl*);
  friend bool FreeStreamChannels(MultiplexStreamImpl*, int32_t);
  friend void CloseSoundStream(MultiplexStreamImpl*);
  friend int32_t CountReservedStreamChannels();

  uint32_t ReceiveAudio(IRingBuffer& fileRing, uint32_t n) override;
  uint32_t WriteCinematicData(IRingBuffer& fileRing, uint32_t n) override;
  static void OnHeaderRead(const uint8_t* data, uint32_t size, void* context);
  /// A cinematic stream's ".drm" side file, when there is one, loads through the section loader.
  void RequestSideFile(const char* folder, const char* name);
  static void OnSideFileLoaded(void* primary, uintptr_t stream, uintptr_t, ResolveObject* object);
  static void OnDataRead(const uint8_t* data, uint32_t size, void* context);
  /// True when the read should be made again (its last word not yet written by the reader).
  bool RepeatRead(const uint8_t* data, uint32_t size);
  void TakeHeader(const uint8_t* data, uint32_t size);
  bool SetupBuffers();
  void MakeCinematicHandler();
  /// Deletes the cinematic handler (no longer the global one).
  void ReleaseCinematic();
  /// The clock of a playing stream; true when it went back to the loop start.
  bool AdvanceClock(float dt);
  /// This frame's letterbox band for the named cinematics that ask for one.
  void ShowLetterbox() const;
  void IssueNextRead();
  bool RequestRead(uint32_t offset, uint32_t size, StreamReadCallback callback);
  void Destroy();
  float TimeLeft();

  uint8_t mode_ = 0;
  SoundPlex* owner_ = nullptr;
  CinematicSettings cinematicParams_;
  CinematicRequestRecord cinematicRequest_;
  MultiplexStreamImpl* prev_ = nullptr;
  MultiplexStreamImpl* next_ = nullptr;
  SoundStreamState state_ = kStreamWaitingForMemory;
  MulPacketParser parser_;
  char name_[kMaxPathLength + 1] = {};
  StreamFile* file_ = nullptr;
  int32_t type_ = kSoundStreamInGame;
  MulHeader header_{};
  int8_t priority_ = 0;
  uint32_t victimId_ = 0;
  uint32_t requesterId_ = 0;
  int32_t reservedChannels_ = 0;
  float frameCounter_ = 0.0f;
  uint32_t nextOffset_ = 0;
  uint32_t readChunk_ = 0;
  RingBufferChain fileRing_;
  SoundStreamHandlerImpl* handler_ = nullptr;
  CinematicHandler* cinematic_ = nullptr;
  const void* eventList_ = nullptr;
  ResolveObject* sideFile_ = nullptr;
  bool sideFileWaiting_ = false;
  std::unique_ptr<CinematicIdTable> idTable_;
  bool startRequested_ = false;
  bool readInFlight_ = false;
  bool stopped_ = false;
  bool reading_ = false;
  bool playing_ = false;
  bool finishRequested_ = false;
  bool readRepeated_ = false;
  int32_t loopBackOffset_ = -1;
  uint32_t readLimit_ = 0;
  uint32_t skip_ = 0;
  uint32_t lastReadOffset_ = 0;
  uint32_t lastReadSize_ = 0;
  uint64_t bytesRead_ = 0;
};

/// Opens the stream (Algorithms of the stream's opening): false when refused.
bool OpenSoundStream(MultiplexStreamImpl* stream, int32_t type, int8_t priority, const char* name, int32_t channels,
                     SoundPlex* owner, bool start);
/// A cinematic stream of the cinematic folder, or null.
MultiplexStreamImpl* CreateCinematicStream(const char* name);
/// A type-0 stream of the in-game folder for a stream node, or null.
MultiplexStreamImpl* OpenPlexStream(const char* name, int8_t priority, int32_t channels, SoundPlex* owner, bool play);
/// Stops the stream and destroys it (once no read is in flight).
void CloseSoundStream(MultiplexStreamImpl* stream);
/// Folder prefixes (at most 255 characters; a longer one is ignored).
void SetSoundStreamFolder(const char* path);
void SetCinematicStreamFolder(const char* path);
/// The data root music streams are found under ("%smusic\%s\%s").
void SetSoundDataRoot(const char* path);
void StopAllSoundStreams();
/// Streams in states 3 to 5.
uint32_t CountActiveSoundStreams();
int32_t CountReservedStreamChannels();
int32_t CountActiveStreamChannels();
/// The loudest channel of the handler (0 without one).
float GetStreamAudibility(const SoundStreamHandlerImpl* handler);
/// The stream that gives way to `requester` at the 8-stream limit (the requester itself: none).
MultiplexStreamImpl* ChooseStreamToPreempt(MultiplexStreamImpl* requester);
/// Marks the weakest streams to finish until `needed` channels are free; false when they cannot.
bool FreeStreamChannels(MultiplexStreamImpl* requester, int32_t needed);
/// What the streams did, for the log: streams whose header was asked for, and bytes read.
struct SoundStreamStats {
  uint32_t opened = 0;
  uint64_t bytesRead = 0;
};
const SoundStreamStats& GetSoundStreamStats();
/// Streams in the list now.
uint32_t CountSoundStreams();

/// The first stream of the list (null: none).
MultiplexStreamImpl* FirstSoundStream();
/// Steps every stream.
void UpdateStreamList(float dt);
/// Closes every stream and lets their channels go without waiting for the kit (shutdown).
void ShutdownSoundStreams();

}  // namespace zyn
