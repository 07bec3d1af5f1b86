// The chart as a file or a printed page. PNG, SVG and PDF files are drawn by
// CChartPainter and written to a temporary file in the target folder that is
// renamed into place, so that a failure never leaves a half-written file and
// an existing file is replaced only by a complete new one. The page layout is
// the one that printing and its preview share.
#pragma once

#include "Geometry.h"

#include <QSize>
#include <QString>

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

class CChartPainter;
class CDC;
class QDate;

enum class ChartFormat { png, svg, pdf };

// By the file name's extension (".png", ".svg", ".pdf", in any case).
std::optional<ChartFormat> ChartFormatFor(const std::filesystem::path& file);
// Pixels for PNG and SVG (1024 x 768), points for PDF (A4 landscape).
QSize DefaultChartSize(ChartFormat format);

// Writes the chart at size (pixels; points for PDF) to file. title (UTF-8)
// becomes the title of an SVG or PDF document. Throws CFileException with the
// file's name and the system's reason.
void SaveChart(const CChartPainter& painter, ChartFormat format, const std::filesystem::path& file, QSize size,
               const QString& title);

// The printed page's title line (Shift-JIS): the topic's name, its number and
// the date.
std::string ChartPageTitle(const CChartPainter& painter, const QDate& date);
// One page inside area (device pixels, the printable area): the title line at
// the top, the coefficient line under it (when not empty) and under them the
// chart in a thin frame, filling the rest of the area.
void DrawChartPage(CDC* pDC, const CRect& area, const CChartPainter& painter, std::string_view sjisTitle,
                   std::string_view sjisCoefficient);
