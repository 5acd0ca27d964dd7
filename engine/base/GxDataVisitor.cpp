/*
 * Default bodies of the typed visits: each hands its value on to visitObject, the one pure
 * virtual, so a visitor overrides only the types it treats specially. The value classes' headers
 * are needed because converting a pointer to its GxObject base requires the complete type.
 */
#include "engine/base/GxDataVisitor.h"

#include "engine/base/GxArray.h"
#include "engine/base/GxBool.h"
#include "engine/base/GxDictionary.h"
#include "engine/base/GxDouble.h"
#include "engine/base/GxFloat.h"
#include "engine/base/GxInteger.h"
#include "engine/base/GxSet.h"
#include "engine/base/GxString.h"

namespace gx {

void GxDataVisitor::visit(const GxBool* value) {
    visitObject(value);
}
void GxDataVisitor::visit(const GxInteger* value) {
    visitObject(value);
}
void GxDataVisitor::visit(const GxFloat* value) {
    visitObject(value);
}
void GxDataVisitor::visit(const GxDouble* value) {
    visitObject(value);
}
void GxDataVisitor::visit(const GxString* value) {
    visitObject(value);
}
void GxDataVisitor::visit(const GxArray* value) {
    visitObject(value);
}
void GxDataVisitor::visit(const GxDictionary* value) {
    visitObject(value);
}
void GxDataVisitor::visit(const GxSet* value) {
    visitObject(value);
}

}  // namespace gx
