#pragma once

#include "platform/settings_store.h"

#include <QSettings>

// The per-user settings of organisation "Tolvarin", application "Quenbrook".
class QtSettingsStore final : public SettingsStore {
public:
    QtSettingsStore();

    std::optional<std::string> readString(const std::string& name) override;
    void writeString(const std::string& name, const std::string& value) override;

private:
    QSettings settings_;
};
