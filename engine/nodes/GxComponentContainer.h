#pragma once

#include <functional>
#include <vector>

#include "engine/base/GxRetainRef.h"

namespace gx {

class GxComponent;
class GxDictionary;
class GxNode;

// The named components of one node, updated in the order they were added. Owned by its node, which it
// does not retain; the components are retained while they are in the container.
class GxComponentContainer {
public:
    // stopOwnerUpdate cancels the owner's per-frame update; removeAll calls it once the last component
    // has gone.
    explicit GxComponentContainer(GxNode* owner, std::function<void()> stopOwnerUpdate = {});
    virtual ~GxComponentContainer();
    GxComponentContainer(const GxComponentContainer&) = delete;
    GxComponentContainer& operator=(const GxComponentContainer&) = delete;

    // The component stored under name; null for a null name or none.
    virtual GxComponent* get(const char* name) const;
    // False when a component of the same name is there already; otherwise the component gets the owner,
    // is stored and entered.
    virtual bool add(GxComponent* component);
    // False when nothing is stored under name.
    virtual bool remove(const char* name);
    // False when the container does not hold component.
    virtual bool remove(GxComponent* component);
    virtual void removeAll();
    // GxObject::update of every component, in the order they were added.
    virtual void visit(float dt);

    bool isEmpty() const;

private:
    void exitAndRemove(GxComponent* component);

    GxDictionary* m_components = nullptr;
    GxNode* m_owner;
    std::function<void()> m_stopOwnerUpdate;
    // Empty between visits; kept for its storage.
    std::vector<GxRetainRef> m_visitSnapshot;
};

}  // namespace gx
