#pragma once

// One run of the program for a GUI test: the main window with the windows it
// owns, and settings in a scratch folder, so no test reads or writes the
// user's and each run starts with none remembered.

#include "testing/SaveTesting.h"
#include "ui/main/Main.h"

#include <QCoreApplication>
#include <QSettings>
#include <QTemporaryDir>

#include <memory>

namespace trivane::ui {

// Points the application's settings at a scratch folder for as long as it lives.
class ScratchSettings {
public:
    ScratchSettings()
    {
        // A name of this process's own: on Windows the settings are a
        // registry key (in the tests' scratch Wine prefix), which the test
        // programs running side by side would otherwise share.
        QCoreApplication::setOrganizationName(QStringLiteral("TrivaneTest"));
        QCoreApplication::setApplicationName(QStringLiteral("TrivaneTest-%1").arg(QCoreApplication::applicationPid()));
        for (const auto format : {QSettings::NativeFormat, QSettings::IniFormat})
            QSettings::setPath(format, QSettings::UserScope, m_dir.path());
    }
    ScratchSettings(const ScratchSettings&) = delete;
    ScratchSettings& operator=(const ScratchSettings&) = delete;

    QString folder() const { return m_dir.path(); }
    // The file the settings are kept in.
    static QString fileName() { return QSettings().fileName(); }
    static void clear() { QSettings().clear(); }

private:
    QTemporaryDir m_dir;
};

namespace test_run {
inline std::unique_ptr<ScratchSettings>& settings()
{
    static std::unique_ptr<ScratchSettings> scratch;
    return scratch;
}
inline std::unique_ptr<TfMain>& window()
{
    static std::unique_ptr<TfMain> main;
    return main;
}
} // namespace test_run

// What the run's saves write through: straight to the file, unless a test
// puts in a writer that fails as a disk would (recordWriter().use(...)).
inline testing::SwitchableWriter& recordWriter()
{
    static testing::SwitchableWriter writer;
    return writer;
}

// Starts a run with nothing remembered: the main window, hidden, with its dialogs.
inline void startRun()
{
    if (!test_run::settings()) test_run::settings() = std::make_unique<ScratchSettings>();
    ScratchSettings::clear();
    recordWriter().use(nullptr);
    test_run::window() = std::make_unique<TfMain>(nullptr, &recordWriter());
}

// Ends the run and starts the next with what it remembered, as a restart of the program does.
inline void restartRun()
{
    test_run::window().reset();
    test_run::window() = std::make_unique<TfMain>(nullptr, &recordWriter());
}

// Ends the run: destroying the main window releases the league and its dialogs.
inline void endRun()
{
    test_run::window().reset();
}

// The run's main window; nullptr outside a run.
inline TfMain* mainWindow()
{
    return test_run::window().get();
}

} // namespace trivane::ui
