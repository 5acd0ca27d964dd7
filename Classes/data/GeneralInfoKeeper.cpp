/*
 * Holds the one installed keeper as a plain pointer; installing another replaces it.
 */
#include "Classes/data/GeneralInfoKeeper.h"

namespace {

GeneralInfoKeeper* s_keeper = nullptr;

}  // namespace

void GeneralInfoKeeper::install(GeneralInfoKeeper* keeper) {
    s_keeper = keeper;
}

GeneralInfoKeeper* GeneralInfoKeeper::installed() {
    return s_keeper;
}
