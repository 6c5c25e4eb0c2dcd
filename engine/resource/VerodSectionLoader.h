#pragma once
// The archive section loader of one section file being read in archive mode: registers the
// file's sections in the archive section table when its header is parsed, counts them down as
// they load, waits for the file's dependencies, then builds its loaded sections and has the
// file finish.
//
//   VerodSectionLoader loader(receiver);          // embedded in the file's receiver
//   loader.Reserve(sectionCount);
//   loader.AddDependency();                       // per dependency still loading
//   loader.AddSection(record, archiveEntry, &handle, urgent);   // per present section
//   loader.Begin();                               // header done
//   ... OnAllocated / OnLoaded from the scheduler, DropDependency as dependencies finish;
//   when nothing is pending, the next scheduler step runs Deliver -> receiver->Finish() ...
//   loader.ReleaseSections();                     // the file was released before that

#include <cstdint>

#include "engine/core/containers/Array.h"
#include "engine/resource/ArchiveSections.h"

namespace zyn {

/// The file side of an archive section loader (the section loader's receiver).
class IVerodSectionBatchListener {
 public:
  virtual ~IVerodSectionBatchListener() = default;
  /// A section whose allocation waited has its handle; `skipped`: it will not be read.
  virtual void AddArchiveEntry(const ResolveSectionRecord& record, uint32_t key, ResolveHandle handle, bool skipped) = 0;
  /// The file's path, null without one.
  virtual const char* GetPath() = 0;
  /// Every section is in and built, every dependency done.
  virtual void Finish() = 0;
};

class VerodSectionLoader final : public IVerodSectionLoadListener {
 public:
  explicit VerodSectionLoader(IVerodSectionBatchListener* listener) : listener_(listener) {}
  ~VerodSectionLoader() override;
  VerodSectionLoader(const VerodSectionLoader&) = delete;
  VerodSectionLoader& operator=(const VerodSectionLoader&) = delete;

  /// Room for the file's sections.
  void Reserve(uint32_t count) { keys_.Reserve(count); }
  /// Registers one section; true when its allocation waits (AddArchiveEntry follows).
  bool AddSection(const ResolveSectionRecord& record, const ArchiveTableEntry& archive, ResolveHandle* handleOut,
                  bool urgent);
  /// The header is parsed: with nothing pending the file finishes at the next step.
  void Begin();
  /// One dependency of the file more / less still loading.
  void AddDependency() { ++dependenciesPending_; }
  void DropDependency();
  /// Releases every section registered (the file was released before it finished).
  void ReleaseSections();
  /// Builds the loaded sections and has the file finish (from the scheduler step).
  void Deliver();

  void OnAllocated(const ResolveSectionRecord& record, uint32_t key, ResolveHandle handle, bool skipped) override;
  void OnLoaded(const ResolveSectionRecord& record, uint32_t key, ResolveHandle handle) override;
  void OnConstructed(const ResolveSectionRecord& record, uint32_t key, ResolveHandle handle) override;
  const char* GetPath() override { return listener_->GetPath(); }

 private:
  void DeliverWhenReady();

  IVerodSectionBatchListener* listener_;
  bool started_ = false;
  bool releasing_ = false;
  uint32_t sectionsPending_ = 0;
  uint32_t dependenciesPending_ = 0;
  Array<uint32_t> keys_;  // a use of each is held until the file's entry list takes it over
};

}  // namespace zyn
