/*
 * Adds one to a counter owned by the test when an object dies, so the counter must outlive the
 * probe and its copies.
 */
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "engine/base/GxObject.h"

namespace gx::test {

// A GxObject that reports its destruction and can copy itself, for reference-count tests.
class GxProbe : public GxObject {
public:
    explicit GxProbe(int* destroyed = nullptr, std::string name = {})
        : m_destroyed(destroyed), m_name(std::move(name)) {}
    ~GxProbe() override {
        if (m_destroyed) {
            ++*m_destroyed;
        }
    }

    // The copy reports to the same counter, so destroying both adds 2; copying "a" gives "a'".
    GxObject* copyWithZone(GxZone*) override { return new GxProbe(m_destroyed, m_name + "'"); }

    static GxProbe* create(int* destroyed = nullptr, std::string name = {}) {
        auto* probe = new GxProbe(destroyed, std::move(name));
        // The pool now holds the reference: retain the probe to keep it past a drain.
        probe->autorelease();
        return probe;
    }

    const std::string& name() const { return m_name; }

private:
    int* m_destroyed;
    std::string m_name;
};

}  // namespace gx::test
