#include "ChartExport.h"

#include "ChartFont.h"
#include "ChartLayout.h"
#include "ChartPainter.h"
#include "DeviceContext.h"
#include "FileException.h"
#include "InterfaceText.h"
#include "WholeFile.h"

#include <QBuffer>
#include <QDate>
#include <QImage>
#include <QPageLayout>
#include <QPageSize>
#include <QPdfWriter>
#include <QSvgGenerator>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <vector>

namespace {

// Rendering the PDF at this resolution keeps every coordinate finer than a
// printer dot.
constexpr int kPdfDotsPerInch = 600;
// The printed title line, in points.
constexpr int kTitlePoints = 14;
// The coefficient line under it.
constexpr int kCoefficientPoints = 10;

struct DrawnText {
    QString text;
    std::optional<QRect> clip;
};

void PaintPicture(const CChartPainter& painter, QPaintDevice* device, QSize pixels,
                  std::vector<DrawnText>* texts = nullptr)
{
    CDC dc(device);
    if (texts != nullptr)
        dc.SetTextListener([texts](const QString& text, const QRect* clip) {
            texts->push_back({text, clip != nullptr ? std::optional<QRect>(*clip) : std::nullopt});
        });
    const CRect all(0, 0, pixels.width(), pixels.height());
    CBrush background(chart::kWhite);
    dc.FillRect(&all, &background);
    painter.MapOnto(&dc, all);
    painter.Draw(&dc);
}

QString XmlUnescaped(QStringView text)
{
    QString plain = text.toString();
    plain.replace(QStringLiteral("&lt;"), QStringLiteral("<"));
    plain.replace(QStringLiteral("&gt;"), QStringLiteral(">"));
    plain.replace(QStringLiteral("&quot;"), QStringLiteral("\""));
    plain.replace(QStringLiteral("&#39;"), QStringLiteral("'"));
    plain.replace(QStringLiteral("&amp;"), QStringLiteral("&"));
    return plain;
}

// Qt's SVG generator writes no clipping, so a name would run out of its box.
// Each line of text comes out as one or more <text> elements in drawing
// order (one per run of a font); those of a clipped line are wrapped in a
// group clipped to its rectangle. When the elements do not add up to the
// lines drawn, the document is left as it is.
QString ClipSvgTexts(const QString& svg, const std::vector<DrawnText>& texts)
{
    static const QString open = QStringLiteral("<text ");
    static const QString close = QStringLiteral("</text>");
    QString result;
    result.reserve(svg.size() + static_cast<qsizetype>(texts.size()) * 120);
    qsizetype from = 0;
    std::size_t line = 0;
    QString gathered;
    for (;;) {
        const qsizetype start = svg.indexOf(open, from);
        if (start < 0)
            break;
        const qsizetype contentStart = svg.indexOf(u'>', start) + 1;
        const qsizetype end = svg.indexOf(close, contentStart);
        if (contentStart <= 0 || end < 0)
            return svg;
        while (line < texts.size() && texts[line].text.isEmpty())
            ++line;
        if (line >= texts.size())
            return svg;
        const DrawnText& drawn = texts[line];
        const bool first = gathered.isEmpty();
        gathered += XmlUnescaped(QStringView(svg).sliced(contentStart, end - contentStart));
        if (!drawn.text.startsWith(gathered))
            return svg;

        result += QStringView(svg).sliced(from, start - from);
        const qsizetype after = end + close.size();
        if (drawn.clip) {
            const QString id = QStringLiteral("clip%1").arg(line);
            if (first)
                result += QStringLiteral("<clipPath id=\"%1\"><rect x=\"%2\" y=\"%3\" width=\"%4\" height=\"%5\"/></clipPath>")
                              .arg(id)
                              .arg(drawn.clip->x())
                              .arg(drawn.clip->y())
                              .arg(drawn.clip->width())
                              .arg(drawn.clip->height());
            result += QStringLiteral("<g clip-path=\"url(#%1)\">").arg(id);
            result += QStringView(svg).sliced(start, after - start);
            result += QStringLiteral("</g>");
        } else {
            result += QStringView(svg).sliced(start, after - start);
        }
        from = after;
        if (gathered == drawn.text) {
            gathered.clear();
            ++line;
        }
    }
    result += QStringView(svg).sliced(from);
    // Clipping is beyond SVG Tiny, which the generator declares.
    result.replace(QStringLiteral("version=\"1.2\" baseProfile=\"tiny\""), QStringLiteral("version=\"1.1\""));
    return result;
}

// Whether XML 1.0 can hold the character: tab, line ends, and everything
// from the space on but surrogates and U+FFFE and U+FFFF.
bool XmlCanHold(char32_t c)
{
    return c == 0x9 || c == 0xA || c == 0xD || (c >= 0x20 && c <= 0xD7FF) || (c >= 0xE000 && c <= 0xFFFD) ||
           (c >= 0x10000 && c <= 0x10FFFF);
}

// Every character that XML cannot hold (the control bytes of a damaged
// record, a lone surrogate) becomes U+FFFD.
QString XmlCharactersOnly(const QString& text)
{
    QString result;
    result.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c.isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
            result += c;
            result += text[++i];
        } else if (c.isSurrogate() || !XmlCanHold(c.unicode())) {
            result += QChar(QChar::ReplacementCharacter);
        } else {
            result += c;
        }
    }
    return result;
}

// Qt's generator escapes the texts it draws but writes the font family into
// its attributes as it is: a face named with a quote or "<" would end the
// attribute. Each family is followed by the font size, which ends it.
QString EscapeFontFamilies(const QString& svg)
{
    static const QString open = QStringLiteral("font-family=\"");
    static const QString next = QStringLiteral("\" font-size=\"");
    QString result;
    result.reserve(svg.size());
    qsizetype from = 0;
    for (;;) {
        const qsizetype start = svg.indexOf(open, from);
        if (start < 0)
            break;
        const qsizetype valueStart = start + open.size();
        const qsizetype end = svg.indexOf(next, valueStart);
        if (end < 0)
            break;
        result += QStringView(svg).sliced(from, valueStart - from);
        result += svg.sliced(valueStart, end - valueStart).toHtmlEscaped();
        from = end;
    }
    result += QStringView(svg).sliced(from);
    return result;
}

QPageLayout PageOf(QSize points)
{
    // A size that matches a standard page (842 x 595 is A4) takes its exact size.
    const bool landscape = points.width() > points.height();
    const QSizeF portrait = landscape ? QSizeF(points.height(), points.width()) : QSizeF(points);
    return QPageLayout(QPageSize(portrait, QPageSize::Point), landscape ? QPageLayout::Landscape : QPageLayout::Portrait,
                       QMarginsF());
}

}  // namespace

std::optional<ChartFormat> ChartFormatFor(const std::filesystem::path& file)
{
    std::string extension = file.extension().string();
    std::transform(extension.begin(), extension.end(), extension.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    if (extension == ".png")
        return ChartFormat::png;
    if (extension == ".svg")
        return ChartFormat::svg;
    if (extension == ".pdf")
        return ChartFormat::pdf;
    return std::nullopt;
}

QSize DefaultChartSize(ChartFormat format)
{
    return format == ChartFormat::pdf ? QSize(842, 595) : QSize(1024, 768);
}

namespace {

// The whole file in memory, so that writing it is one step that either
// succeeds or tells the system's reason.
QByteArray RenderChart(const CChartPainter& painter, ChartFormat format, QSize size, const QString& title)
{
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    switch (format) {
    case ChartFormat::png: {
        QImage image(size, QImage::Format_RGB32);
        if (image.isNull())
            return {};
        PaintPicture(painter, &image, size);
        image.save(&buffer, "PNG");
        break;
    }
    case ChartFormat::svg: {
        std::vector<DrawnText> texts;
        {
            QSvgGenerator svg;
            svg.setOutputDevice(&buffer);
            svg.setSize(size);
            svg.setViewBox(QRect(QPoint(0, 0), size));
            // The generator writes the title as it gets it.
            svg.setTitle(title.toHtmlEscaped());
            PaintPicture(painter, &svg, size, &texts);
        }
        return XmlCharactersOnly(EscapeFontFamilies(ClipSvgTexts(QString::fromUtf8(buffer.data()), texts)))
            .toUtf8();
    }
    case ChartFormat::pdf: {
        QPdfWriter pdf(&buffer);
        pdf.setResolution(kPdfDotsPerInch);
        pdf.setPageLayout(PageOf(size));
        pdf.setTitle(title);
        pdf.setCreator(QStringLiteral("ZENKORA"));
        PaintPicture(painter, &pdf, QSize(pdf.width(), pdf.height()));
        break;
    }
    }
    return buffer.data();
}

}  // namespace

void SaveChart(const CChartPainter& painter, ChartFormat format, const std::filesystem::path& path, QSize size,
               const QString& title)
{
    const QByteArray bytes = RenderChart(painter, format, size, title);
    if (bytes.isEmpty()) {
        std::string reason = InterfaceText("ChartExport", "画像のためのメモリが足りません（%1）");
        if (const std::size_t at = reason.find("%1"); at != std::string::npos)
            reason.replace(at, 2, std::to_string(size.width()) + " x " + std::to_string(size.height()));
        throw CFileException(CFileException::generic, path.string(), reason, 0, CFileException::Access::write);
    }
    // As a report is written: a FIFO, a device or a link to one is refused,
    // the file is replaced whole or not at all, and the reason of a failure
    // is told from the same table.
    if (const int err = ReplaceWholeFile(path, std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())));
        err != 0)
        throw CFileException::FromError(err, path.string(), CFileException::Access::write);
}

std::string ChartPageTitle(const CChartPainter& painter, const QDate& date)
{
    return painter.SlotName(0) + ' ' + painter.SlotNumberText(0) + "    " +
           date.toString(QStringLiteral("yyyy/MM/dd")).toStdString();
}

void DrawChartPage(CDC* pDC, const CRect& area, const CChartPainter& painter, std::string_view sjisTitle,
                   std::string_view sjisCoefficient)
{
    pDC->SetMapMode(MM_TEXT);
    pDC->SetViewportOrg(0, 0);
    const int dpi = pDC->GetDevice() != nullptr ? pDC->GetDevice()->logicalDpiY() : 96;
    const int titleHeight = std::max(1, kTitlePoints * dpi / 72);
    {
        const ChartOptions& options = painter.Options();
        const bool japanese = IsJapaneseName(painter.SlotName(0));
        CChartFont font(titleHeight, japanese ? options.japaneseFace : options.latinFace,
                        japanese ? SHIFTJIS_CHARSET : ANSI_CHARSET);
        CFont* old = pDC->SelectObject(&font);
        pDC->SetBkMode(TRANSPARENT);
        pDC->TextOut(area.left, area.top, sjisTitle);
        pDC->SelectObject(old);
    }
    int top = area.top + titleHeight * 3 / 2;
    if (!sjisCoefficient.empty()) {
        const int lineHeight = std::max(1, kCoefficientPoints * dpi / 72);
        CChartFont font(lineHeight, painter.Options().japaneseFace, SHIFTJIS_CHARSET);
        CFont* old = pDC->SelectObject(&font);
        pDC->TextOut(area.left, top, sjisCoefficient);
        pDC->SelectObject(old);
        top += lineHeight * 3 / 2;
    }
    pDC->SetBkMode(OPAQUE);

    // The chart takes the page's proportions, as the window takes its own:
    // the whole printable area below the title is used.
    const CRect chartArea(area.left, top, area.right, std::max(top + 1, area.bottom));

    painter.MapOnto(pDC, chartArea);
    painter.Draw(pDC);

    // The frame around the chart, where the window has its border.
    pDC->SetMapMode(MM_TEXT);
    pDC->SetViewportOrg(0, 0);
    CPen framePen(PS_SOLID, 1, chart::kBlack);
    CPen* oldPen = pDC->SelectObject(&framePen);
    CBrush* oldBrush = static_cast<CBrush*>(pDC->SelectStockObject(NULL_BRUSH));
    pDC->Rectangle(chartArea);
    pDC->SelectObject(oldPen);
    pDC->SelectObject(oldBrush);
}
