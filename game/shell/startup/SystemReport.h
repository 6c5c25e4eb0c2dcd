#pragma once
// The system report the benchmark results carry in place of a DXDiag report: the
// operating system, the processor and the memory, as "Container.Property = value" lines.
//
//   std::string text;
//   zyn::WriteDxDiagReport(&text);   // "DXDiag:\r\n\r\nSystem.Name = Linux\r\n..."

#include <cstdint>
#include <string>
#include <vector>

namespace zyn {

/// One property of a report container; values of other kinds are written empty.
struct ReportProperty {
  enum class Kind { Integer, Text, Bool, Other };
  std::string name;
  Kind kind;
  int64_t integer;
  std::string text;
  bool flag;
};

struct ReportContainer {
  std::string name;
  std::vector<ReportProperty> properties;
  std::vector<ReportContainer> children;
};

/// Appends the container's properties as lines (prefixed "prefix." when a prefix is given),
/// then its children with their names joined to the prefix.
void DumpReportContainer(const ReportContainer& container, const std::string& prefix, std::string* text);
/// The machine's report tree: System, Processor, Memory.
ReportContainer BuildSystemReport();
/// Replaces the text with "DXDiag:" and the machine's report.
void WriteDxDiagReport(std::string* text);

}  // namespace zyn
