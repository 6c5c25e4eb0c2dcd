#pragma once
// Archive-mode fixture: a memory file system holding the archive parts and the header-only
// section files the packer writes, with the section layer on top (archive mode while it
// lives), and a listener that records what it hears.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/resource/ArchiveSections.h"
#include "engine/resource/ResolveLoader.h"
#include "engine/resource/VerodSectionFSLayer.h"
#include "tests/engine/resource/MemoryFileSystem.h"
#include "tests/engine/resource/RecordingSection.h"
#include "tests/engine/resource/ResolveTestSupport.h"
#include "tools/packer/archives/ArchiveSectionWriter.h"

namespace zyn::test {

inline constexpr uint32_t kTestArchiveId = 3;

/// The location word of an offset in a part of the test archive.
inline uint32_t TestLocation(uint32_t part, uint32_t offset) { return offset | (kTestArchiveId << 4) | part; }

class RecordingListener : public IVerodSectionLoadListener {
 public:
  void OnAllocated(const ResolveSectionRecord&, uint32_t key, ResolveHandle handle, bool skipped) override {
    heard.push_back("Allocated " + std::to_string(key) + " " + std::to_string(handle) + (skipped ? " skipped" : ""));
  }
  void OnLoaded(const ResolveSectionRecord&, uint32_t key, ResolveHandle) override {
    heard.push_back("Loaded " + std::to_string(key));
  }
  void OnConstructed(const ResolveSectionRecord&, uint32_t key, ResolveHandle) override {
    heard.push_back("Constructed " + std::to_string(key));
  }
  const char* GetPath() override { return "listener"; }
  std::vector<std::string> heard;
};

class ArchiveSectionTest : public ::testing::Test {
 protected:
  ArchiveSectionTest() { InitResolve("data\\"); }
  ~ArchiveSectionTest() override { layer.Sync(); }

  /// Packs the files in archive form into the memory file system.
  void Pack(const std::vector<packer::ArchiveSectionFile>& files) {
    packer::VerodArchiveContents archive{.baseName = "BIGFILE.000", .headerName = "data", .archiveId = kTestArchiveId,
                                         .partCount = 3, .files = {}, .extents = {}};
    packer::AddArchiveSectionFiles(archive, files);
    for (const packer::VerodArchiveFile& file : archive.files) memory.Add(file.path, file.bytes);
    std::vector<std::vector<uint8_t>> parts(archive.partCount);
    for (const packer::VerodArchiveExtent& extent : archive.extents) {
      std::vector<uint8_t>& part = parts[extent.part];
      if (part.size() < extent.offset + extent.bytes.size()) part.resize(extent.offset + extent.bytes.size());
      std::copy(extent.bytes.begin(), extent.bytes.end(), part.begin() + static_cast<ptrdiff_t>(extent.offset));
    }
    for (uint32_t part = 0; part < parts.size(); ++part) memory.AddPart(kTestArchiveId, part, parts[part]);
  }
  /// A file of the given sections, placed as given.
  static packer::ArchiveSectionFile File(const std::string& name, std::vector<packer::SectionFileSection> sections,
                                         std::vector<packer::ArchiveSectionPlace> places = {}) {
    packer::ArchiveSectionFile file{.path = "data\\" + name + ".drm", .contents = {}, .places = std::move(places)};
    file.contents.sections = std::move(sections);
    return file;
  }
  ResolveObject* Load(const std::string& name, int priority = 3, void** primaryOut = nullptr) {
    const std::string path = "data\\" + name + ".drm";
    ResolveRequest request{.path = path.c_str(), .primaryOut = primaryOut, .priority = priority};
    return ResolveLoad(request);
  }
  /// How often the recording handler heard a call.
  int Count(const std::string& call) const {
    return static_cast<int>(std::count(resources.calls.begin(), resources.calls.end(), call));
  }

  MemoryFileSystem memory;
  VerodSectionFSLayer layer{&memory};
  ScopedTopFileSystem top{&layer};
  RecordingSection resources;
  ScopedSectionHandler handler{12, &resources};
};

}  // namespace zyn::test
