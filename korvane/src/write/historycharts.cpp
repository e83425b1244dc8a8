// SPDX-FileCopyrightText: 2026 Korvane light developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "write/historycharts.h"

#include "common/sharedfacts.h"
#include "write/chartnumber.h"

#include <QDateTime>
#include <QVarLengthArray>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>

namespace korvane {

namespace {

// The plot area inside the picture, in SVG units.
constexpr double width = 470;
constexpr double height = 170;
constexpr double left = 44;
constexpr double right = 30;
constexpr double top = 10;
constexpr double bottom = 34;
// At most this many stretches across: a point per pixel or two, whatever the history holds.
constexpr int mostColumns = 200;

// Beyond any value a chart shows: a band that reaches it has no upper end.
constexpr double bandsEnd = 1000;

struct Scale {
    qint64 from, to;
    double low, high;
    double x(qint64 t) const {
        return left + (width - left - right) * double(t - from) / double(to - from);
    }
    double y(double v) const { return top + (height - top - bottom) * (high - v) / (high - low); }
};

QString number(double value) {
    std::string out;
    appendChartNumber(out, value);
    return QString::fromLatin1(out.data(), qsizetype(out.size()));
}

// One stretch of time, with the lowest, highest and last value of the points in it.
struct Column {
    qint64 time = 0;
    double lowest = 0, highest = 0, last = 0;
};
// A chart's columns: on the stack, since there are at most mostColumns + 1 of them.
using Columns = QVarLengthArray<Column, mostColumns + 1>;

// A point's lowest, highest and last value in a chart.
struct Reading {
    int lowest, highest, last;
};

// The points' values in at most mostColumns stretches; a stretch without a point is left out,
// and a gap of more than two stretches breaks the line. `values` fills in a point's Reading, or
// says it has none (a template rather than a std::function: it is called for every point of
// every chart).
template <typename Values>
Columns columns(const DriveHistory& history, qint64 from, qint64 to, const Values& values) {
    const qint64 stretch = std::max<qint64>(1, (to - from + mostColumns - 1) / mostColumns);
    Columns out;
    const QList<HistoryPoint>& points = history.points();
    // Points are oldest first: only those from `from` to `to` are walked.
    const auto first = std::lower_bound(points.begin(), points.end(), from,
                                        [](const HistoryPoint& p, qint64 t) { return p.time < t; });
    const auto last = std::upper_bound(first, points.end(), to,
                                       [](qint64 t, const HistoryPoint& p) { return t < p.time; });
    Reading v;
    for (auto it = first; it != last;) {
        // A point with a value begins a stretch, and those after it up to the stretch's end join
        // it.
        const qint64 time = it->time;
        if (!values(*it++, v))
            continue;
        Reading gathered = v;
        qint64 gatheredTime = time;
        const qint64 columnEnd = from + ((time - from) / stretch + 1) * stretch;
        for (; it != last && it->time < columnEnd; ++it) {
            if (!values(*it, v))
                continue;
            gathered.lowest = std::min(gathered.lowest, v.lowest);
            gathered.highest = std::max(gathered.highest, v.highest);
            gathered.last = v.last;
            gatheredTime = it->time;
        }
        out.append({gatheredTime, double(gathered.lowest), double(gathered.highest),
                    double(gathered.last)});
    }
    return out;
}

QString timeLabel(qint64 t, bool withHours) {
    return QDateTime::fromSecsSinceEpoch(t).toString(withHours ? QStringLiteral("ddd HH:mm")
                                                               : QStringLiteral("MMM d"));
}

// A shaded band behind a chart's line: from one value to another, its colour and the word that
// says what the colour means, written in the band, so that the colour is not alone in saying it.
struct Band {
    double from, to;
    const char* colour;
    const char* word;
};

// "50 to below 58 °C", "58 °C and above", "below 30 %": a band's values as the text alternative
// says them.
QString bandRange(const Band& band, const QString& unit, double highest) {
    if (band.to >= highest)
        return QStringLiteral("%1 %2 and above").arg(band.from).arg(unit);
    if (band.from <= 0)
        return QStringLiteral("below %1 %2").arg(band.to).arg(unit);
    return QStringLiteral("%1 to below %2 %3").arg(band.from).arg(band.to).arg(unit);
}

// The frame: bands, grid, axis labels and titles. `summary` is the text alternative: what the
// chart shows, in words.
QString frame(const Scale& s, const QString& unit, double step, const QList<Band>& bands,
              const QString& title, const QString& summary) {
    QString svg;
    svg += QStringLiteral("<svg class=\"chart\" viewBox=\"0 0 %1 %2\" width=\"%1\" height=\"%2\" "
                          "role=\"img\">\n<title>%3</title>\n<desc>%4</desc>\n")
               .arg(width)
               .arg(height)
               .arg(title, summary);
    for (const Band& band : bands) {
        const double a = std::clamp(band.from, s.low, s.high);
        const double b = std::clamp(band.to, s.low, s.high);
        if (b <= a)
            continue;
        svg += QStringLiteral("<rect x=\"%1\" y=\"%2\" width=\"%3\" height=\"%4\" fill=\"%5\"/>\n")
                   .arg(number(left), number(s.y(b)), number(width - left - right),
                        number(s.y(a) - s.y(b)), QLatin1String(band.colour));
        svg += QStringLiteral("<text x=\"%1\" y=\"%2\" text-anchor=\"end\" class=\"band\">%3"
                              "</text>\n")
                   .arg(number(width - right - 4), number(s.y(b) + 12), QLatin1String(band.word));
    }
    for (double v = std::ceil(s.low / step) * step; v <= s.high; v += step) {
        svg += QStringLiteral("<line x1=\"%1\" y1=\"%2\" x2=\"%3\" y2=\"%2\" class=\"grid\"/>\n")
                   .arg(number(left), number(s.y(v)), number(width - right));
        svg += QStringLiteral("<text x=\"%1\" y=\"%2\" text-anchor=\"end\">%3</text>\n")
                   .arg(number(left - 4), number(s.y(v) + 4))
                   .arg(v);
    }
    const bool hours = s.to - s.from <= DriveHistory::everyReadingFor;
    const qint64 tick = hours ? 12 * 3600 : 15 * 86400;
    for (qint64 t = s.to; t >= s.from; t -= tick) {
        svg += QStringLiteral("<line x1=\"%1\" y1=\"%2\" x2=\"%1\" y2=\"%3\" class=\"grid\"/>\n")
                   .arg(number(s.x(t)), number(top), number(height - bottom));
        svg += QStringLiteral("<text x=\"%1\" y=\"%2\" text-anchor=\"middle\">%3</text>\n")
                   .arg(number(s.x(t)), number(height - bottom + 14), timeLabel(t, hours));
    }
    svg += QStringLiteral("<rect x=\"%1\" y=\"%2\" width=\"%3\" height=\"%4\" class=\"axes\"/>\n")
               .arg(number(left), number(top), number(width - left - right),
                    number(height - top - bottom));
    svg += QStringLiteral("<text x=\"4\" y=\"%1\" class=\"unit\">%2</text>\n")
               .arg(number(top + 4), unit);
    svg += QStringLiteral("<text x=\"%1\" y=\"%2\" text-anchor=\"middle\" class=\"unit\">%3"
                          "</text>\n")
               .arg(number(left + (width - left - right) / 2), number(height - 4), title);
    return svg;
}

// Narrower than this, in SVG units, a stretch of line would not show: it is drawn as a dot.
constexpr double shortestLine = 3;

// The longest "x,y" of a chart with what comes before it (a space, or a path's command).
constexpr qsizetype longestPoint = 2 + 24 + 1 + 24;

// Text written at a cursor into room made beforehand: a chart's coordinates are most of its
// text, and appending them one by one to a growing string costs more than writing them.
class ChartText {
public:
    explicit ChartText(qsizetype room) : bytes_(room, Qt::Uninitialized), at_(bytes_.data()) {}

    template <size_t n> void add(const char (&text)[n]) {
        std::memcpy(at_, text, n - 1);
        at_ += n - 1;
    }
    void add(double number) { at_ = writeChartNumber(at_, number); }
    // "x,y", after `before`. With the cursor in a local: a byte written through it might be
    // the member itself, for all the compiler knows, so it would read the member again after each.
    template <size_t n> void point(const char (&before)[n], double x, double y) {
        char* at = at_;
        std::memcpy(at, before, n - 1);
        at = writeChartNumber(at + n - 1, x);
        *at++ = ',';
        at_ = writeChartNumber(at, y);
    }
    bool isEmpty() const { return at_ == bytes_.constData(); }
    QLatin1String text() const {
        return QLatin1String(bytes_.constData(), at_ - bytes_.constData());
    }

private:
    QByteArray bytes_;
    char* at_;
};

// The lowest-to-highest band and the line of last values, broken where readings are missing,
// added to `svg`. A stretch of line too short to see is a dot. Where no band is drawn (the health
// chart, or a dot), each stretch whose lowest and highest differ gets a vertical stroke between
// the two, so that a drop within an hour shows though the line follows one value.
void addSeries(QString& svg, const Scale& s, const Columns& cols, qint64 longestGap, bool band) {
    // Each column's x, once: its band and its line both need it.
    QVarLengthArray<double, mostColumns + 1> xs(cols.size());
    for (qsizetype i = 0; i < cols.size(); ++i)
        xs[i] = s.x(cols.at(i).time);
    // A column gives at most three points to the lines (two to the band, one to the line) or
    // two to the strokes, and begins at most one stretch of line: that stretch's elements around
    // its points, or its dot.
    constexpr qsizetype longestElements = 128;
    ChartText lines(cols.size() * (3 * longestPoint + longestElements));
    ChartText spans(cols.size() * (2 * longestPoint + 1) + longestElements);
    qsizetype start = 0;
    while (start < cols.size()) {
        qsizetype end = start + 1;
        while (end < cols.size() && cols.at(end).time - cols.at(end - 1).time <= longestGap)
            ++end;
        const bool tooShort = xs[end - 1] - xs[start] < shortestLine;
        if (band && !tooShort) {
            lines.add("<polygon points=\"");
            lines.point("", xs[start], s.y(cols.at(start).highest));
            for (qsizetype i = start + 1; i < end; ++i)
                lines.point(" ", xs[i], s.y(cols.at(i).highest));
            for (qsizetype i = end - 1; i >= start; --i)
                lines.point(" ", xs[i], s.y(cols.at(i).lowest));
            lines.add("\" class=\"range\"/>\n");
        }
        // Where no band shows a stretch's lowest and highest, a stroke does.
        for (qsizetype i = start; i < end && (tooShort || !band); ++i) {
            const Column& c = cols.at(i);
            if (c.highest <= c.lowest)
                continue;
            if (!spans.isEmpty())
                spans.add(" ");
            spans.point("M", xs[i], s.y(c.highest));
            spans.point(" L", xs[i], s.y(c.lowest));
        }
        if (tooShort) {
            lines.add("<circle cx=\"");
            lines.add(xs[end - 1]);
            lines.add("\" cy=\"");
            lines.add(s.y(cols.at(end - 1).last));
            lines.add("\" r=\"3\" class=\"dot\"/>\n");
        } else {
            lines.add("<polyline points=\"");
            lines.point("", xs[start], s.y(cols.at(start).last));
            for (qsizetype i = start + 1; i < end; ++i)
                lines.point(" ", xs[i], s.y(cols.at(i).last));
            lines.add("\" class=\"line\"/>\n");
        }
        start = end;
    }
    svg += lines.text();
    if (!spans.isEmpty())
        svg += QLatin1String("<path d=\"") + spans.text() + QLatin1String("\" class=\"span\"/>\n");
}

// The lowest and highest value of the columns, at least one.
std::pair<double, double> extent(const Columns& cols) {
    double lowest = cols.first().lowest;
    double highest = cols.first().highest;
    for (const Column& c : cols) {
        lowest = std::min(lowest, c.lowest);
        highest = std::max(highest, c.highest);
    }
    return {lowest, highest};
}

// The text alternative of a chart: its lowest, highest and last value, and what its bands mean.
QString summary(const Columns& cols, const QString& unit, const QList<Band>& bands,
                double highest) {
    QString text;
    if (cols.isEmpty()) {
        text = QStringLiteral("No readings in this time.");
    } else {
        const auto [lowest, most] = extent(cols);
        text = QStringLiteral("Lowest %1 %4, highest %2 %4, last %3 %4.")
                   .arg(lowest)
                   .arg(most)
                   .arg(cols.last().last)
                   .arg(unit);
    }
    QStringList meanings;
    for (const Band& band : bands)
        meanings << QStringLiteral("%1 %2").arg(QLatin1String(band.word),
                                                bandRange(band, unit, highest));
    return text + QStringLiteral(" Shaded: ") + meanings.join(QLatin1String(", ")) +
           QLatin1Char('.');
}

template <typename Values>
void appendChart(QString& svg, const DriveHistory& history, qint64 from, qint64 to,
                 const QString& title, const QString& unit, double fixedLow, double fixedHigh,
                 double step, const QList<Band>& bands, bool band, const Values& values) {
    const Columns cols = columns(history, from, to, values);
    Scale s{from, to, fixedLow, fixedHigh};
    if (!cols.isEmpty()) {
        // Rounding to a step keeps the order: the lowest column's step is the lowest step.
        const auto [lowest, highest] = extent(cols);
        s.low = std::min(s.low, std::floor(lowest / step) * step);
        s.high = std::max(s.high, std::ceil(highest / step) * step);
    }
    if (s.to <= s.from)
        s.to = s.from + 1;
    svg += frame(s, unit, step, bands, title, summary(cols, unit, bands, bandsEnd));
    // A gap of three missed five-minute runs (in the last 48 hours) or three hours or stretches
    // (beyond) breaks the line: no reading was made there.
    const qint64 stretch = std::max<qint64>(1, (to - from) / mostColumns);
    const qint64 slot =
        to - from <= DriveHistory::everyReadingFor ? 15 * 60 : DriveHistory::hourlySlot;
    addSeries(svg, s, cols, 3 * std::max(stretch, slot), band);
    if (cols.isEmpty())
        svg += QStringLiteral("<text x=\"%1\" y=\"%2\" text-anchor=\"middle\">no readings in "
                              "this time</text>\n")
                   .arg(number(left + (width - left - right) / 2), number(height / 2));
    svg += QLatin1String("</svg>\n");
}

// A chart's time in words, from the history's tiers: up to the time every reading is kept it
// is counted in hours, beyond it in days ("last 48 hours", "last 90 days").
QString rangeName(qint64 seconds) {
    if (seconds <= DriveHistory::everyReadingFor)
        return QStringLiteral("last %1 hours").arg((seconds + 1800) / 3600);
    return QStringLiteral("last %1 days").arg((seconds + 43200) / 86400);
}

} // namespace

void appendTemperatureChart(QString& html, const DriveHistory& history, qint64 from, qint64 to) {
    appendChart(html, history, from, to, QStringLiteral("Temperature, ") + rangeName(to - from),
                QStringLiteral("°C"), 20, 70, 10,
                {{shared::warmFrom, shared::hotFrom, "#fff1b3", "warm"},
                 {shared::hotFrom, bandsEnd, "#ffd3d3", "hot"}},
                true, [](const HistoryPoint& p, Reading& v) {
                    if (!p.temperature)
                        return false;
                    v = {p.lowestTemperature.value_or(*p.temperature),
                         p.highestTemperature.value_or(*p.temperature), *p.temperature};
                    return true;
                });
}

void appendHealthChart(QString& html, const DriveHistory& history, qint64 from, qint64 to) {
    appendChart(html, history, from, to, QStringLiteral("Health, ") + rangeName(to - from),
                QStringLiteral("%"), 0, 100, 25,
                {{0, shared::replaceNowBelow, "#ffd3d3", "replace"},
                 {shared::replaceNowBelow, shared::watchBelow, "#fff1b3", "watch"}},
                false, [](const HistoryPoint& p, Reading& v) {
                    if (!p.health)
                        return false;
                    const int lowest = p.lowestHealth.value_or(*p.health);
                    // The line follows the lowest health of each stretch: a dip must show.
                    v = {lowest, p.highestHealth.value_or(*p.health), lowest};
                    return true;
                });
}

} // namespace korvane
