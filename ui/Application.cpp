/*
 * Catches exceptions that escape event handling and reports them to the user, instead of letting
 * them unwind through Qt's event loop.
 */
#include "ui/Application.h"

#include "ui/Prompts.h"
#include "ui/ReportFailure.h"

#include <QScopedValueRollback>

#include <exception>

namespace trivane::ui {

Application::Application(int& argc, char** argv) : QApplication(argc, argv) {}

bool Application::notify(QObject* receiver, QEvent* event)
{
    try {
        return QApplication::notify(receiver, event);
    } catch (...) {
        const QString text = failureText(std::current_exception());
        // A failure in an event delivered while a message is already being shown is only logged,
        // so messages do not pile up.
        if (m_reporting) {
            qWarning("trivane: %s", qUtf8Printable(text));
            return false;
        }
        // Restores the flag on every way out, even if showError throws.
        const QScopedValueRollback reporting(m_reporting, true);
        prompts().showError(activeWindow(),
                            QStringLiteral("Something went wrong that Trivane did not expect, and what was being "
                                           "done was stopped:\n\n%1")
                                .arg(text));
        return false;
    }
}

} // namespace trivane::ui
