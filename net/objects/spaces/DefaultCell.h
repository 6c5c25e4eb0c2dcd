#pragma once
// The cell a space gets when its classes name none: a plain duplicated object whose one
// dataset says which space it belongs to. It stays in the session's space, survives the
// fault of its master and moves to another station when its master leaves. Its class is
// made by the duplication-space declarations, which take their class ids from the
// declarations counter and give the session's space its id.
//
//   Corvane::DupSpaceExtDDLDeclarations::Get().Link();   // only with duplication spaces on
//   Corvane::DDLDeclarations::InitAll();                  // "DefaultCell" = counter + 5

#include <cstdint>

#include "net/kit/streams/ByteStream.h"
#include "net/objects/DDLDeclarations.h"
#include "net/objects/DataSet.h"
#include "net/objects/builtin/RootDOClass.h"

namespace Corvane {

/// The dataset of a default cell: the id of its space.
struct DefaultCellParameter : DataSet {
  uint32_t m_idDupSpace = 0;
  void Write(ByteStream& stream) const { stream.AppendValue(m_idDupSpace); }
  bool Read(ByteStream& stream) { return stream.ExtractValue(m_idDupSpace); }
  /// The dataset's line of an object's trace.
  void Trace() const;
};

class _DO_DefaultCell : public RootDO {
 protected:
  _DO_DefaultCell();
};

class DefaultCell : public _DO_DefaultCell {
 public:
  static constexpr uint8_t kParameterDataSet = 1;
  static constexpr const char16_t* kClassName = u"DefaultCell";

  DefaultCell() = default;
  bool BelongsToSessionSpace() override { return true; }
  bool SurvivesMasterFault() override { return true; }
  bool MigratesOnLocalLeave(uint32_t) override { return true; }
  /// The object's trace, then its space id.
  void Trace(uint32_t flags) override;

  /// The class id the declarations gave the class (0 before they ran).
  static uint32_t GetClassId();
  /// Whether the class is declared in the class table now.
  static bool IsDeclared();

  DefaultCellParameter m_dsParam;
};

class _DOC_DefaultCell : public DOClassTemplate<DefaultCell, _DOC_RootDO> {
 public:
  explicit _DOC_DefaultCell(uint32_t classId);
  const char16_t* GetClassName() const override { return DefaultCell::kClassName; }
  const char16_t* GetDataSetName(uint8_t index) const override;
  void RegisterUpdateProtocols(uint32_t phase) override;
  void WriteAllDataSets(DuplicatedObject& object, DOHandle station, ByteStream& stream) override;
  void ReadAllDataSets(DuplicatedObject& object, ByteStream& stream) override;
  bool ReadDataSet(DuplicatedObject& object, ByteStream& stream, uint8_t index) override;
  bool UpdateDataSets(DuplicatedObject& object, DataSet* dataset, Time time) override;
};

/// The declarations of the duplication spaces: the class of the default cells.
class DupSpaceExtDDLDeclarations final : public DDLDeclarations {
 public:
  /// The cell's class takes the counter + 5; the counter moves on by 6.
  static constexpr uint32_t kClassOffset = 5;
  static constexpr uint32_t kClassIdsTaken = 6;

  DupSpaceExtDDLDeclarations() : DDLDeclarations(1) {}
  /// Builds the class "DefaultCell", then gives the session's space its id.
  void Init() override;
  /// The process's declarations object.
  static DupSpaceExtDDLDeclarations& Get();
};

}  // namespace Corvane
