/*
 * Declares the default cell's duplicated class and moves its single data set, the cell parameter,
 * to and from streams. Init creates the class, whose constructor stores its id in a process-wide
 * variable; new cells and IsDeclared read the id from there. Cells must therefore be made after
 * Init, or they get class id 0.
 */
#include "net/objects/spaces/DefaultCell.h"

#include <atomic>

#include "net/kit/log/Log.h"
#include "net/objects/DOClass.h"
#include "net/objects/DataSetDescriptor.h"
#include "net/objects/UpdateProtocol.h"
#include "net/objects/spaces/SessionSpace.h"

namespace Corvane {

namespace {

/// The class id of the default cells, kept from the declarations' last Init.
std::atomic<uint32_t> gDefaultCellClassId{0};

}  // namespace

void DefaultCellParameter::Trace() const { Corvane::Trace(kLogInfo, "\tm_idDupSpace: %d", static_cast<int>(m_idDupSpace)); }

_DO_DefaultCell::_DO_DefaultCell() { SetClassId(DefaultCell::GetClassId()); }

void DefaultCell::Trace(uint32_t flags) {
  RootDO::Trace(flags);
  m_dsParam.Trace();
}

// Relaxed order is enough because only the number itself is read; no other data is published
// through it.
uint32_t DefaultCell::GetClassId() { return gDefaultCellClassId.load(std::memory_order_relaxed); }

bool DefaultCell::IsDeclared() {
  const uint32_t classId = GetClassId();
  // A nonzero id alone is not proof, since the variable is never reset; the class table must also
  // still hold a default cell class under it.
  return classId != 0 && dynamic_cast<_DOC_DefaultCell*>(DOClass::FromClassID(classId)) != nullptr;
}

_DOC_DefaultCell::_DOC_DefaultCell(uint32_t classId) : DOClassTemplate(classId) {
  gDefaultCellClassId.store(classId, std::memory_order_relaxed);
  RegisterUpdateProtocols(0);
}

const char16_t* _DOC_DefaultCell::GetDataSetName(uint8_t index) const {
  return index == DefaultCell::kParameterDataSet ? u"DefaultCellParameter" : DOClass::GetDataSetName(index);
}

void _DOC_DefaultCell::RegisterUpdateProtocols(uint32_t phase) {
  // The constructor already registers phase 0, so a repeated call finds the descriptor and returns
  // instead of making a second one.
  if (phase != 0 || GetDataSetDescriptor(DefaultCell::kParameterDataSet) != nullptr) return;
  MakeDataSetDescriptor(DefaultCell::kParameterDataSet)
      .SetUpdateProtocol(new BasicUpdateProtocol<DefaultCellParameter>());
}

// Must write the same data sets in the same order as ReadAllDataSets reads them; a data set added
// to one has to be added to the other.
void _DOC_DefaultCell::WriteAllDataSets(DuplicatedObject& object, DOHandle, ByteStream& stream) {
  auto& cell = static_cast<DefaultCell&>(object);
  GetDataSetDescriptor(DefaultCell::kParameterDataSet)
      ->WriteForStation(cell, cell.m_dsParam, DefaultCell::kParameterDataSet, stream, Time{0});
}

void _DOC_DefaultCell::ReadAllDataSets(DuplicatedObject& object, ByteStream& stream) {
  auto& cell = static_cast<DefaultCell&>(object);
  GetDataSetDescriptor(DefaultCell::kParameterDataSet)
      ->ReadWhole(cell, cell.m_dsParam, DefaultCell::kParameterDataSet, stream);
}

bool _DOC_DefaultCell::ReadDataSet(DuplicatedObject& object, ByteStream& stream, uint8_t index) {
  // An unknown index is refused before anything is taken from the stream.
  if (index != DefaultCell::kParameterDataSet) return false;
  auto& cell = static_cast<DefaultCell&>(object);
  return GetDataSetDescriptor(index)->ReadUpdate(cell, cell.m_dsParam, index, stream);
}

bool _DOC_DefaultCell::UpdateDataSets(DuplicatedObject& object, DataSet* dataset, Time time) {
  auto& cell = static_cast<DefaultCell&>(object);
  // Null means every data set, which here is just the parameter; a pointer to some other data set
  // goes to the base class.
  if (dataset != nullptr && dataset != &cell.m_dsParam) return DOClass::UpdateDataSets(object, dataset, time);
  GetDataSetDescriptor(DefaultCell::kParameterDataSet)->Update(cell, cell.m_dsParam, DefaultCell::kParameterDataSet, time);
  return true;
}

void DupSpaceExtDDLDeclarations::Init() {
  // The id is taken from the counter before AdvanceClassID moves it past the reserved range;
  // swapping the two would shift the class id.
  new _DOC_DefaultCell(GetNextClassID() + kClassOffset);  // the class table owns it
  AdvanceClassID(kClassIdsTaken);
  SessionSpace::Get().AssignID();
}

DupSpaceExtDDLDeclarations& DupSpaceExtDDLDeclarations::Get() {
  static DupSpaceExtDDLDeclarations declarations;
  return declarations;
}

}  // namespace Corvane
