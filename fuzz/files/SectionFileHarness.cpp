/*
 * Loads one input at a time through the process-wide section loader and takes it down again. Load
 * and Release both run loader calls inside Survives, which turns the exception thrown by the
 * fatal-error handler into a false result. The two free functions at the end prepare seed files
 * and touch no harness state.
 */
#include "fuzz/files/SectionFileHarness.h"

#include <fstream>
#include <iterator>

#include "engine/core/FatalError.h"
#include "engine/resource/SectionHandlers.h"
#include "tools/packer/PackToolConverters.h"

namespace fuzz {

namespace {

[[noreturn]] void ThrowFatal(const char*) { throw SectionFileHarness::Fatal{}; }

}  // namespace

SectionFileHarness::SectionFileHarness() {
  zyn::SetFatalErrorHandler(&ThrowFatal);
  zyn::InitResolve("data\\");
  zyn::InstallSectionHandlers();
  // The loader keeps using this member after the constructor returns, so the harness must outlive
  // every load.
  zyn::SetFileSystem(&files);
}

zyn::ResolveObject* SectionFileHarness::Load(const std::string& name, const uint8_t* data, size_t size,
                                             void** primary) {
  const std::string path = "data\\" + name + std::to_string(counter_++) + ".drm";
  files.Add(path, std::vector<uint8_t>(data, data + size));
  zyn::ResolveObject* file = nullptr;
  const bool loaded = Survives([&] {
    zyn::ResolveRequest request{.path = path.c_str(), .primaryOut = primary};
    file = zyn::ResolveLoad(request);
    files.Sync();
  });
  files.Add(path, {});
  // A throw inside ResolveLoad skips the assignment to file, so the object is looked up by its
  // path instead.
  if (!loaded) {
    // What the game would never outlive: released as far as it goes, so that the loader's
    // tables do not grow with every broken input.
    file = zyn::FindResolveObject(path.c_str());
    Release(file);
    return nullptr;
  }
  if (!zyn::IsResolveLoaded(file)) {
    Release(file);
    return nullptr;
  }
  return file;
}

void SectionFileHarness::Release(zyn::ResolveObject*& file) {
  if (file == nullptr) return;
  Survives([&] {
    zyn::ResolveRelease(&file);
    files.Sync();
  });
  // Cleared here too, because a fatal error may leave the caller's pointer set.
  file = nullptr;
}

std::vector<uint8_t> ConvertedSample(const std::string& relative) {
  const std::string path = std::string(VALLORN_SOURCE_DIR) + "/data/" + relative;
  std::ifstream in(path, std::ios::binary);
  const std::vector<uint8_t> source((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::vector<uint8_t> bytes;
  std::string error;
  // A file that cannot be opened also reads as empty.
  if (source.empty() || !packer::ConvertSource(relative, source, &bytes, &error)) return {};
  return bytes;
}

void WriteSeed(const char* folder, const std::string& name, const std::vector<uint8_t>& bytes) {
  std::ofstream(std::string(folder) + "/" + name, std::ios::binary)
      .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

}  // namespace fuzz
