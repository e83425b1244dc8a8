// SPDX-FileCopyrightText: 2026 Korvane light developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "judge/sectorcounts.h"

#include "base/units.h"
#include "judge/drivefacts.h"

#include <QRegularExpression>

#include <array>
#include <cmath>

namespace korvane {

namespace {

constexpr double twoTo32 = 4294967296.0;

bool named(const AtaAttribute* a, const char* name) {
    return a && a->name.compare(QLatin1String(name), Qt::CaseInsensitive) == 0;
}

// Spare attributes whose normalized value is known to count the reserve left down from 100, by
// number and name; docs/health-model.md names the makers whose drives count so [drivedb]. 180
// "Unused_Rsvd_Blk_Cnt_Tot" is not among them: smartctl gives that name to every drive its
// database does not name otherwise, and some count whole blocks in it.
struct SpareAttribute {
    int id;
    const char* name;
};
constexpr SpareAttribute spareAttributes[] = {{232, "Available_Reservd_Space"},
                                              {170, "Available_Reservd_Space"},
                                              {170, "Available_Reserved_Space"},
                                              {170, "Reserved_Block_Pct"},
                                              {179, "Used_Rsvd_Blk_Cnt_Tot"}};
// A spare or life figure this close to 100 says the reserve is as good as untouched.
constexpr int nearFull = 95;

// smartctl shows a raw value it decoded into fields per its drive database: "N (a b)" keeps the
// counter first; anything else but a plain number ("0x…", "a/b", three words) is packed.
struct RawCount {
    double count = 0;
    bool confirmed = false; // a plain count, not a guess at a packed value's low bits
};

std::optional<RawCount> rawCount(const AtaAttribute* a) {
    if (!a)
        return std::nullopt;
    static const QRegularExpression plain(QStringLiteral("^\\d+$"));
    static const QRegularExpression firstField(QStringLiteral("^(\\d+) \\((\\d+ )*\\d+\\)$"));
    const QString text = a->rawText.trimmed();
    if (text.isEmpty() || plain.match(text).hasMatch())
        return a->raw < twoTo32 ? RawCount{a->raw, true}
                                : RawCount{std::fmod(a->raw, twoTo32), false};
    if (const QRegularExpressionMatch m = firstField.match(text); m.hasMatch())
        return RawCount{m.captured(1).toDouble(), true};
    return RawCount{std::fmod(a->raw, twoTo32), false};
}

// A counter whose value is packed counts only when another sector counter of the drive backs
// it; a reallocation event counts only with sectors to show for it.
struct CounterRule {
    int id;
    const char* statistic; // the ACS device statistic that counts the same, if any
    bool alwaysNeedsPartner;
    std::array<int, 3> partners; // 0: none
};
constexpr CounterRule counterRules[] = {
    {5, "Number of Reallocated Logical Sectors", false, {196, 197, 198}},
    {196, nullptr, true, {5, 197, 198}},
    {197, "Number of Realloc. Candidate Logical Sectors", false, {5, 196, 198}},
    {198, nullptr, false, {5, 196, 197}},
    {187, "Number of Reported Uncorrectable Errors", false, {0, 0, 0}},
    {199, "Number of Interface CRC Errors", false, {0, 0, 0}},
    {10, nullptr, false, {0, 0, 0}},
};

double judgedCount(const SmartData& data, const CounterRule& rule) {
    const std::optional<RawCount> raw = rawCount(data.attribute(rule.id));
    const double statistic =
        rule.statistic ? data.statistic(QLatin1String(rule.statistic)).value_or(0) : 0;
    if (!raw)
        return statistic;
    if (raw->count == 0 || (raw->confirmed && !rule.alwaysNeedsPartner))
        return raw->count;
    for (int partner : rule.partners) {
        const std::optional<RawCount> other = rawCount(data.attribute(partner));
        if (partner != 0 && other && other->confirmed && other->count > 0)
            return raw->count;
    }
    return statistic;
}

} // namespace

SectorCounts sectorCounts(const SmartData& data) {
    auto count = [&](int id) {
        for (const CounterRule& rule : counterRules) {
            if (rule.id == id)
                return judgedCount(data, rule);
        }
        return 0.0;
    };
    SectorCounts c;
    c.reallocated = count(5);
    c.events = count(196);
    c.pending = count(197);
    c.offline = count(198);
    c.uncorrectable = count(187);
    c.crc = count(199);
    c.spinRetries = count(10);
    // Some drives pack three 16-bit counters into 188; the low one counts the timeouts.
    if (const AtaAttribute* a = data.attribute(188))
        c.timeouts = std::fmod(a->raw, 65536.0);
    return c;
}

std::optional<int> spareLeft(const SmartData& data, double retiredBlocks) {
    if (data.nvme && data.nvme->availableSpare)
        return data.nvme->availableSpare;
    // A low figure the drive's own counters contradict is no reading: a drive that has retired
    // no block at all, or whose other spare or life figure stands at or near 100, has not used
    // up its spare (docs/health-model.md, "Spare left").
    const bool retiredNone =
        retiredBlocks == 0 &&
        (data.attribute(5) ||
         data.statistic(QLatin1String("Number of Reallocated Logical Sectors")));
    const std::optional<int> used = usedEndurance(data);
    const bool lifeNearFull = used && *used <= 100 - nearFull;
    std::optional<int> highest;
    std::optional<int> lowest;
    for (const auto& known : spareAttributes) {
        const AtaAttribute* a = data.attribute(known.id);
        if (named(a, known.name) && a->value >= 1 && a->value <= 100) {
            highest = highest ? std::max(*highest, a->value) : a->value;
            lowest = lowest ? std::min(*lowest, a->value) : a->value;
        }
    }
    const auto believed = [&](int spare) {
        return spare >= nearFull ||
               !(retiredNone || lifeNearFull || (highest && *highest >= nearFull));
    };
    if (lowest)
        return believed(*lowest) ? lowest : std::nullopt;
    // A count of unused reserve blocks in the raw value.
    if (const AtaAttribute* a = data.attribute(180);
        named(a, "Unused_Reserve_NAND_Blk") && a->raw > 0 && a->raw < twoTo32)
        return clampedInteger<int>(std::floor(100 * a->raw / (a->raw + retiredBlocks)));
    // Last, attribute 5's own normalized value, which solid-state drives count down from 100
    // as the reserve is used.
    if (const AtaAttribute* a = data.attribute(5);
        a && a->value >= 1 && a->value <= 100 && believed(a->value))
        return a->value;
    return std::nullopt;
}

} // namespace korvane
