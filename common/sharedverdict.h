// SPDX-FileCopyrightText: 2026 Korvane light developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// Korvane's verdict on a drive and the forms it takes: the colour of the report's cell, which the
// window reads back to colour its description, the word people read, and the value of the
// korvane_drive_verdict metric. One row per verdict, so that none of them can disagree.

#include <QLatin1StringView>
#include <QString>
#include <QStringList>
#include <QStringView>

#include <iterator>
#include <optional>

namespace shared {

// The first three run from good to worst; Unknown is a drive that gives no health data.
enum class Verdict { Good, Warning, Critical, Unknown };

// The colours of the report's cell: green, yellow, red, and grey for a drive without a verdict.
inline constexpr QLatin1StringView goodColour("beffbe");
inline constexpr QLatin1StringView warningColour("faffbe");
inline constexpr QLatin1StringView criticalColour("ffbebe");
inline constexpr QLatin1StringView unknownColour("dcdcdc");

struct VerdictForm {
    Verdict verdict;
    QLatin1StringView colour;
    // In the report and the metric's help as it stands; where it starts a sentence (the window's
    // description, the report's verdict line) with a capital.
    QLatin1StringView word;
    int metric; // -1: none, a drive without a verdict has no value
};

// In the order of the enum, which is that of the metric's values.
inline constexpr VerdictForm verdictForms[] = {
    {Verdict::Good, goodColour, QLatin1StringView("good"), 0},
    {Verdict::Warning, warningColour, QLatin1StringView("warning"), 1},
    {Verdict::Critical, criticalColour, QLatin1StringView("critical"), 2},
    {Verdict::Unknown, unknownColour, QLatin1StringView("unknown"), -1},
};

constexpr bool formsInEnumOrder() {
    for (std::size_t i = 0; i < std::size(verdictForms); ++i) {
        if (verdictForms[i].verdict != Verdict(i)) {
            return false;
        }
    }
    return true;
}
static_assert(formsInEnumOrder() && std::size(verdictForms) == std::size_t(Verdict::Unknown) + 1);

constexpr const VerdictForm& verdictForm(Verdict verdict) {
    return verdictForms[std::size_t(verdict)];
}

// The report's colour: "beffbe" green, "faffbe" yellow, "ffbebe" red, "dcdcdc" grey.
inline QString verdictColour(Verdict verdict) {
    return verdictForm(verdict).colour;
}

// "good", "warning", "critical", "unknown".
inline QString verdictWord(Verdict verdict) {
    return verdictForm(verdict).word;
}

// The same word starting a sentence: "Good", "Warning", "Critical", "Unknown".
inline QString verdictCapitalised(Verdict verdict) {
    QString word = verdictWord(verdict);
    word[0] = word.at(0).toUpper();
    return word;
}

// The verdict a report colour stands for, exactly as written; nothing for any other text.
inline std::optional<Verdict> verdictOfColour(QStringView colour) {
    for (const VerdictForm& form : verdictForms) {
        if (colour == form.colour) {
            return form.verdict;
        }
    }
    return std::nullopt;
}

// 0 good, 1 warning, 2 critical; nothing for a drive without a verdict.
inline std::optional<int> verdictMetric(Verdict verdict) {
    const int metric = verdictForm(verdict).metric;
    return metric >= 0 ? std::optional<int>(metric) : std::nullopt;
}

// The metric's values in words: "0 good, 1 warning, 2 critical".
inline QString verdictMetricMeaning() {
    QStringList parts;
    for (const VerdictForm& form : verdictForms) {
        if (form.metric >= 0) {
            parts.append(QStringLiteral("%1 %2").arg(form.metric).arg(form.word));
        }
    }
    return parts.join(QLatin1String(", "));
}

} // namespace shared
