#pragma once
// Named boolean debug settings, each bound to a global flag that middleware code reads.
// Settings are static objects that register themselves in a process-wide list (the newest
// first); each can write its flag to a text file and read it back.
//
//   bool g_probeForGround = true;
//   bfx::BoolSetting probeForGround("probe_for_ground", &g_probeForGround);

#include <cstdio>

namespace bfx {

class Setting {
 public:
  Setting();
  virtual ~Setting();
  Setting(const Setting&) = delete;
  Setting& operator=(const Setting&) = delete;

  virtual const char* GetName() const = 0;
  /// The value differs from the one it registered with.
  virtual bool IsChanged() const = 0;
  /// Reads the value written by Write.
  virtual void Read(std::FILE* file) = 0;
  virtual void Write(std::FILE* file) const = 0;

  /// The newest registered setting, or null.
  static Setting* GetFirst();
  Setting* GetNext() const { return next_; }

 private:
  Setting* next_;
  Setting* previous_ = nullptr;
};

class BoolSetting final : public Setting {
 public:
  /// Binds `name` (a static string) to `flag`, whose value now is the default.
  BoolSetting(const char* name, bool* flag) : name_(name), value_(flag), default_(*flag) {}

  const char* GetName() const override { return name_; }
  bool IsChanged() const override { return *value_ != default_; }
  /// Reads an integer: 1 sets the flag, anything else (or nothing readable) clears it.
  void Read(std::FILE* file) override;
  /// Writes "1;" or "0;" and a newline.
  void Write(std::FILE* file) const override;

 private:
  const char* name_;
  bool* value_;
  bool default_;
};

}  // namespace bfx
