// Readable Qt values in test failures.
#pragma once

#include <QRect>
#include <QSize>
#include <QString>

#include <ostream>

// GoogleTest finds these overloads by argument-dependent lookup, so they stay in the global
// namespace with the Qt types. The text comes out as UTF-8.
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }
inline void PrintTo(const QRect& r, std::ostream* os)
{
    *os << "QRect(" << r.x() << ", " << r.y() << ", " << r.width() << " x " << r.height() << ")";
}
inline void PrintTo(const QSize& s, std::ostream* os) { *os << "QSize(" << s.width() << " x " << s.height() << ")"; }
