#include "game/shell/data/VariableSymbols.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace zyn {
namespace {

TEST(VariableSymbolsTest, EverySlotHoldsTheSymbolOfItsNameOnce) {
  InternVariableSymbols();
  SymbolManager& symbols = GetSymbolManager();
  std::set<uint16_t> ids;
  for (uint32_t i = 0; i < kVariableSymbolCount; ++i) {
    const Symbol& slot = GetVariableSymbol(i);
    ASSERT_NE(slot.Id(), 0) << kVariableSymbolNames[i];
    EXPECT_STREQ(symbols.Name(slot.Id()), kVariableSymbolNames[i]);
    EXPECT_EQ(symbols.Count(slot.Id()), 1) << kVariableSymbolNames[i];
    ids.insert(slot.Id());
  }
  EXPECT_EQ(ids.size(), kVariableSymbolCount);
  EXPECT_EQ(kVariableSymbolCount, 173u);
  EXPECT_STREQ(symbols.Name(GetVariableSymbol(VariableSymbolId::kGroundslopeFrontback).Id()), "groundslope_frontback");
  EXPECT_STREQ(symbols.Name(GetVariableSymbol(VariableSymbolId::kPlayerActivateUiChosenItemOnChange).Id()),
               "player_activate_ui_chosen_item_on_change");
  EXPECT_STREQ(symbols.Name(GetVariableSymbol(VariableSymbolId::kProjectileCelebrationCooldownEndTime).Id()),
               "projectileCelebrationCooldownEndTime");

  // Interning again takes no further references.
  InternVariableSymbols();
  for (uint32_t i = 0; i < kVariableSymbolCount; ++i) EXPECT_EQ(symbols.Count(GetVariableSymbol(i).Id()), 1);
}

TEST(VariableSymbolsTest, ReinterningMovesASlotToTheSymbolNowBearingItsName) {
  InternVariableSymbols();
  SymbolManager& symbols = GetSymbolManager();
  const uint32_t index = static_cast<uint32_t>(VariableSymbolId::kNpcTurnrate);
  const uint16_t before = GetVariableSymbol(index).Id();

  // The names are reloaded: the old run-time symbol goes and a fixed one bears the name.
  symbols.RemoveSymbol(before);
  const uint16_t filler = symbols.AddFixed("variable_symbols_test_filler");  // takes the freed id
  const uint16_t fixed = symbols.AddFixed("npc_turnrate");
  ASSERT_NE(fixed, 0);
  ASSERT_NE(fixed, before);
  InternVariableSymbols();
  EXPECT_EQ(GetVariableSymbol(index).Id(), fixed);
  EXPECT_EQ(symbols.Count(fixed), 1);

  // The fixed symbols go again, so that the name is a run-time symbol for the next test. The
  // slot still names `fixed`: the filler goes last, so that the freed id handed out next is
  // the filler's and the slot's stale id is never taken for the name it already held.
  symbols.RemoveSymbol(fixed);
  symbols.RemoveSymbol(filler);
  InternVariableSymbols();
}

TEST(VariableSymbolsTest, IndexOutsideTheSetGivesNoSymbol) {
  for (uint32_t index : {kVariableSymbolCount, kVariableSymbolCount + 1, 0xFFFFFFFFu}) {
    EXPECT_EQ(GetVariableSymbol(index).Id(), 0) << index;
  }
}

}  // namespace
}  // namespace zyn
