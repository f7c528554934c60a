#pragma once

#include <optional>
#include <string>

// The few string values kept per user between starts.
class SettingsStore {
public:
    virtual ~SettingsStore() = default;

    // Empty when the value is missing or is not a string.
    virtual std::optional<std::string> readString(const std::string& name) = 0;
    virtual void writeString(const std::string& name, const std::string& value) = 0;
};
