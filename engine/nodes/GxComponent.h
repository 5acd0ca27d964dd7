#pragma once

#include <string>

#include "engine/base/GxObject.h"

namespace gx {

class GxNode;

// A named part of a node's behaviour, kept by the node's GxComponentContainer and updated with the node
// every frame. The owner is not retained.
class GxComponent : public GxObject {
public:
    // Called when the component is added to a node's container, and when it is removed.
    virtual void onEnter() {}
    virtual void onExit() {}

    const std::string& getName() const { return m_name; }
    void setName(const std::string& name) { m_name = name; }
    GxNode* getOwner() const { return m_owner; }
    void setOwner(GxNode* owner) { m_owner = owner; }

private:
    std::string m_name;
    GxNode* m_owner = nullptr;
};

}  // namespace gx
