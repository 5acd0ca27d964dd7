#pragma once

#include <cstdint>
#include <functional>

#include "engine/base/GxTypes.h"

namespace gx {

class GxNode;

// The colour and opacity of a node. Each node keeps its own values (what it was given) and displayed
// ones (what it draws with). A node with cascading on multiplies its own values by its parent's
// displayed ones when the parent cascades too, and hands its displayed values down to every child that
// has colours.
class GxRGBAProtocol {
public:
    virtual ~GxRGBAProtocol() = default;

    virtual void setColor(const gxColor3B& color) = 0;
    virtual const gxColor3B& getColor() const = 0;
    virtual const gxColor3B& getDisplayedColor() const = 0;
    virtual std::uint8_t getDisplayedOpacity() const = 0;
    virtual std::uint8_t getOpacity() const = 0;
    virtual void setOpacity(std::uint8_t opacity) = 0;
    // Premultiplying subclasses change their colours with the opacity; the plain colour nodes do not.
    virtual void setOpacityModifyRGB(bool modify) = 0;
    virtual bool isOpacityModifyRGB() const = 0;
    virtual bool isCascadeColorEnabled() const = 0;
    virtual void setCascadeColorEnabled(bool enabled) = 0;
    virtual void updateDisplayedColor(const gxColor3B& parentColor) = 0;
    virtual bool isCascadeOpacityEnabled() const = 0;
    virtual void setCascadeOpacityEnabled(bool enabled) = 0;
    virtual void updateDisplayedOpacity(std::uint8_t parentOpacity) = 0;
};

// The colour interface of a composite node that keeps no colour of its own but fades as one: a subclass
// says where its opacity goes and comes from (gxSetOpacityBelow, gxOpacityOfChild); colour and cascading
// are fixed: setting a colour, the opacity-modifies-colour flag or a cascade flag, and updating the
// displayed values, do nothing; the colours read white, the displayed opacity 255, and the flags true. So a
// parent's cascading never reaches it: fades go through setOpacity.
class GxCompositeRGBAProtocol : public GxRGBAProtocol {
public:
    void setColor(const gxColor3B&) override {}
    const gxColor3B& getColor() const override;
    const gxColor3B& getDisplayedColor() const override;
    std::uint8_t getDisplayedOpacity() const override { return 255; }
    void setOpacityModifyRGB(bool) override {}
    bool isOpacityModifyRGB() const override { return true; }
    bool isCascadeColorEnabled() const override { return true; }
    void setCascadeColorEnabled(bool) override {}
    void updateDisplayedColor(const gxColor3B&) override {}
    bool isCascadeOpacityEnabled() const override { return true; }
    void setCascadeOpacityEnabled(bool) override {}
    void updateDisplayedOpacity(std::uint8_t) override {}
};

// The shared rules of the colour nodes and colour layers.

// own x parent / 255, truncated.
std::uint8_t gxCascadeChannel(std::uint8_t own, std::uint8_t parent);
gxColor3B gxCascadeColor(const gxColor3B& own, const gxColor3B& parent);
// The parent's displayed opacity when the parent has colours and cascades opacity, else 255.
std::uint8_t gxParentCascadedOpacity(GxNode* node);
// The parent's displayed colour when the parent has colours and cascades colour, else white.
gxColor3B gxParentCascadedColor(GxNode* node);
// f(child) for every child of node that has colours, up to the end or a null entry.
void gxForEachColorChild(GxNode* node, const std::function<void(GxRGBAProtocol*)>& f);
// updateDisplayedOpacity (or Color) of every child that has colours, up to the end or a null entry.
void gxPushDisplayedOpacity(GxNode* node, std::uint8_t opacity);
void gxPushDisplayedColor(GxNode* node, const gxColor3B& color);

// For the composite nodes that carry no colour of their own but fade as one: setOpacity on every node below
// node that has colours and no node with colours between it and node.
void gxSetOpacityBelow(GxNode* node, std::uint8_t opacity);
// The opacity of node's child at index, in the child list's current order, when there is one and it has
// colours; else 255.
std::uint8_t gxOpacityOfChild(GxNode* node, unsigned int index);

}  // namespace gx
