// The network debugger's text buffer: appends grow the fill count, text that does not fit
// marks the buffer full, and a full buffer takes nothing more.

#include <gtest/gtest.h>

#include <string>

#include "game/net/objects/NetDebugger.h"

namespace zyn {
namespace {

TEST(NetDebugTextTest, AppendsGrowTheCountUntilTheBufferOverflows) {
  NetDebugger debugger;
  NetDebugText& text = debugger.text;
  EXPECT_EQ(AppendNetDebugText(text, "(Updates %s) (%s)", "Enabled", "crate"), 25);
  EXPECT_EQ(AppendNetDebugText(text, "\n    m_dsPos(%d) size(%d)", 3, 12), 24);
  EXPECT_EQ(text.count, 49);
  EXPECT_EQ(std::string(text.chars), "(Updates Enabled) (crate)\n    m_dsPos(3) size(12)");

  const std::string filler(NetDebugText::kCapacity - text.count - 1, 'x');
  EXPECT_EQ(AppendNetDebugText(text, "%s", filler.c_str()), static_cast<int>(filler.size())) << "fits with its end";
  EXPECT_FALSE(text.IsFull());
  EXPECT_EQ(AppendNetDebugText(text, "y"), -1) << "no room for one more character and the end";
  EXPECT_TRUE(text.IsFull());
  EXPECT_EQ(text.count, NetDebugText::kCapacity);
  EXPECT_EQ(AppendNetDebugText(text, "%s", ""), -1) << "a full buffer takes nothing";
  EXPECT_EQ(std::string(text.chars).size(), static_cast<size_t>(NetDebugText::kCapacity - 1));
  text.Clear();
  EXPECT_EQ(AppendNetDebugText(text, "%d", 7), 1);
}

}  // namespace
}  // namespace zyn
