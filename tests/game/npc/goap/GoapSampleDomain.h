#pragma once
// Planner settings and their domain written from readable lines by the packer, placed in one
// low block with its pointers fixed up as the loader leaves them, checked and turned into the
// definition an agent plans with. Shared by the planner tests, its benchmark and its fuzzer.
//
//   test::GoapSample sample({"goap-keys 0 truth truth", "goap-action 1 1", "goap-goal 1 1",
//                            "goap-use-action 0 2.0"});
//   agent->SetDefinition(0, &sample.Definition());
//   agent->SetSettings(&sample.Settings());

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "game/npc/goap/GoapSettings.h"
#include "tools/packer/objects/GoapDataWriter.h"

namespace test {

/// The source the lines describe; a bad line leaves `problem` set.
inline packer::GoapSettingsSource GoapSourceOf(const std::vector<std::string>& lines, std::string* problem) {
  packer::GoapSettingsSource source;
  for (const std::string& line : lines) {
    std::istringstream words(line);
    std::string key;
    words >> key;
    if (!packer::ReadGoapLine(key, words, &source, problem)) return source;
  }
  return source;
}

class GoapSample {
 public:
  explicit GoapSample(const std::vector<std::string>& lines) {
    const packer::GoapSettingsSource source = GoapSourceOf(lines, &problem_);
    layout_ = packer::WriteGoapSettings(source);
    Place();
  }
  explicit GoapSample(const packer::GoapSettingsSource& source) : layout_(packer::WriteGoapSettings(source)) { Place(); }
  /// Raw bytes, pointer words as they stand: what a fuzzer or a broken file gives.
  explicit GoapSample(const std::vector<uint8_t>& bytes) : size_(bytes.size()) {
    block_.reset(new uint64_t[(bytes.size() + 7) / 8 + 1]);
    if (!bytes.empty()) memcpy(block_.get(), bytes.data(), bytes.size());
  }

  bool Accepted() const { return domain_ != nullptr; }
  const std::string& Problem() const { return problem_; }
  const GoapSettings& Record() const { return *reinterpret_cast<const GoapSettings*>(block_.get()); }
  const GoapAgentDefinition& Definition() const { return domain_->Definition(); }
  const GoapSettingsList& Settings() const { return list_; }
  const void* Section() const { return block_.get(); }
  size_t Size() const { return size_; }

  /// Checks the record in place and, when sound, builds the definition.
  void Accept() {
    const char* why = nullptr;
    if (size_ < sizeof(GoapSettings) || !CheckGoapSettings(&Record(), block_.get(), size_, &why)) {
      problem_ = why != nullptr ? why : "too short";
      return;
    }
    domain_ = std::make_unique<GoapDomain>(*Record().domain);
    list_ = ActionSettingsOf(Record());
  }

 private:
  void Place() {
    size_ = layout_.bytes.size();
    block_.reset(new uint64_t[(size_ + 7) / 8 + 1]);
    memcpy(block_.get(), layout_.bytes.data(), size_);
    layout_.FixUpPointers(reinterpret_cast<uint8_t*>(block_.get()));
    if (problem_.empty()) Accept();
  }

  packer::ByteLayout layout_;
  size_t size_ = 0;
  std::unique_ptr<uint64_t[]> block_;
  std::unique_ptr<GoapDomain> domain_;
  GoapSettingsList list_{};
  std::string problem_;
};

}  // namespace test
