/*
 * Collects facts about the operating system, processor and memory into a tree of containers and
 * flattens that tree into text lines. BuildSystemReport gathers the values, WriteDxDiagReport puts
 * the heading before them, and DumpReportContainer walks the tree depth first, carrying the dotted
 * path down as its prefix. When the system or memory query fails, its container stays in the tree
 * without properties, so the rest of the report is still written.
 */
#include "game/shell/startup/SystemReport.h"

#include <sys/utsname.h>
#include <unistd.h>

#include <fstream>

#include "platform/system/MemoryStatus.h"

namespace zyn {
namespace {
// Lines are cut as the report's 8-bit lines are.
constexpr size_t kMaxLineLength = 2047;
constexpr size_t kMaxValueLength = 256;

// Uses the first line that starts with "model name" and has a colon, and drops the blanks after
// the colon. If the file cannot be opened, the first getline fails and the result is "Unknown", as
// it is when no such line exists.
std::string ProcessorName() {
  std::ifstream cpuinfo("/proc/cpuinfo");
  std::string line;
  while (std::getline(cpuinfo, line)) {
    if (line.rfind("model name", 0) == 0) {
      const size_t colon = line.find(':');
      if (colon != std::string::npos) return line.substr(line.find_first_not_of(" \t", colon + 1));
    }
  }
  return "Unknown";
}

ReportProperty Text(const char* name, std::string value) {
  return ReportProperty{name, ReportProperty::Kind::Text, 0, std::move(value), false};
}
ReportProperty Integer(const char* name, int64_t value) {
  return ReportProperty{name, ReportProperty::Kind::Integer, value, "", false};
}
}  // namespace

// A container's own name is not written here; its parent passes it down in the prefix. From the
// nameless root, the child "System" gets the prefix "System", and its property "Name" becomes
// "System.Name = ...".
void DumpReportContainer(const ReportContainer& container, const std::string& prefix, std::string* text) {
  for (const ReportProperty& property : container.properties) {
    std::string value;
    switch (property.kind) {
      // Integers print as signed 32-bit values, so a property has to lie between -2147483648 and
      // 2147483647 to appear as stored.
      case ReportProperty::Kind::Integer: value = std::to_string(static_cast<int32_t>(property.integer)); break;
      case ReportProperty::Kind::Text: value = property.text.substr(0, kMaxValueLength); break;
      case ReportProperty::Kind::Bool: value = property.flag ? "true" : "false"; break;
      case ReportProperty::Kind::Other: break;
    }
    std::string line = prefix.empty() ? property.name + " = " + value : prefix + "." + property.name + " = " + value;
    // The cut comes before the line end is added, so a shortened line still ends in "\r\n": at
    // most 2045 characters plus these 2 make 2047.
    line = line.substr(0, kMaxLineLength - 2) + "\r\n";
    *text += line;
  }
  for (const ReportContainer& child : container.children) {
    DumpReportContainer(child, prefix.empty() ? child.name : prefix + "." + child.name, text);
  }
}

ReportContainer BuildSystemReport() {
  ReportContainer root;
  utsname names{};
  ReportContainer system{"System", {}, {}};
  if (uname(&names) == 0) {
    system.properties = {Text("Name", names.sysname), Text("Release", names.release), Text("Version", names.version),
                         Text("Machine", names.machine)};
  }
  // sysconf returns -1 when it cannot tell the processor count, and that number is then printed as
  // it is.
  ReportContainer processor{"Processor", {Text("Name", ProcessorName()),
                                          Integer("LogicalCount", sysconf(_SC_NPROCESSORS_ONLN))}, {}};
  ReportContainer memory{"Memory", {}, {}};
  platform::MemoryStatus status;
  if (platform::QueryMemoryStatus(&status)) {
    // Shifting by 20 divides by 1048576 and rounds down: 8589934592 bytes are reported as 8192.
    memory.properties = {Integer("TotalPhysicalMB", static_cast<int64_t>(status.totalPhysicalBytes >> 20)),
                         Integer("AvailablePhysicalMB", static_cast<int64_t>(status.availablePhysicalBytes >> 20))};
  }
  root.children = {system, processor, memory};
  return root;
}

void WriteDxDiagReport(std::string* text) {
  *text = "DXDiag:\r\n\r\n";
  DumpReportContainer(BuildSystemReport(), "", text);
}

}  // namespace zyn
