#pragma once
// The natives of the uber-object base ("uberobjectbase"): sections and the main instance
// as script objects, section tests, the wait for every section's birth, joints made and
// undone, their motors, limits, engagement, range profiles and measures, and the switches
// between static and dynamic physics; and the values that name a section, a joint, its
// limits, motors and range profiles.
//
//   for (const zyn::BuiltNative& native : zyn::UberObjectNatives()) ...

#include <span>

#include "engine/script/natives/BuiltNatives.h"
#include "engine/script/natives/TableNativeType.h"

namespace zyn {

std::span<const BuiltNative> UberObjectNatives();

/// A section index: the second word of the record the initialiser names, else -1.
class UberSectionIdNativeType final : public TableNativeType {
 public:
  using TableNativeType::TableNativeType;
  void Construct(uint8_t* value, const void* initialValue) override;
};

/// A joint index (the integer the initialiser names, else 0) and the holder's script type.
class UberJointNativeType final : public TableNativeType {
 public:
  using TableNativeType::TableNativeType;
  void Construct(uint8_t* value, const void* initialValue) override;
  void Attach(uint8_t* value, ScriptObject* owner, const MethodRecord* method) override;
};

/// Joint limits, motors and range profiles: the data words the initialiser gives after its
/// first word (two, or three for a range profile), then the holder's script type.
class UberJointRecordNativeType final : public TableNativeType {
 public:
  using TableNativeType::TableNativeType;
  void Construct(uint8_t* value, const void* initialValue) override;
  void Attach(uint8_t* value, ScriptObject* owner, const MethodRecord* method) override;
};

}  // namespace zyn
