#pragma once

#include <cstdint>
#include <functional>

#include "engine/base/GxAffineTransform.h"
#include "engine/base/GxGeometry.h"
#include "engine/base/GxObject.h"
#include "engine/base/GxSelectors.h"

namespace gx {

class GxAction;
class GxActionManager;
class GxArray;
class GxCamera;
class GxComponent;
class GxComponentContainer;
class GxGLProgram;
class GxGridBase;
class GxScheduler;
class GxTouch;

// The element of the scene graph. A node owns its children, carries a 2D transform relative to its
// parent (position, anchor point, rotation about two axes, skew, scale) and a GL vertex Z, draws itself
// between its negative-z and its other children, and offers its scheduler's and its action manager's
// services for itself. It is running while it is part of the running scene: its timers and actions
// run only then. Nodes belong to the main thread.
class GxNode : public GxObject {
public:
    static GxNode* create();

    // Takes the director's scheduler and action manager (creating the director on first use).
    GxNode();
    // Releases what the node holds, detaches (without exiting them) its children and finally runs the
    // destroy callback.
    ~GxNode() override;

    // Hands the elapsed time to the node's components, when it has any.
    void update(float dt) override;
    virtual bool init();

    // Run once by the destructor, after the node has let go of everything; the node can no longer be
    // used as a node by then.
    virtual std::function<void()> getDestroyCallback() const;
    virtual void setDestroyCallback(const std::function<void()>& callback);

    // Asks the parent to reorder this node to z, and stores z.
    virtual void setZOrder(int z);
    // Stores z only.
    virtual void setZOrderValue(int z);
    virtual int getZOrder() const;
    // The node's GL z, outside the 2D transform.
    virtual void setVertexZ(float z);
    virtual float getVertexZ() const;
    virtual void setScaleX(float scaleX);
    virtual float getScaleX() const;
    virtual void setScaleY(float scaleY);
    virtual float getScaleY() const;
    virtual void setScale(float scale);
    // The x scale.
    virtual float getScale() const;
    virtual void setScale(float scaleX, float scaleY);

    // Defined here so that the sprite's override, run for thousands of moving sprites a frame, inlines it.
    virtual void setPosition(const GxPoint& position) {
        m_position = position;
        markTransformDirty();
    }
    virtual const GxPoint& getPosition() const;
    virtual void setPosition(float x, float y);
    virtual void getPosition(float* x, float* y) const;
    virtual void setPositionX(float x);
    virtual float getPositionX() const;
    virtual void setPositionY(float y);
    virtual float getPositionY() const;
    // Degrees.
    virtual void setSkewX(float skewX);
    virtual float getSkewX() const;
    virtual void setSkewY(float skewY);
    virtual float getSkewY() const;

    // Normalised: (0, 0) the bottom-left, (1, 1) the top-right corner of the content.
    virtual void setAnchorPoint(const GxPoint& anchorPoint);
    virtual const GxPoint& getAnchorPoint() const;
    virtual const GxPoint& getAnchorPointInPoints() const;
    virtual void setContentSize(const GxSize& size);
    virtual const GxSize& getContentSize() const;
    // An invisible node and its whole subtree are not visited.
    virtual void setVisible(bool visible);
    virtual bool isVisible() const;

    // Degrees clockwise; setRotation turns both axes, the x and y forms turn one each.
    virtual void setRotation(float rotation);
    virtual float getRotation() const;
    virtual void setRotationX(float rotationX);
    virtual float getRotationX() const;
    virtual void setRotationY(float rotationY);
    virtual float getRotationY() const;

    virtual void setOrderOfArrival(std::uint32_t orderOfArrival);
    virtual std::uint32_t getOrderOfArrival() const;
    virtual void setGLServerState(int state);
    virtual int getGLServerState() const;
    // When set, the position places the node's origin instead of its anchor point.
    virtual void ignoreAnchorPointForPosition(bool ignore);
    virtual bool isIgnoreAnchorPointForPosition() const;

    // The one- and two-argument forms take the child's own z order and tag. A null child, or one that
    // already has a parent, is refused with a log line.
    virtual void addChild(GxNode* child);
    virtual void addChild(GxNode* child, int zOrder);
    virtual void addChild(GxNode* child, int zOrder, int tag);
    // The first child in order whose tag matches; null when none does.
    virtual GxNode* getChildByTag(int tag);
    // Null until the first child is added.
    virtual GxArray* getChildren();
    virtual unsigned int getChildrenCount() const;
    virtual void setParent(GxNode* parent);
    virtual GxNode* getParent();
    virtual void removeFromParent();
    virtual void removeFromParentAndCleanup(bool cleanup);
    virtual void removeChild(GxNode* child);
    // A running child exits first; a cleaned child loses its actions and timers.
    virtual void removeChild(GxNode* child, bool cleanup);
    virtual void removeChildByTag(int tag);
    virtual void removeChildByTag(int tag, bool cleanup);
    virtual void removeAllChildren();
    virtual void removeAllChildrenWithCleanup(bool cleanup);
    // The child is drawn after every sibling of the same z order drawn so far.
    virtual void reorderChild(GxNode* child, int zOrder);
    // Sorts the children by z order, then order of arrival, when an add or a reorder asked for it.
    virtual void sortAllChildren();

    virtual GxGridBase* getGrid();
    virtual void setGrid(GxGridBase* grid);
    virtual int getTag() const;
    virtual void setTag(int tag);
    virtual void* getUserData();
    virtual void setUserData(void* userData);
    virtual GxObject* getUserObject();
    virtual void setUserObject(GxObject* userObject);
    virtual GxGLProgram* getShaderProgram();
    virtual void setShaderProgram(GxGLProgram* program);
    // Created on the first call.
    virtual GxCamera* getCamera();
    virtual bool isRunning() const;
    virtual void registerScriptHandler(int handler);
    virtual void unregisterScriptHandler();

    // Entering starts the node's timers and actions; leaving pauses them; clean-up drops them. Each
    // passes down to the children.
    virtual void onEnter();
    virtual void onEnterTransitionDidFinish();
    virtual void onExit();
    virtual void onExitTransitionDidStart();
    virtual void cleanup();
    // Draws the node alone, in its own coordinates; nothing for a plain node.
    virtual void draw();
    // Draws the node and its subtree under its transform.
    virtual void visit();
    // The content rectangle in the parent's coordinates.
    virtual GxRect boundingBox();

    // Switching moves nothing: the node's actions in the old manager, or its timers in the old
    // scheduler, are removed.
    virtual void setActionManager(GxActionManager* actionManager);
    virtual GxActionManager* getActionManager();
    virtual void setScheduler(GxScheduler* scheduler);
    virtual GxScheduler* getScheduler();
    virtual void updateTransform();
    // Cached until a transform setter marks it dirty.
    virtual GxAffineTransform nodeToParentTransform();
    virtual GxAffineTransform parentToNodeTransform();
    // Computed on each call.
    virtual GxAffineTransform nodeToWorldTransform();
    virtual GxAffineTransform worldToNodeTransform();

    virtual bool addComponent(GxComponent* component);
    virtual bool removeComponent(const char* name);
    virtual bool removeComponent(GxComponent* component);
    virtual void removeAllComponents();

    // The colour shift a drawing subclass hands to the colour-shift program: hue in degrees, saturation
    // and value in percent. The setters store the value and its shader value (a fraction of a turn or
    // of 100 %, sign kept); none touches the children or the program.
    virtual float getHueShift() const;
    virtual void setHueShift(float degrees);
    virtual float getSaturationShift() const;
    virtual void setSaturationShift(float percent);
    virtual float getValueShift() const;
    virtual void setValueShift(float percent);
    virtual bool isColorShiftEnabled() const;
    // A change calls updateShaderProgram.
    virtual void setColorShiftEnabled(bool enabled);
    // Where a drawing subclass picks its program from the colour-shift flag.
    virtual void updateShaderProgram();
    virtual void reservedHook();
    // Called on the layer of a window that becomes the top one again, with what the closed window
    // left behind (may be null).
    virtual void onResume(GxObject* result);

    float getHueShaderValue() const { return m_hueShaderValue; }
    float getSaturationShaderValue() const { return m_saturationShaderValue; }
    float getValueShaderValue() const { return m_valueShaderValue; }

    // Actions, through the node's action manager; they are paused while the node is not running.
    GxAction* runAction(GxAction* action);
    void stopAllActions();
    void stopAction(GxAction* action);
    GxAction* getActionByTag(int tag);

    // Timers and the per-frame update, through the node's scheduler; paused while not running.
    void scheduleUpdate();
    void unscheduleUpdate();
    void schedule(GxSchedulerSelector selector);
    void schedule(GxSchedulerSelector selector, float interval);
    void scheduleOnce(GxSchedulerSelector selector, float delay);
    void unschedule(GxSchedulerSelector selector);
    void unscheduleAllSelectors();

    GxPoint convertToNodeSpace(const GxPoint& worldPoint);
    GxPoint convertToWorldSpace(const GxPoint& nodePoint);
    // Relative to the anchor point.
    GxPoint convertToNodeSpaceAR(const GxPoint& worldPoint);
    GxPoint convertTouchToNodeSpace(GxTouch* touch);

    // Multiplies the model-view matrix by the node's transform (and its camera).
    void transform();
    // The transforms of every ancestor, root first: drawing in the coordinates of the whole chain.
    void transformAncestors();

protected:
    // Set by adds and reorders, cleared by sortAllChildren; drawing subclasses that keep their own order
    // (the sprite batch node) follow it too.
    bool isReorderChildDirty() const { return m_reorderChildDirty; }
    // Whether the transform changed since the last takeTransformChange, whoever computed it meanwhile: for
    // a subclass that keeps something made from the transform (a batched sprite's quad), so that moving it
    // touches no more than the node's first fields.
    bool hasTransformChanged() const { return m_transformChanged; }
    bool takeTransformChange() {
        const bool changed = m_transformChanged;
        m_transformChanged = false;
        return changed;
    }
    void setReorderChildDirty(bool dirty) { m_reorderChildDirty = dirty; }
    // What addChild refuses, with its log line: a null child, one that already has a parent, and this
    // node or one of its ancestors.
    bool canAddChild(GxNode* child);
    // The frame of a visit that draws the node its own way instead of visiting the children in order
    // (the sprite batch node, the render texture): nothing while the node is invisible; otherwise
    // drawing runs under the node's transform (with an active grid, into the grid and under the
    // ancestors' transforms as well), and the order of arrival is reset afterwards.
    template <class Drawing>
    void visitDrawing(Drawing drawing) {
        if (!m_visible) {
            return;
        }
        const bool gridActive = beginVisitDrawing();
        drawing();
        endVisitDrawing(gridActive);
    }

private:
    bool beginVisitDrawing();
    void endVisitDrawing(bool gridActive);
    void markTransformDirty() {
        m_transformDirty = true;
        m_inverseDirty = true;
        m_transformChanged = true;
    }
    // Calls f on every child, from the first up to the end or a null entry, each kept alive meanwhile.
    template <class F>
    void forEachChild(F f);

    // What visiting and moving a node reads every frame comes first and together, next to the object's
    // header, so a frame over thousands of sprites touches two or three cache lines of each.
    bool m_transformDirty = true;
    bool m_inverseDirty = true;
    bool m_visible = true;
    bool m_ignoreAnchorPointForPosition = false;
    bool m_reorderChildDirty = false;
    bool m_running = false;
    bool m_transitionFinished = false;
    bool m_colorShiftEnabled = false;
    bool m_transformChanged = true;
    float m_rotationX = 0.0f;
    float m_rotationY = 0.0f;
    float m_scaleX = 1.0f;
    float m_scaleY = 1.0f;
    GxPoint m_position;
    float m_skewX = 0.0f;
    float m_skewY = 0.0f;
    GxPoint m_anchorPointInPoints;
    float m_vertexZ = 0.0f;
    int m_zOrder = 0;
    GxAffineTransform m_transform = GxAffineTransformIdentity;
    GxNode* m_parent = nullptr;
    GxArray* m_children = nullptr;           // retained
    GxGridBase* m_grid = nullptr;            // retained
    GxCamera* m_camera = nullptr;            // owned
    GxGLProgram* m_shaderProgram = nullptr;  // retained
    std::uint32_t m_orderOfArrival = 0;
    int m_glServerState = 0;

    std::function<void()> m_destroyCallback;
    float m_hueShift = 0.0f;
    float m_saturationShift = 0.0f;
    float m_valueShift = 0.0f;
    GxPoint m_anchorPoint;
    GxSize m_contentSize;
    GxAffineTransform m_inverse = GxAffineTransformIdentity;
    int m_tag = -1;
    void* m_userData = nullptr;
    GxObject* m_userObject = nullptr;            // retained
    GxScheduler* m_scheduler = nullptr;          // retained
    GxActionManager* m_actionManager = nullptr;  // retained
    int m_scriptHandler = 0;
    GxComponentContainer* m_componentContainer = nullptr;  // owned; made at the first component
    float m_hueShaderValue = 0.0f;
    float m_saturationShaderValue = 0.0f;
    float m_valueShaderValue = 0.0f;
};

}  // namespace gx
