#pragma once

#include <QString>

#include <optional>

namespace korvane {

// Korvane's verdict on one drive. The report's colour, the word people read and the metric are
// all derived from it, so they cannot disagree.
enum class Verdict { Unknown, Good, Warning, Critical };

// The report's colour: "beffbe" green, "faffbe" yellow, "ffbebe" red, "dcdcdc" grey.
QString verdictColour(Verdict verdict);
// "good", "warning", "critical", "unknown".
QString verdictWord(Verdict verdict);
// The verdict a report colour stands for; nothing for a colour of no verdict.
std::optional<Verdict> verdictOfColour(const QString& colour);
// 0 good, 1 warning, 2 critical; nothing for a drive without a verdict.
std::optional<int> verdictMetric(Verdict verdict);
// The metric's values in words: "0 good, 1 warning, 2 critical".
QString verdictMetricMeaning();

} // namespace korvane
