#include "judge/verdict.h"

#include "sharedfacts.h"

#include <QStringList>

namespace korvane {

namespace {

struct VerdictForm {
    Verdict verdict;
    QLatin1StringView colour;
    const char* word;
    int metric; // -1: none
};

// One row per verdict, in the order of the metric's values.
constexpr VerdictForm forms[] = {
    {Verdict::Good, shared::goodColour, "good", 0},
    {Verdict::Warning, shared::warningColour, "warning", 1},
    {Verdict::Critical, shared::criticalColour, "critical", 2},
    {Verdict::Unknown, shared::unknownColour, "unknown", -1},
};

const VerdictForm& formOf(Verdict verdict) {
    for (const VerdictForm& form : forms) {
        if (form.verdict == verdict)
            return form;
    }
    return forms[std::size(forms) - 1];
}

} // namespace

QString verdictColour(Verdict verdict) {
    return QLatin1String(formOf(verdict).colour);
}

QString verdictWord(Verdict verdict) {
    return QLatin1String(formOf(verdict).word);
}

std::optional<Verdict> verdictOfColour(const QString& colour) {
    for (const VerdictForm& form : forms) {
        if (colour == QLatin1String(form.colour))
            return form.verdict;
    }
    return std::nullopt;
}

std::optional<int> verdictMetric(Verdict verdict) {
    const int metric = formOf(verdict).metric;
    return metric >= 0 ? std::optional<int>(metric) : std::nullopt;
}

QString verdictMetricMeaning() {
    QStringList parts;
    for (const VerdictForm& form : forms) {
        if (form.metric >= 0)
            parts.append(QStringLiteral("%1 %2").arg(form.metric).arg(QLatin1String(form.word)));
    }
    return parts.join(QLatin1String(", "));
}

} // namespace korvane
