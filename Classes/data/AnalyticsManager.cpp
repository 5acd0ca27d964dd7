#include "Classes/data/AnalyticsManager.h"

#include <rapidjson/reader.h>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include <optional>

#include "Classes/base/TextUtils.h"
#include "engine/files/GxUserDefault.h"

namespace {

// Builds records from the reader's strings: the object's member names are ids, its string values the
// records' values. Anything but strings, the one object's braces and arrays' brackets is let through
// without a change of state, as the stored form never holds it.
class RecordBuilder : public rapidjson::BaseReaderHandler<rapidjson::UTF8<>, RecordBuilder> {
public:
    bool StartObject() {
        if (m_state != State::kBeforeObject) {
            return false;
        }
        m_state = State::kExpectingId;
        return true;
    }

    bool EndObject(rapidjson::SizeType) { return m_state == State::kExpectingId; }

    bool Key(const char* text, rapidjson::SizeType length, bool copy) { return String(text, length, copy); }

    bool String(const char* text, rapidjson::SizeType length, bool) {
        switch (m_state) {
            case State::kBeforeObject:
                return false;
            case State::kExpectingId:
                m_id = stringToInt(std::string_view(text, length));
                m_state = State::kExpectingValue;
                return true;
            case State::kExpectingValue:
                m_records.push_back({m_id, std::string(text, length)});
                m_state = State::kExpectingId;
                return true;
        }
        return false;
    }

    // Numbers, booleans, null and array brackets.
    bool Default() { return true; }

    std::vector<AnalyticsManager::Record> take() { return std::move(m_records); }

private:
    enum class State { kBeforeObject, kExpectingId, kExpectingValue };

    State m_state = State::kBeforeObject;
    int m_id = 0;
    std::vector<AnalyticsManager::Record> m_records;
};

// Iterative parsing: a deeply nested stored text cannot exhaust the stack.
std::optional<std::vector<AnalyticsManager::Record>> parseRecords(const std::string& text) {
    RecordBuilder builder;
    rapidjson::Reader reader;
    rapidjson::StringStream stream(text.c_str());
    if (reader.Parse<rapidjson::kParseIterativeFlag>(stream, builder).IsError() ||
        stream.Tell() != text.size()) {
        return std::nullopt;
    }
    return builder.take();
}

}  // namespace

AnalyticsManager* AnalyticsManager::getInstance() {
    static AnalyticsManager* const instance = new AnalyticsManager();
    return instance;
}

void AnalyticsManager::save() {
    if (m_records.empty()) {
        return;
    }
    rapidjson::StringBuffer buffer;
    rapidjson::Writer<rapidjson::StringBuffer> writer(buffer);
    writer.StartObject();
    for (const Record& record : m_records) {
        writer.Key(intToString(record.id).c_str());
        writer.String(record.value.c_str(), static_cast<rapidjson::SizeType>(record.value.size()));
    }
    writer.EndObject();
    gx::GxUserDefault* defaults = gx::GxUserDefault::sharedUserDefault();
    defaults->setStringForKey(kStoreKey, buffer.GetString());
    // The process may end while in the background: the records must be on disk by then.
    defaults->flush();
}

void AnalyticsManager::load() {
    gx::GxUserDefault* defaults = gx::GxUserDefault::sharedUserDefault();
    const std::string text = defaults->getStringForKey(kStoreKey, "");
    if (text.empty()) {
        return;
    }
    if (std::optional<std::vector<Record>> records = parseRecords(text)) {
        m_records = std::move(*records);
    }
    defaults->setStringForKey(kStoreKey, "");
    defaults->flush();
}
