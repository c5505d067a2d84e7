/*
 * Runs work behind a catch-all and turns what it throws into an error prompt and a false result.
 */
#include "ui/ReportFailure.h"

#include "ui/Prompts.h"

#include <new>

namespace trivane::ui {

bool reportFailure(QWidget* parent, const std::function<void()>& work)
{
    try {
        work();
        return true;
    } catch (...) {
        prompts().showError(parent, failureText(std::current_exception()));
        return false;
    }
}

QString failureText(const std::exception_ptr& failure)
{
    try {
        // An exception_ptr hides its type, so it is rethrown for the handlers to sort; it must not
        // be null. bad_alloc comes first because it derives from std::exception.
        std::rethrow_exception(failure);
    } catch (const std::bad_alloc&) {
        return QStringLiteral("Out of memory.");
    } catch (const std::exception& error) {
        return QString::fromLocal8Bit(error.what());
    } catch (...) {
        return QStringLiteral("An error of an unknown kind.");
    }
}

} // namespace trivane::ui
