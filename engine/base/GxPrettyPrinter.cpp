/*
 * Turns a tree of values into text by double dispatch: acceptVisitor on an element calls back the
 * matching visit, which appends to m_result. Scalars append their text directly, while containers
 * share one frame and render each element through a fresh child printer. Results accumulate over
 * successive visits until clear is called.
 */
#include "engine/base/GxPrettyPrinter.h"

#include <cstddef>
#include <cstdio>
#include <utility>

#include "engine/base/GxArray.h"
#include "engine/base/GxBool.h"
#include "engine/base/GxDictionary.h"
#include "engine/base/GxDouble.h"
#include "engine/base/GxFloat.h"
#include "engine/base/GxInteger.h"
#include "engine/base/GxSet.h"
#include "engine/base/GxString.h"

namespace gx {

namespace {
// Measured first: a double near its limits prints over 300 digits.
template <class... Args>
std::string format(const char* pattern, Args... args) {
    // The first pass only counts; the second writes, its terminator landing on the string's own.
    // An empty or failed format gives an empty string.
    const int length = std::snprintf(nullptr, 0, pattern, args...);
    if (length <= 0) {
        return {};
    }
    std::string text(static_cast<std::size_t>(length), '\0');
    std::snprintf(text.data(), text.size() + 1, pattern, args...);
    return text;
}
}  // namespace

GxPrettyPrinter::GxPrettyPrinter(int indentLevel) {
    setIndentLevel(indentLevel);
}

void GxPrettyPrinter::setIndentLevel(int indentLevel) {
    m_indentLevel = indentLevel;
    // A negative level is stored as it is but indents by nothing, since assign would take it as a
    // huge count.
    m_indentString.assign(indentLevel > 0 ? indentLevel : 0, '\t');
}

std::string GxPrettyPrinter::childResult(GxObject* element) const {
    GxPrettyPrinter child(m_indentLevel);
    element->acceptVisitor(child);
    return child.getResult();
}

void GxPrettyPrinter::visitObject(const GxObject* object) {
    m_result += format("%p", static_cast<const void*>(object));
}

void GxPrettyPrinter::visit(const GxBool* value) {
    m_result += value->getValue() ? "true" : "false";
}

void GxPrettyPrinter::visit(const GxInteger* value) {
    m_result += format("%d", value->getValue());
}

void GxPrettyPrinter::visit(const GxFloat* value) {
    m_result += format("%f", value->getValue());
}

void GxPrettyPrinter::visit(const GxDouble* value) {
    m_result += format("%lf", value->getValue());
}

void GxPrettyPrinter::visit(const GxString* value) {
    m_result += value->getString();
}

void GxPrettyPrinter::visit(const GxArray* value) {
    unsigned int index = 0;
    // The lambda runs after the frame has raised the level, so m_indentString is already the
    // element's indent. Indices are padded to two digits, as in 00 and 01, and 100 prints in full.
    renderContainer("array", "", *value, [&](GxObject* element) {
        return std::make_pair(m_indentString + format("%02d: ", index++), element);
    });
}

void GxPrettyPrinter::visit(const GxDictionary* value) {
    renderContainer("dict", "", *value, [&](GxDictElement* element) {
        return std::make_pair(m_indentString + element->getStrKey() + ": ", element->getObject());
    });
}

void GxPrettyPrinter::visit(const GxSet* value) {
    renderContainer("set", "\n", *value,
                    [&](GxObject* element) { return std::make_pair(m_indentString, element); });
}

// An array holding the integer 7 at level 0 gives a newline, the opening tag, a line with one tab
// and 00: 7, then the closing tag without indent.
template <class Range, class Entry>
void GxPrettyPrinter::renderContainer(const char* tag, const char* trailer, const Range& range, Entry entry) {
    m_result += "\n" + m_indentString + "<" + tag + ">\n";
    setIndentLevel(m_indentLevel + 1);
    bool first = true;
    for (auto element : range) {
        // Separators go before all but the first element, so an empty container shows one blank
        // line between its tags.
        if (!first) {
            m_result += "\n";
        }
        first = false;
        auto [prefix, object] = entry(element);
        m_result += prefix;
        m_result += childResult(object);
    }
    setIndentLevel(m_indentLevel - 1);
    m_result += "\n" + m_indentString + "</" + tag + ">" + trailer;
}

}  // namespace gx
