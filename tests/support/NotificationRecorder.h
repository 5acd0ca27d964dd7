#pragma once

#include <string>
#include <vector>

#include "engine/base/GxInteger.h"
#include "engine/base/GxObject.h"
#include "engine/base/GxSelectors.h"
#include "engine/base/GxString.h"
#include "engine/services/GxNotificationCenter.h"

namespace gx::test {

// Writes every posting of one named notification to a log the test reads, as "note <name>: <text>" (the
// text of a GxString object, the value of a GxInteger one, else nothing), in the order they come. Observes
// from construction to destruction. Header only.
class NotificationRecorder : public GxObject {
public:
    NotificationRecorder(const char* name, std::vector<std::string>& log) : m_name(name), m_log(log) {
        GxNotificationCenter::sharedNotificationCenter()->addObserver(
            this, gxSelector(&NotificationRecorder::onNote), name, nullptr);
    }
    ~NotificationRecorder() override {
        GxNotificationCenter::sharedNotificationCenter()->removeAllObservers(this);
    }

    void onNote(GxObject* object) {
        std::string text;
        if (auto* string = dynamic_cast<GxString*>(object)) {
            text = string->getCString();
        } else if (auto* number = dynamic_cast<GxInteger*>(object)) {
            text = std::to_string(number->getValue());
        }
        m_log.push_back("note " + m_name + ": " + text);
    }

private:
    std::string m_name;
    std::vector<std::string>& m_log;
};

// Counts the posts of a notification for its lifetime.
class NotificationCounter : public GxObject {
public:
    explicit NotificationCounter(const char* name) {
        GxNotificationCenter::sharedNotificationCenter()->addObserver(
            this, gxSelector(&NotificationCounter::onPost), name, nullptr);
    }
    ~NotificationCounter() override {
        GxNotificationCenter::sharedNotificationCenter()->removeAllObservers(this);
    }

    int count() const { return m_count; }

private:
    void onPost(GxObject*) { ++m_count; }

    int m_count = 0;
};

// The numbers one notification carries (a GxInteger object, else -1), in the order they are posted, from
// construction to destruction.
class IntegerNotifications : public GxObject {
public:
    explicit IntegerNotifications(const char* name) {
        GxNotificationCenter::sharedNotificationCenter()->addObserver(
            this, gxSelector(&IntegerNotifications::onPost), name, nullptr);
    }
    ~IntegerNotifications() override {
        GxNotificationCenter::sharedNotificationCenter()->removeAllObservers(this);
    }

    std::vector<int> values;

private:
    void onPost(GxObject* object) {
        auto* number = dynamic_cast<GxInteger*>(object);
        values.push_back(number ? number->getValue() : -1);
    }
};

}  // namespace gx::test
