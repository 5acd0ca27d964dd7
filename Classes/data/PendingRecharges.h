#pragma once

#include <string>
#include <vector>

// Store purchases whose crediting the server has still to confirm, kept in the user defaults so that
// none is lost when the game stops before the server answers:
//   "RechargeKeyFlag"  bool, at least one is stored
//   "RechargeCount"    the number stored, in decimal
//   "RechargeId" + i   recharge i's identifier
//   "RechargeData" + i the text sent to "User/AddGold" for recharge i
// with i from 0 in decimal. Every change rewrites the entries, the count and the flag together and
// flushes once. Main thread only.

bool hasPendingRecharge();
// True when the count reads as 0; a count that is not a number reads as 0.
bool isPendingRechargeListEmpty();
// Both lists are emptied first; position i of each belongs to recharge i. Missing keys read as "0".
void loadPendingRecharges(std::vector<std::string>& ids, std::vector<std::string>& data);

// Appends a recharge after the stored ones.
void addPendingRecharge(const std::string& id, const std::string& data);
// Takes out the first stored recharge with this id and data; false when none matches.
bool removePendingRecharge(const std::string& id, const std::string& data);

// Sends every stored recharge to "User/AddGold" at once, in stored order, when the flag is set. Each
// entry leaves the store when the server has answered for it, credited or refused; a transport failure
// keeps it for the next login.
void resendPendingRecharges();
