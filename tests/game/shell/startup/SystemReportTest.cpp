/*
 * Checks how a tree of report containers becomes lines of text, and that the finished report
 * starts with its header and system name.
 */
#include "game/shell/startup/SystemReport.h"

#include <gtest/gtest.h>

namespace {

using Kind = zyn::ReportProperty::Kind;

TEST(SystemReportTest, ContainersAreDumpedWithTheirPrefixesAndValueKinds) {
  zyn::ReportContainer root;
  root.properties = {{"Top", Kind::Integer, -3, "", false}};
  // Each level adds its name and a dot to the prefix, so Hdr comes out as Display.Mode.Hdr. A
  // value of kind Other keeps its line but leaves the value empty.
  zyn::ReportContainer display{"Display", {{"Name", Kind::Text, 0, "Panel", false}, {"Ratio", Kind::Other, 0, "", false}}, {}};
  display.children.push_back({"Mode", {{"Hdr", Kind::Bool, 0, "", true}, {"Vrr", Kind::Bool, 0, "", false}}, {}});
  root.children.push_back(display);
  std::string text;
  zyn::DumpReportContainer(root, "", &text);
  EXPECT_EQ(text,
            "Top = -3\r\nDisplay.Name = Panel\r\nDisplay.Ratio = \r\nDisplay.Mode.Hdr = true\r\n"
            "Display.Mode.Vrr = false\r\n");
}

TEST(SystemReportTest, ReportReplacesTheTextAndDescribesThisMachine) {
  std::string text = "old";
  zyn::WriteDxDiagReport(&text);
  // rfind with position 0 matches only at the start, so the old text must be gone.
  EXPECT_EQ(text.rfind("DXDiag:\r\n\r\nSystem.Name = Linux\r\n", 0), 0u) << text;
  EXPECT_NE(text.find("Processor.LogicalCount = "), std::string::npos);
  EXPECT_NE(text.find("Memory.TotalPhysicalMB = "), std::string::npos);
}

}  // namespace
