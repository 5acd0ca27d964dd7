#pragma once

#include "engine/base/GxDataVisitor.h"
#include "engine/base/GxObject.h"

namespace gx {

// The shape shared by the boxed numbers: one value, an autoreleased create, and the visitor slot of the
// concrete class. Boxes copy as null and compare by identity.
template <class Box, class T>
class GxValueBox : public GxObject {
public:
    explicit GxValueBox(T value) : m_value(value) {}
    static Box* create(T value) {
        auto* box = new Box(value);
        box->autorelease();
        return box;
    }

    T getValue() const { return m_value; }
    void acceptVisitor(GxDataVisitor& visitor) override { visitor.visit(static_cast<Box*>(this)); }

private:
    T m_value;
};

}  // namespace gx
