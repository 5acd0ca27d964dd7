/*
 * Copies a strategy row into its fields at construction; m_strategyId serves both as the table key
 * and as the strategy's id.
 */
#include "Classes/data/CStrategy.h"

#include "Classes/base/TableRow.h"

CStrategy::CStrategy(const TableRow& row)
    : m_strategyId(row.getInt("strategyID")),
      m_panelType(row.getInt("panelType")),
      m_strategyType(row.getInt("strategytype")),
      m_selectedCountMax(row.getInt("selectedCountMax")),
      m_banPlayerSelected(row.getInt("BanPlayerSelected")),
      m_value(row.getText("value")),
      m_name(row.getText("name")),
      m_title(row.getText("title")),
      m_tip(row.getText("tip")) {}
