/*
 * Copies one row of the VIP table into the record's fields; the constructor is their only writer,
 * and the header's getters just hand the values out.
 */
#include "Classes/data/CVipLevel.h"

#include "Classes/base/TableRow.h"

CVipLevel::CVipLevel(const TableRow& row) {
    row.readInt("viplv", m_vipLevel);
    row.readInt("needpoint", m_needPoint);
    row.readBool("N_MopUp", m_normalMopUp);
    row.readBool("E_MopUp", m_eliteMopUp);
    row.readBool("A_MopUp", m_armouryMopUp);
    row.readInt("BuyEn", m_buyEn);
    row.readInt("BuyCash", m_buyCash);
    row.readInt("challenge", m_challenge);
    row.readBool("explore", m_explore);
    row.readInt("weekbattle", m_weekBattle);
    m_intro = row.getText("intro");
}
