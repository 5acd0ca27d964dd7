#pragma once

// The analytics list kept across the background. Not recorded yet: loading and saving keep nothing.
class AnalyticsManager {
public:
    static AnalyticsManager* getInstance();

    void load() {}
    void save() {}

private:
    AnalyticsManager() = default;
};
