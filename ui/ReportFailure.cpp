/*
 * Carries a failure from the code that throws it to an error box. cannotWrite builds the
 * exception, reportFailure catches it and failureText makes it readable again. Messages travel in
 * the local 8-bit encoding, so the writing and the reading side must change together.
 */
#include "ui/ReportFailure.h"

#include "league/SystemFile.h"
#include "ui/Prompts.h"

#include <QDir>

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
        // Throwing it again is how its type is learnt; `failure` must not be null. bad_alloc comes
        // before its base std::exception, which would otherwise catch it.
        std::rethrow_exception(failure);
    } catch (const std::bad_alloc&) {
        return QStringLiteral("Out of memory.");
    } catch (const std::exception& error) {
        return QString::fromLocal8Bit(error.what());
    } catch (...) {
        return QStringLiteral("An error of an unknown kind.");
    }
}

std::runtime_error cannotWrite(const QString& path, const std::error_code& error, const QString& more)
{
    return std::runtime_error(QStringLiteral("Cannot write\n%1\n(%2).%3")
                                  .arg(QDir::toNativeSeparators(path), QString::fromStdString(errorText(error)),
                                       more.isEmpty() ? QString() : QLatin1Char(' ') + more)
                                  .toLocal8Bit()
                                  .toStdString());
}

} // namespace trivane::ui
