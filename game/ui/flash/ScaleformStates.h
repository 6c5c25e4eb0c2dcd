#pragma once
// The small states the manager installs on the kit: the translator that replaces "$" keys with
// the menus' localised text, and the log that silences the kit's own messages.

#include <cstdint>

#include "platform/flash/KitInterfaces.h"

namespace zyn {

class ScaleformTranslator final : public flashkit::Translator {
 public:
  /// The kit's capability of stripping trailing new lines.
  static constexpr uint32_t kStripTrailingNewLines = 2;
  static constexpr uint32_t kMaxKeyBytes = 256;

  explicit ScaleformTranslator(flashkit::FileOpener* opener) : opener_(opener) {}
  uint32_t GetCaps() const override { return kStripTrailingNewLines; }
  /// Only while the menus' string table is there, and only for keys beginning with "$".
  void Translate(flashkit::TranslateInfo* info) override;

 private:
  flashkit::Ptr<flashkit::FileOpener> opener_;
};

class ScaleformLog final : public flashkit::Log {
 public:
  explicit ScaleformLog(const char* movieName);
  /// Drops the kit's message.
  void LogMessage(const char*) override {}
  const char* MovieName() const { return name_; }

 private:
  char name_[128];
};

}  // namespace zyn
