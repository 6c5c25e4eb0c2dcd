#pragma once
// One requested section file and the receiver that parses it as its bytes arrive.
//
//   ResolveObject (per path, counted by use)  --receiver-->  ResolveReceiver (while reading)
//        |  dependsOn: files it holds a use of           |  records, handles, relocation buffer
//        |  waiting:   files whose reading waits on it   |  entry list under construction
//
// In archive mode the file holds only its header: its sections are registered with the
// receiver's VerodSectionLoader and fetched from the archives, and the entries name them by
// their section keys.
//
// Internal to the loader (ResolveLoader.h is the interface).

#include <cstdint>

#include "engine/core/containers/Array.h"
#include "engine/file/FileSystem.h"
#include "engine/resource/RelocationBlock.h"
#include "engine/resource/ResolveLoader.h"
#include "engine/resource/VerodSectionLoader.h"

namespace zyn {

class ResolveReceiver;

/// One section present in the current language, in record order.
struct ResolveEntry {
  ResolveHandle handle;  // -1: none (never released)
  uint16_t sectionType;  // type 1 entries are never released
  uint32_t resourceId;   // archive mode: the section key
};

class ResolveObject {
 public:
  /// One use less; at 0 every resource is released and the object destroyed (returns 0),
  /// else the remaining count.
  int32_t Release();

  FileRequest* request = nullptr;           // the read in progress (owned by the receiver)
  Array<ResolveEntry>* entries = nullptr;   // null until the file has finished
  uint32_t languageAndMask = 0xFFFFFFFFu;   // AND of every section's language mask
  int32_t useCount = 0;
  char* path = nullptr;
  int32_t primarySection = -1;
  ResolveHandle primaryHandle = kNoResolveHandle;  // kept so repeated requests get the right data
  uint8_t primaryType = 0;
  uint32_t primarySize = 0;  // the primary section's own bytes, from its record
  Array<ResolveObject*> dependsOn;          // each holds one use
  uint32_t pendingDependencies = 0;
  Array<ResolveObject*> waiting;            // files whose reading waits for this one
  bool waitingForDependencies = false;
  ResolveReceiver* receiver = nullptr;      // while reading (or waiting to read)
};

class ResolveReceiver final : public FileReceiver, public IVerodSectionBatchListener {
 public:
  /// A normal load (refreshType 14), a refresh of one section type, or a language reload.
  ResolveReceiver(ResolveObject* object, uint8_t refreshType);
  ~ResolveReceiver() override;

  uint32_t Receive(FileRequest* request, const uint8_t* data, uint32_t count, uint32_t streamOffset,
                   bool* hold) override;
  void Start(FileRequest* request, uint32_t totalSize) override;
  void Cancelled(FileRequest* request) override;
  void Done(FileRequest* request) override;

  /// Archive mode: a section whose allocation waited joins the entry list.
  void AddArchiveEntry(const ResolveSectionRecord& record, uint32_t key, ResolveHandle handle, bool skipped) override;
  const char* GetPath() override;
  /// The file is in: construct, call back, start the files waiting for it.
  void Finish() override;

  /// Archive mode: the file counts as a load in flight until its read ends.
  void CountAsArchiveLoad();
  /// Archive mode: one dependency of the file finished.
  void DropArchiveDependency() { loader_.DropDependency(); }

  /// Reads the object's path from the start through the top file system.
  void StartReading(int priority);
  /// Forgets the object (it is being destroyed); the receiver ends with its request.
  void Detach() { object_ = nullptr; }
  /// True while a request is attached that has not been cancelled.
  bool HasLiveRequest() const;
  /// Frees the entry list under construction.
  void Reset();
  /// Puts the object into language-reload mode with its old entries and mask.
  void SetLanguageReload(Array<ResolveEntry>* oldEntries, uint32_t oldMask);

  /// Completion and cancel callbacks (moved to a fresh receiver when the file has to wait).
  struct Completion {
    ResolveCallback callback;
    uintptr_t user1;
    uintptr_t user2;
  };
  Completion completion{};
  void** primaryOut = nullptr;
  Array<Completion> extraCompletions;
  ResolveCancelCallback cancelCallback = nullptr;
  uintptr_t cancelUser = 0;
  bool urgent = false;

  /// Whether this receiver reads in language-reload mode (extra callbacks are not added then).
  bool IsLanguageReload() const { return languageReload_; }

 private:
  enum State : uint8_t {
    kHeader = 0,
    kSkip = 1,
    kNextSection = 2,
    kRelocationSize = 3,
    kRelocations = 4,
    kData = 6,
    kFinished = 8,
  };

  // Parses the fixed part; 0 while it is incomplete (or when the file must wait).
  uint32_t ParseHeader(FileRequest* request, const uint8_t* data, uint32_t count);
  // Loads the dependency list; true when reading has to wait for some of them.
  bool LoadDependencies(const uint8_t* names, uint32_t size);
  // First and second pass over the records: language masks, allocation, the entry list.
  void AllocateSections();
  // Relocates and reports the section just completed.
  void FinishSection();
  void StartDependents();
  // Archive mode: registers the present sections with the archive section loader.
  void AddArchiveSections(uint32_t mask);
  void EndArchiveLoad();
  ResolveSection* HandlerOf(uint32_t index) const;
  bool IsNormalLoad() const { return refreshType_ == kSectionTypeCount && !languageReload_; }
  void SkipThen(uint32_t bytes, State next);
  void ReleaseRequest();

  ResolveObject* object_;
  FileRequest* request_ = nullptr;
  uint32_t totalSize_ = 0;
  Array<ResolveEntry>* entries_ = nullptr;
  State state_ = kHeader;
  State afterSkip_ = kHeader;
  uint8_t refreshType_;
  bool languageReload_ = false;
  bool started_ = false;
  bool aligned_ = false;
  uint32_t sectionCount_ = 0;
  uint32_t current_ = 0;
  ResolveSectionRecord* records_ = nullptr;
  ResolveHandle* handles_ = nullptr;
  uint32_t dataLeft_ = 0;
  RelocationBlock relocations_;
  char* followUps_ = nullptr;
  uint32_t followUpSize_ = 0;
  uint32_t skipLeft_ = 0;
  Array<ResolveEntry>* oldEntries_ = nullptr;
  uint32_t oldMask_ = 0;
  // Archive mode.
  bool archive_;
  bool countsLoad_ = false;        // one load in flight until the read ends
  bool sectionsReleased_ = false;  // the loader's sections were released by Reset
  bool finished_ = false;          // finished while the read was still attached
  ArchiveTableEntry* archiveTable_ = nullptr;
  VerodSectionLoader loader_{this};
};

/// The path of a name of a name list: data root + name + ".drm", or + name when it holds a
/// dot. Fatal for absolute names, names with a ".." part and paths over the length limit.
void BuildResolveNamePath(const char* name, const char* file, char* out, uint32_t outSize);

}  // namespace zyn
