#pragma once

#include <cstdint>

namespace gx {
class GxLayer;
class GxObject;
}  // namespace gx

// How a screen makes its window's layer: from its argument object (most screens take a gx::GxArray, some
// a single gx::GxInteger or gx::GxString, each recognised by a dynamic cast; it may be null) and the
// touch priority the window gets. Answers a new autoreleased layer, or null when the screen could not be
// built. Each screen offers one as its static create operation.
using WindowFactory = gx::GxLayer* (*)(gx::GxObject* args, int touchPriority);

// One open window of a page's stack: its layer and the recipe to make the layer again (factory,
// arguments, priority), so a page can drop its windows' layers and rebuild them later. Owned by its
// stack; holds one reference to the layer and one to the arguments. Main thread only.
class CWindow {
public:
    CWindow() = default;
    // Releases the arguments and destroys the layer.
    virtual ~CWindow();
    CWindow(const CWindow&) = delete;
    CWindow& operator=(const CWindow&) = delete;

    // Keeps the recipe, makes the layer and gives it the priority. False when the factory made none: the
    // window then has no layer.
    bool init(WindowFactory factory, int touchPriority, gx::GxObject* args);

    // Set when a newer window was pushed hiding this one; a rebuild keeps it invisible then.
    virtual bool isHidden() const { return m_hidden; }
    virtual void setHidden(bool hidden) { m_hidden = hidden; }
    virtual void setWindowId(std::uintptr_t windowId) { m_windowId = windowId; }
    virtual std::uintptr_t getWindowId() const { return m_windowId; }
    // Null after destroyLayer, or when the factory made none.
    virtual gx::GxLayer* getLayer() const { return m_layer; }
    // Makes a new layer from the recipe in place of the old one (released, not taken out of its parent)
    // and answers it, null when the factory made none. The factory receives the stored priority; nothing
    // else is set on the layer.
    virtual gx::GxLayer* createLayer();

    // Takes the layer out of its parent and lets it go at the end of the frame (a window may close itself
    // from its own handlers); the recipe stays.
    void destroyLayer();

    int getTouchPriority() const { return m_touchPriority; }

private:
    void keepLayer(gx::GxLayer* layer);

    gx::GxLayer* m_layer = nullptr;
    WindowFactory m_factory = nullptr;
    gx::GxObject* m_args = nullptr;
    std::uintptr_t m_windowId = 0;
    int m_touchPriority = 0;
    bool m_hidden = false;
};
