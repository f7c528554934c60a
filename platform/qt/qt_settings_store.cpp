#include "platform/qt/qt_settings_store.h"

QtSettingsStore::QtSettingsStore() : settings_(QStringLiteral("Tolvarin"), QStringLiteral("Quenbrook")) {}

std::optional<std::string> QtSettingsStore::readString(const std::string& name)
{
    const QVariant value = settings_.value(QString::fromStdString(name));
    if (value.typeId() != QMetaType::QString)
        return std::nullopt;
    return value.toString().toStdString();
}

void QtSettingsStore::writeString(const std::string& name, const std::string& value)
{
    settings_.setValue(QString::fromStdString(name), QString::fromStdString(value));
    settings_.sync();
}
