// How a caller asks a long whole-book computation to stop: a function the
// computation asks now and then (often enough that it stops within a tenth
// of a second), true once the answer is no longer wanted. The computation
// then throws CStopped and leaves nothing half-done behind.
#pragma once

#include <exception>
#include <functional>

using StopRequest = std::function<bool()>;

class CStopped : public std::exception {
public:
    const char* what() const noexcept override { return "the computation was stopped"; }
};

inline void ThrowIfStopped(const StopRequest& stop)
{
    if (stop && stop())
        throw CStopped();
}
