#pragma once

#include "Classes/base/ConstantTable.h"

// The card suits (a general's type3) by the nation each stands for; "" for another code.
inline constexpr ConstantEntry<const char*> kSuitNations[] = {
    {21, "蜀国"},
    {22, "吴国"},
    {23, "群雄"},
    {24, "魏国"},
};
inline constexpr ConstantTable<const char*> SUIT_NATION_NAME(kSuitNations, "");
