/*
 * Records what an action manager or a composite action does to a child action, as lines of text in
 * a log the caller owns. The log is held by plain pointer and shared with copies and reversed
 * actions, so it has to outlive them all. Names tell the instances apart: a copy of "a" writes as
 * "a'", its reverse as "a~".
 */
#pragma once

#include <cstdio>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "engine/actions/GxActionInterval.h"

namespace gx::test {

using GxActionLog = std::vector<std::string>;

// An interval action that writes each update as "name:t" (and each stop as "name.stop", each start as
// "name.start" when logStarts is set) and can act from inside its update or stop.
class GxActionRecorder : public GxActionInterval {
public:
    GxActionRecorder() = default;

    static GxActionRecorder* create(GxActionLog* log, std::string name, float duration = 1.0f) {
        auto* action = new GxActionRecorder(log, std::move(name));
        action->initWithDuration(duration);
        action->autorelease();
        return action;
    }
    ~GxActionRecorder() override {
        if (destroyed) {
            ++*destroyed;
        }
    }

    // Neither callback nor the destroyed counter goes to the copy, so a test has to set them on it
    // separately.
    GxObject* copyWithZone(GxZone* zone) override {
        auto* copy = gxCopyTarget<GxActionRecorder>(zone);
        GxZone into(copy);
        GxActionInterval::copyWithZone(&into);
        copy->m_log = m_log;
        copy->m_name = m_name + "'";
        copy->logStarts = logStarts;
        return copy;
    }
    void startWithTarget(GxNode* target) override {
        if (logStarts) {
            m_log->push_back(m_name + ".start");
        }
        GxActionInterval::startWithTarget(target);
    }
    void update(float t) override {
        char text[64];
        // At 0.5 "a" writes "a:0.5", at 1 "a:1"; text beyond 63 characters is cut off.
        std::snprintf(text, sizeof(text), "%s:%g", m_name.c_str(), static_cast<double>(t));
        m_log->push_back(text);
        if (onUpdate) {
            // The local keeps the callback alive while it runs, so it may set a new onUpdate or
            // drop the last reference to this action.
            std::function<void()> action = std::move(onUpdate);
            action();
        }
    }
    bool isDone() override {
        ++doneQuestions;
        return GxActionInterval::isDone();
    }
    void stop() override {
        m_log->push_back(m_name + ".stop");
        GxActionInterval::stop();
        // Runs after the base class has stopped, so the callback sees the finished state.
        if (onStop) {
            std::function<void()> action = std::move(onStop);
            action();
        }
    }
    GxActionRecorder* reverse() override {
        GxActionRecorder* reversed = create(m_log, m_name + "~", getDuration());
        reversed->logStarts = logStarts;
        return reversed;
    }

    // Each runs once, at the next update or stop.
    std::function<void()> onUpdate;
    std::function<void()> onStop;
    // The caller's counter, raised by the destructor; it must outlive the action.
    int* destroyed = nullptr;
    int doneQuestions = 0;
    bool logStarts = false;

private:
    GxActionRecorder(GxActionLog* log, std::string name) : m_log(log), m_name(std::move(name)) {}

    GxActionLog* m_log = nullptr;
    std::string m_name;
};

}  // namespace gx::test
