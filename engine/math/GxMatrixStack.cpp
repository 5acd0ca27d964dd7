/*
 * Keeps a stack of matrices per mode and changes the top of the current one. The free functions at
 * the end forward to one shared object, made on first use and dropped by the purge. Methods that
 * write a top matrix get it through top(), which raises the change count first; the constructor, a
 * real pop and the purge raise it themselves. A reader can therefore compare counts instead of
 * matrices.
 */
#include "engine/math/GxMatrixStack.h"

#include <memory>

namespace gx {

namespace {

// Deep enough for the scene trees the game builds, so a frame's pushes never reach the allocator.
constexpr std::size_t kReservedDepth = 32;

constexpr float kRadiansPerDegree = 0.017453292519943295f;

// Owns the shared stacks; empty before the first use and after a purge. Pointers handed out by
// sharedMatrixStack dangle once it is reset.
std::unique_ptr<GxMatrixStack> s_sharedMatrixStack;

}  // namespace

std::uint64_t GxMatrixStack::s_changes = 0;

GxMatrixStack::GxMatrixStack() {
    ++s_changes;
    for (std::vector<GxMat4>& stack : m_stacks) {
        stack.reserve(kReservedDepth);
        // Starts each stack with an identity, which sets up the rule that back() always has an
        // element.
        stack.emplace_back();
    }
}

GxMatrixStack* GxMatrixStack::sharedMatrixStack() {
    if (!s_sharedMatrixStack) {
        s_sharedMatrixStack = std::make_unique<GxMatrixStack>();
    }
    return s_sharedMatrixStack.get();
}

void GxMatrixStack::purgeSharedMatrixStack() {
    s_sharedMatrixStack.reset();
    ++s_changes;
}

void GxMatrixStack::matrixMode(GxGLMatrixMode mode) {
    // Keeps m_mode a valid index, which the push, the pop and top() use without checking.
    if (isValid(mode)) {
        m_mode = mode;
    }
}

void GxMatrixStack::pushMatrix() {
    std::vector<GxMat4>& stack = m_stacks[m_mode];
    // A copy first: growing the vector would move the element a reference points at.
    const GxMat4 current = stack.back();
    stack.push_back(current);
}

void GxMatrixStack::popMatrix() {
    std::vector<GxMat4>& stack = m_stacks[m_mode];
    // Both the pop and the count depend on this test: the last matrix must stay for back(), and an
    // ignored pop changes no top.
    if (stack.size() > 1) {
        stack.pop_back();
        ++s_changes;
    }
}

void GxMatrixStack::loadIdentity() {
    top() = GxMat4{};
}

void GxMatrixStack::loadMatrix(const GxMat4& matrix) {
    top() = matrix;
}

void GxMatrixStack::multMatrix(const GxMat4& matrix) {
    top() *= matrix;
}

void GxMatrixStack::translate(float x, float y, float z) {
    // Post-multiplying makes the later call act first: after translate(10, 0, 0) and scale(2, 2,
    // 2) on an identity, x = 1 becomes 2 and then 12.
    top() *= GxMat4::translation(x, y, z);
}

void GxMatrixStack::rotate(float degrees, float x, float y, float z) {
    top() *= GxMat4::rotation(degrees * kRadiansPerDegree, GxVec3{x, y, z});
}

void GxMatrixStack::scale(float x, float y, float z) {
    top() *= GxMat4::scaling(x, y, z);
}

// Reads through back() and not top(), so looking at a matrix does not count as a change.
bool GxMatrixStack::getMatrix(GxGLMatrixMode mode, GxMat4* out) const {
    if (!isValid(mode) || out == nullptr) {
        return false;
    }
    *out = m_stacks[mode].back();
    return true;
}

std::size_t GxMatrixStack::depth(GxGLMatrixMode mode) const {
    return isValid(mode) ? m_stacks[mode].size() : 0;
}

// Like the entry points below except gxGLFreeAll, this creates the shared stacks if there are
// none, so no set-up call is needed.
void gxGLMatrixMode(GxGLMatrixMode mode) {
    GxMatrixStack::sharedMatrixStack()->matrixMode(mode);
}

void gxGLPushMatrix() {
    GxMatrixStack::sharedMatrixStack()->pushMatrix();
}

void gxGLPopMatrix() {
    GxMatrixStack::sharedMatrixStack()->popMatrix();
}

void gxGLLoadIdentity() {
    GxMatrixStack::sharedMatrixStack()->loadIdentity();
}

void gxGLLoadMatrix(const GxMat4& matrix) {
    GxMatrixStack::sharedMatrixStack()->loadMatrix(matrix);
}

void gxGLMultMatrix(const GxMat4& matrix) {
    GxMatrixStack::sharedMatrixStack()->multMatrix(matrix);
}

void gxGLTranslatef(float x, float y, float z) {
    GxMatrixStack::sharedMatrixStack()->translate(x, y, z);
}

void gxGLRotatef(float degrees, float x, float y, float z) {
    GxMatrixStack::sharedMatrixStack()->rotate(degrees, x, y, z);
}

void gxGLScalef(float x, float y, float z) {
    GxMatrixStack::sharedMatrixStack()->scale(x, y, z);
}

bool gxGLGetMatrix(GxGLMatrixMode mode, GxMat4* out) {
    return GxMatrixStack::sharedMatrixStack()->getMatrix(mode, out);
}

void gxGLFreeAll() {
    GxMatrixStack::purgeSharedMatrixStack();
}

}  // namespace gx
