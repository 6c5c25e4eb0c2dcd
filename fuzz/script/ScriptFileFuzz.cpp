// A script section file as the game loads it: read from memory, each type section relocated
// (internal pointers and types named by section id) and loaded by the script sections'
// handler, the batch linked by the loader's pending-link step; every type the file's records
// name that was accepted then answers its look-ups and makes an object (fuzz/script/ScriptTypeUse.h),
// whose code runs under a step budget: code may loop without end, and no check can tell.
// A fatal error is an expected answer to a broken file; a crash, a read or write outside a
// section or a hang is a finding.
//
// Input: the section file. Seeds: the packer's sample script (its names by the sample symbol
// ids) and an assembled file with every kind of record.

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <map>

#include "engine/resource/SectionFormat.h"
#include "engine/script/execution/ScriptExec.h"
#include "engine/script/types/ScriptSection.h"
#include "engine/core/symbols/Symbol.h"
#include "fuzz/script/ScriptTypeUse.h"
#include "fuzz/files/SectionFileHarness.h"
#include "tools/packer/PackToolConverters.h"
#include "tools/packer/script/ScriptAssembler.h"

namespace {

constexpr uint8_t kScriptSections = 8;  // the section type of script types
constexpr int64_t kStepBudget = 4096;     // per object made: enough for the seeds' code to run through

std::string SampleText(const std::string& relative) {
  std::ifstream in(std::string(VALLORN_SOURCE_DIR) + "/data/" + relative, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

void WriteSeeds(const char* folder) {
  std::vector<packer::SymbolIdEntry> entries;
  std::string error;
  std::map<std::string, uint16_t> ids;
  if (packer::ParseSymbolIdsSource(SampleText("symbols/game.symbols.txt"), "game.symbols.txt", &entries, &error)) {
    for (const packer::SymbolIdEntry& entry : entries) ids[entry.name] = static_cast<uint16_t>(entry.id);
  }
  std::vector<uint8_t> bytes;
  if (packer::ConvertScriptSource(SampleText("scripts/bench.script.txt"), "bench.script.txt", ids, &bytes, &error))
    fuzz::WriteSeed(folder, "script-bench", bytes);

  std::vector<zyn::Symbol> held;
  const packer::ScriptSymbols symbols = [&](const std::string& name, uint16_t* id) {
    zyn::Symbol symbol;
    zyn::Symbol::FromName(symbol, name.c_str(), true);
    held.push_back(symbol);
    *id = symbol.Id();
    return true;
  };
  packer::SectionFileContents file;
  if (packer::AssembleScript(fuzz::kScriptSeedSource, "seed", symbols, &file.sections, &error))
    fuzz::WriteSeed(folder, "script-records", packer::WriteSectionFile(file));
}

// The ids of the script sections the file's records name (the records follow the header).
std::vector<uint32_t> ScriptSectionIds(const uint8_t* data, size_t size) {
  std::vector<uint32_t> ids;
  zyn::SectionFileHeader header;
  if (size < sizeof header) return ids;
  std::memcpy(&header, data, sizeof header);
  const size_t room = (size - sizeof header) / sizeof(zyn::ResolveSectionRecord);
  for (size_t i = 0; i < header.sectionCount && i < room; ++i) {
    zyn::ResolveSectionRecord record;
    std::memcpy(&record, data + sizeof header + i * sizeof record, sizeof record);
    if (record.sectionType == kScriptSections) ids.push_back(record.resourceId);
  }
  return ids;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  if (const char* folder = getenv("VALLORN_FUZZ_SEEDS")) WriteSeeds(folder);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static fuzz::SectionFileHarness& harness = *[] {
    auto* made = new fuzz::SectionFileHarness();
    zyn::InstallScriptSections();
    return made;
  }();
  zyn::ResolveObject* file = harness.Load("script", data, size);
  if (file != nullptr) {
    for (uint32_t id : ScriptSectionIds(data, size)) {
      zyn::ScriptType* type = zyn::ScriptSection::FindResource(id);
      if (type == nullptr || !type->IsLinked()) continue;
      zyn::ScriptExec::SetStepBudget(kStepBudget);
      harness.Survives([&] {
        fuzz::AskLookUps(*type);
        fuzz::MakeObject(*type);
      });
    }
  }
  harness.Release(file);
  harness.Survives([] { zyn::GetGarbageCollector().FullCollect(); });
  return 0;
}
