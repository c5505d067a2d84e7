#pragma once

// A handler's failure shown to the user. Qt cannot carry an exception through
// its event loop: one that leaves a handler ends the program. A handler that
// reads or writes a file runs through reportFailure, so a failure of any kind
// ends in an error box and the window stays usable.

#include <QString>

#include <exception>
#include <functional>
#include <stdexcept>
#include <system_error>
#include <utility>

class QWidget;

namespace trivane::ui {

// Runs `work`; whatever it throws is shown in an error box over `parent`
// (through prompts()) and goes no further. True when `work` returned.
bool reportFailure(QWidget* parent, const std::function<void()>& work);

// A slot that runs `work` through reportFailure.
template <class Work>
auto reportingFailure(QWidget* parent, Work work)
{
    return [parent, work = std::move(work)] { reportFailure(parent, work); };
}

// What the user reads of `failure`: its own text, or what kind of failure it was.
QString failureText(const std::exception_ptr& failure);

// The failure of a file written under the user's name: the file, the
// system's reason, then `more` (a sentence, when given).
std::runtime_error cannotWrite(const QString& path, const std::error_code& error, const QString& more = {});

} // namespace trivane::ui
