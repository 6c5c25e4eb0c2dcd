#pragma once
// The top of the file-system stack in archive mode: every Update of the stack also steps the
// archive section scheduler, and the stack counts as busy while sections are still queued,
// pending or being built.
//
//   zyn::PushResolveDecompressor();
//   zyn::PushThreadedFileSystem();
//   zyn::PushSectionFileSystemLayer();   // archive mode only; shutdown deletes it in order
//   zyn::GetFileSystem()->Sync();        // until every section file and section is in

#include "engine/file/FileSystemLayer.h"

namespace zyn {

class VerodSectionFSLayer final : public FileSystemLayer {
 public:
  /// Section files are read in archive form while the layer exists.
  explicit VerodSectionFSLayer(FileSystem* lower);
  ~VerodSectionFSLayer() override;

  /// True while the scheduler has work, else the answer of the layer below.
  bool IsBusy() override;
  /// Update of the layer below, then one scheduler step.
  void Update() override;
  /// Updates until nothing is busy, keeping the network alive meanwhile.
  void Sync() override;
  void WaitForRequest(FileRequest* request) override;
};

/// In archive mode: puts the section layer on top of the stack.
void PushSectionFileSystemLayer();

}  // namespace zyn
