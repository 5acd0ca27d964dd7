#pragma once

#include "Classes/base/ConfigTable.h"
#include "Classes/data/CGeneral.h"

// Every general of "t_general.xml" by "general_id"; a later row with the same id replaces the earlier.
class GeneralTable : public ConfigTable<GeneralTable, CGeneral> {
public:
    GeneralTable() { loadRows("t_general.xml"); }
};
