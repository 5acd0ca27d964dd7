#pragma once

#include <string>

#include "engine/base/GxDataVisitor.h"

namespace gx {

// Renders a tree of values as indented text, one TAB per level (the configuration dump uses it).
class GxObject;

class GxPrettyPrinter : public GxDataVisitor {
public:
    explicit GxPrettyPrinter(int indentLevel = 0);

    void visitObject(const GxObject* object) override;
    void visit(const GxBool* value) override;
    void visit(const GxInteger* value) override;
    void visit(const GxFloat* value) override;
    void visit(const GxDouble* value) override;
    void visit(const GxString* value) override;
    void visit(const GxArray* value) override;
    void visit(const GxDictionary* value) override;
    void visit(const GxSet* value) override;

    void clear() { m_result.clear(); }
    std::string getResult() const { return m_result; }

private:
    void setIndentLevel(int indentLevel);
    // Renders one element with a printer one level deeper.
    std::string childResult(GxObject* element) const;
    // The frame shared by arrays, dictionaries and sets: entry(element) gives the line prefix and the
    // object to render.
    template <class Range, class Entry>
    void renderContainer(const char* tag, const char* trailer, const Range& range, Entry entry);

    int m_indentLevel = 0;
    std::string m_indentString;
    std::string m_result;
};

}  // namespace gx
