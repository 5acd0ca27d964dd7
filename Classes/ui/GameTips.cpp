/*
 * Keeps one value per kind and calls the registered listeners when a value really changes. A
 * listener is given neither the kind nor the value.
 */
#include "Classes/ui/GameTips.h"

#include <algorithm>

#include "Classes/base/StandInCalls.h"

void GameTips::init() {
    StandInCalls::record("GameTips::init()");
}

int GameTips::getTipState(int kind) const {
    const auto found = m_states.find(kind);
    return found == m_states.end() ? 0 : found->second;
}

void GameTips::setTipState(int kind, int value) {
    // A kind never set reads as 0, so setting it to 0 stores nothing and tells nobody.
    if (getTipState(kind) == value) {
        return;
    }
    m_states[kind] = value;
    // A listener may remove itself or others while being told.
    const auto listeners = m_listeners;
    // A node removed earlier in this round is skipped, and one added during it waits for the next
    // change.
    for (const auto& entry : listeners) {
        if (hasListener(entry.first)) {
            entry.second();
        }
    }
}

void GameTips::addListener(gx::GxNode* node, Listener listener) {
    removeListener(node);
    m_listeners.emplace_back(node, std::move(listener));
}

void GameTips::removeListener(gx::GxNode* node) {
    m_listeners.erase(std::remove_if(m_listeners.begin(), m_listeners.end(),
                                     [node](const auto& entry) { return entry.first == node; }),
                      m_listeners.end());
}

bool GameTips::hasListener(const gx::GxNode* node) const {
    return std::any_of(m_listeners.begin(), m_listeners.end(),
                       [node](const auto& entry) { return entry.first == node; });
}
