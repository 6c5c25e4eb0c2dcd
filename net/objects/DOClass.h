#pragma once
// The class object of a class of duplicated objects: its id (the top 10 bits of every
// handle of the class), the making and destruction of its objects, its datasets, its
// remote methods and its object ids. One exists per class, found by id in the class table.
//
//   DOClass* c = DOClass::FromClassID(handle.GetClassId());
//   DuplicatedObject* o = c->CreateObject();
//   uint32_t id;  c->GenerateObjectID(&id, 0);        // 1, 2, 3 ... until a generator exists

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "net/kit/objects/DOHandle.h"
#include "net/kit/text/String.h"
#include "net/kit/time/Time.h"
#include "net/objects/DataSetDescriptor.h"

namespace Corvane {

class ByteStream;
class CallMethodOperation;
class DuplicatedObject;
class RMCReturn;

class DOClass {
 public:
  /// The id before which no class id lies, and the value the sequential id takes once the
  /// class's ID generator exists.
  static constexpr uint32_t kFirstClassId = 2;
  static constexpr uint32_t kSequentialRetired = 0xFFFFFFFFu;
  /// The class table grows by this many entries at a time.
  static constexpr uint32_t kTableStep = 128;
  /// The class of the ID generators, whose object id is the class id they serve.
  static constexpr uint32_t kIDGeneratorClassId = 5;

  /// Registers the class object under its id (growing the table as needed).
  explicit DOClass(uint32_t classId);
  virtual ~DOClass();
  DOClass(const DOClass&) = delete;
  DOClass& operator=(const DOClass&) = delete;

  uint32_t GetClassID() const { return classId_; }

  /// Phase 0 right after the class object is built, 1 before teardown.
  virtual void RegisterUpdateProtocols(uint32_t /*phase*/) {}
  virtual DuplicatedObject* CreateObject() = 0;
  virtual void DeleteObject(DuplicatedObject* object) = 0;
  virtual bool SurvivesMasterFault(DuplicatedObject& object);
  virtual bool MigratesOnLocalLeave(DuplicatedObject& object, uint32_t flag);
  virtual void Trace(DuplicatedObject& object, uint32_t flags);
  /// Writes every dataset of the object as the station is to receive it.
  virtual void WriteAllDataSets(DuplicatedObject& /*object*/, DOHandle /*station*/, ByteStream& /*stream*/) {}
  virtual void ReadAllDataSets(DuplicatedObject& /*object*/, ByteStream& /*stream*/) {}
  virtual bool ReadDataSet(DuplicatedObject& /*object*/, ByteStream& /*stream*/, uint8_t /*index*/) { return false; }
  /// Sends the dataset (every changed one for null); 0xE0000016 for one the class lacks.
  virtual bool UpdateDataSets(DuplicatedObject& object, DataSet* dataset, Time time);
  virtual bool RefreshDataSets(DuplicatedObject& object, DataSet* dataset, Time time);
  /// True for class id 1; classes add their own and their bases'.
  virtual bool IsAKindOf(uint32_t classId) const;
  virtual const char16_t* GetClassName() const = 0;
  /// u"Invalid dataset index" for an index the class lacks.
  virtual const char16_t* GetDataSetName(uint8_t index) const;
  /// Prints the field of the dataset member into the text; false for a member or field the
  /// class does not print.
  virtual bool TraceMember(DuplicatedObject&, const char16_t* /*member*/, const char16_t* /*field*/, String& /*text*/) {
    return false;
  }
  virtual bool ExecuteAction(DuplicatedObject& /*object*/, uint16_t /*methodId*/, ByteStream& /*stream*/) { return false; }
  /// Completes the call with 0x80060007 unless the class knows the method.
  virtual void DispatchRMCCall(CallMethodOperation& call);
  /// Reads the return values of an answered call of one of the class's methods into the
  /// call's slots; false for a method the class does not know, or an answer cut short.
  virtual bool ReadRMCReturn(RMCReturn& /*call*/) { return false; }
  virtual bool IsExactly(uint32_t classId) const { return classId == classId_; }
  virtual void GetDuplicationSpaces(uint32_t /*role*/, uint32_t* /*ids*/, uint32_t* /*count*/) {}

  /// Gives the next object id of the class: sequential ids while its ID generator does not
  /// exist, then the generator's (0xE000000C when none comes within the time).
  bool GenerateObjectID(uint32_t* id, uint32_t timeoutMs);
  uint32_t GetNextSequentialID() const { return nextSequentialId_; }

  /// The descriptor of the dataset index, made when missing. Every update pass looks its
  /// descriptor up: the known ones are found without a call (inline even where a large unit
  /// would lead the compiler to keep a copy of its own).
  [[gnu::always_inline]] DataSetDescriptor& MakeDataSetDescriptor(uint8_t index) {
    DataSetDescriptor* descriptor = GetDataSetDescriptor(index);
    return descriptor != nullptr ? *descriptor : AddDataSetDescriptor(index);
  }
  /// The descriptor of the dataset index, or null.
  DataSetDescriptor* GetDataSetDescriptor(uint8_t index) const {
    return index < descriptors_.size() ? descriptors_[index].get() : nullptr;
  }

  // --- The class table ---
  /// The class object of the id, or null.
  static DOClass* FromClassID(uint32_t classId);
  /// The entries the table has room for.
  static uint32_t GetTableSize();
  /// The highest id with a class object (0 when none).
  static uint32_t GetHighestClassID();
  /// Phase 1 of every class, then deletes every class object and the table.
  static void DeleteAll();

  // --- By handle ---
  static const char16_t* GetClassName(DOHandle handle);
  static const char16_t* GetDataSetName(DOHandle handle, uint8_t index);
  static bool IsAKindOf(DOHandle handle, uint32_t classId);
  /// The class name, a blank and the handle in hexadecimal ("Station c00001").
  static std::u16string FormatHandle(DOHandle handle);

 private:
  DataSetDescriptor& AddDataSetDescriptor(uint8_t index);

  uint32_t classId_;
  uint32_t nextSequentialId_ = 1;
  // By dataset index; a class numbers its datasets from 1 without gaps, so the table stays
  // as short as its highest index.
  std::vector<std::unique_ptr<DataSetDescriptor>> descriptors_;
};

/// The name of a class id that has no class object.
inline constexpr const char16_t* kInvalidClassName = u"Invalid DOClass";

}  // namespace Corvane
