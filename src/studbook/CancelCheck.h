// How a caller stops a long whole-book computation: a check that returns
// true once it wants it to stop, asked often enough that a stop takes
// effect within a few milliseconds.
#pragma once

#include <functional>

using CancelCheck = std::function<bool()>;
