#pragma once

// The bench's GUI runs keep their settings in a scratch folder, removed as
// they end: a measured run must not add the bench's leagues to the user's
// recent ones nor move the user's window.

#include <QCoreApplication>
#include <QSettings>
#include <QTemporaryDir>

namespace trivane::bench {

// Points the application's settings at a scratch folder for as long as it lives.
class ScratchSettings {
public:
    ScratchSettings()
    {
        QCoreApplication::setOrganizationName(QStringLiteral("TrivaneBench"));
        QCoreApplication::setApplicationName(QStringLiteral("TrivaneBench"));
        for (const auto format : {QSettings::NativeFormat, QSettings::IniFormat})
            QSettings::setPath(format, QSettings::UserScope, m_dir.path());
    }
    ScratchSettings(const ScratchSettings&) = delete;
    ScratchSettings& operator=(const ScratchSettings&) = delete;

private:
    QTemporaryDir m_dir;
};

} // namespace trivane::bench
