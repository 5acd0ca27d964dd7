/*
 * Keeps the installed source in one static pointer, which slot() hands out by reference for both
 * reading and writing.
 */
#include "Classes/data/GeneralRecordSource.h"

namespace {

const GeneralRecordSource*& slot() {
    static const GeneralRecordSource* source = nullptr;
    return source;
}

}  // namespace

const GeneralRecordSource* GeneralRecordSource::installed() {
    return slot();
}

void GeneralRecordSource::install(const GeneralRecordSource* source) {
    slot() = source;
}

void GeneralRecordSource::withdraw(const GeneralRecordSource* source) {
    // A source replaced before it withdraws must not clear its successor.
    if (slot() == source) {
        slot() = nullptr;
    }
}
