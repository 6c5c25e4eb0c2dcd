#pragma once
// The loader's test fixture: a memory file system on top, the loader started on "data\",
// recording handlers for section types 7 and 12 (type 0 keeps the real generic handler).

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "engine/resource/ResolveLoader.h"
#include "tests/engine/resource/MemoryFileSystem.h"
#include "tests/engine/resource/RecordingSection.h"
#include "tools/packer/archives/SectionFileWriter.h"

namespace zyn::test {

class ResolveTest : public ::testing::Test {
 protected:
  ResolveTest() { InitResolve("data\\"); }

  void Add(const std::string& name, const packer::SectionFileContents& contents) {
    files.Add("data\\" + name + ".drm", packer::WriteSectionFile(contents));
  }
  ResolveObject* Load(const std::string& name, ResolveCallback callback = nullptr, uintptr_t user = 0) {
    const std::string path = "data\\" + name + ".drm";
    ResolveRequest request{.path = path.c_str(), .callback = callback, .user1 = user};
    return ResolveLoad(request);
  }
  static uint32_t Word(const void* base, uint32_t offset) {
    uint32_t word;
    memcpy(&word, static_cast<const uint8_t*>(base) + offset, 4);
    return word;
  }

  MemoryFileSystem files;
  ScopedTopFileSystem top{&files};
  RecordingSection designData;
  RecordingSection renderResources;
  ScopedSectionHandler designDataHandler{7, &designData};
  ScopedSectionHandler renderHandler{12, &renderResources};
};

/// count bytes seed, seed + 1, ...
inline std::vector<uint8_t> TestBytes(uint32_t count, uint8_t seed) {
  std::vector<uint8_t> bytes(count);
  for (uint32_t i = 0; i < count; ++i) bytes[i] = static_cast<uint8_t>(seed + i);
  return bytes;
}

/// A section of the recording type 12 with the given id and bytes.
inline packer::SectionFileSection RenderSection(uint32_t id, std::vector<uint8_t> data, uint32_t mask = 0xFFFFFFFFu) {
  packer::SectionFileSection section;
  section.type = 12;
  section.id = id;
  section.data = std::move(data);
  section.languageMask = mask;
  return section;
}

}  // namespace zyn::test
