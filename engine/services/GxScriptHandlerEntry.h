#pragma once

#include "engine/base/GxObject.h"

namespace gx {

// Binds a script function handle to an engine object. With no script engine bound the records only keep
// their fields.
class GxScriptHandlerEntry : public GxObject {
public:
    ~GxScriptHandlerEntry() override;

    int getHandler() const { return m_handler; }
    // Unique among all entries, counted from 1.
    int getEntryId() const { return m_entryId; }

protected:
    explicit GxScriptHandlerEntry(int handler);

private:
    int m_handler;
    int m_entryId;
};

}  // namespace gx
