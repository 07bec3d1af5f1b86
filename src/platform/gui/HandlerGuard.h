// The framework's handling of an exception that leaves a message handler: the
// rest of the handler is abandoned, the user is told, and the program goes on.
#pragma once

#include <exception>
#include <utility>

// An error the user has already been told about (a failed validation): the
// handler ends and nothing more is shown.
class CUserException : public std::exception {
public:
    const char* what() const noexcept override { return "user informed"; }
};

enum class HandlerKind {
    command,  // a menu, accelerator or toolbar command: "the command failed"
    create,   // window creation: the creation fails, nothing is shown
    paint,    // a paint: swallowed, the window counts as painted
    other,    // any other message: "internal error of the application"
};

// Shows the message for an exception caught in a handler of this kind.
// A file exception says instead that a file could not be read (or written),
// with the file and the system's reason on a second line.
void AfxReportHandlerException(HandlerKind kind, std::exception_ptr exception);

// Runs fn; false when an exception left it (and was reported).
template <class F>
bool AfxCallHandler(HandlerKind kind, F&& fn)
{
    try {
        std::forward<F>(fn)();
        return true;
    } catch (...) {
        AfxReportHandlerException(kind, std::current_exception());
        return false;
    }
}
