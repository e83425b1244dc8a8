// SPDX-FileCopyrightText: 2026 Korvane light developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "state/failurecounters.h"

#include "base/units.h"
#include "judge/sectorcounts.h"

namespace korvane {

namespace {

// Gathers the failure counters from a drive's SMART data and puts them into words. One constant
// table holds each counter's ATA id and texts, and the functions that need a row find it by the
// enumerator's value, so rows and enumerators must stay in the same order. failureCounters fills
// an array in that order too and leaves a counter empty when it has no figure for it. The wording
// functions take one counter at a time, with the drive's kind where the text depends on it. A new
// counter needs an enumerator, a higher failureCounterCount and a row in the matching place.
struct CounterRow {
    FailureCounter counter;
    int attribute;        // ATA id; 0: none
    const char* one;      // "%1 reallocated sector"
    // Has to begin with "%1 ", since counterName cuts off the first three characters to get the
    // bare name.
    const char* many;     // "%1 reallocated sectors"
    // Null means the general wording serves solid-state drives too. This and solidMany are set or
    // left null together: counterText tests only this one, counterName only the other.
    const char* solidOne; // the wording on a solid-state drive, where it differs
    const char* solidMany;
    const char* meaning; // one line in plain words, for the report's tables
};

// In the enum's order.
constexpr CounterRow rows[failureCounterCount] = {
    {FailureCounter::Reallocated, 5, "%1 reallocated sector", "%1 reallocated sectors",
     "%1 retired block", "%1 retired blocks",
     "Bad sectors the drive has replaced with spare ones; a rising count means the surface or the "
     "memory is wearing out."},
    {FailureCounter::RemapEvents, 196, "%1 reallocation event", "%1 reallocation events", nullptr,
     nullptr, "Times the drive moved data from a bad sector to a spare one."},
    {FailureCounter::Pending, 197, "%1 sector waiting to be remapped",
     "%1 sectors waiting to be remapped", nullptr, nullptr,
     "Sectors the drive could not read and will replace when they are next written; what they held "
     "may be lost."},
    {FailureCounter::Offline, 198, "%1 sector unreadable in the drive's own scan",
     "%1 sectors unreadable in the drive's own scan", nullptr, nullptr,
     "Sectors the drive's own background scan could not read."},
    {FailureCounter::Uncorrectable, 187, "%1 uncorrectable read error",
     "%1 uncorrectable read errors", nullptr, nullptr,
     "Reads the drive could not put right with its error correction: data was lost."},
    {FailureCounter::Timeouts, 188, "%1 command timeout", "%1 command timeouts", nullptr, nullptr,
     "Commands the drive did not finish in time, often a cable or power problem."},
    {FailureCounter::Crc, 199, "%1 transfer error (CRC)", "%1 transfer errors (CRC)", nullptr,
     nullptr,
     "Data garbled on the way between drive and computer: the cable or the port, not the disk."},
    {FailureCounter::SpinRetries, 10, "%1 spin-up retry", "%1 spin-up retries", nullptr, nullptr,
     "Times the disk needed more than one try to spin up: a weak motor or power supply."},
    {FailureCounter::MediaErrors, 0, "%1 media and data integrity error",
     "%1 media and data integrity errors", nullptr, nullptr,
     "Errors in stored data the drive could not put right."},
    {FailureCounter::GrownDefects, 0, "%1 grown defect", "%1 grown defects", nullptr, nullptr,
     "Blocks found bad since the drive left the factory."},
    {FailureCounter::ScsiUncorrected, 0, "%1 uncorrected error", "%1 uncorrected errors", nullptr,
     nullptr, "Reads, writes or checks the drive could not put right."},
    {FailureCounter::UsedEndurance, 0, "%1 % of its rated endurance used",
     "%1 % of its rated endurance used", nullptr, nullptr,
     "How much of the writing the maker rates the drive for has been used."},
    {FailureCounter::SpareLeft, 0, "%1 % of its spare left", "%1 % of its spare left", nullptr,
     nullptr, "How much is left of the spare blocks that stand in for worn ones."},
    {FailureCounter::ErrorLog, 0, "%1 error logged", "%1 errors logged", nullptr, nullptr,
     "Errors the drive itself logged while it worked."},
};

// The lookup goes by position and does not compare the row's counter field. Pending has the value
// 2 and gets the third row; a row out of place would lend its texts and ATA id to another counter.
const CounterRow& rowOf(FailureCounter counter) {
    return rows[int(counter)];
}

} // namespace

CounterValues failureCounters(const SmartData& data, const Assessment& assessment) {
    CounterValues values;
    // Every value is still empty here, so a drive without SMART reports all its counters as
    // unknown, not as 0.
    if (!data.hasSmart)
        return values;
    auto set = [&values](FailureCounter counter, std::optional<double> value) {
        values[size_t(counter)] = value;
    };
    // Either source is enough: a drive may give device statistics without an attribute table, or
    // the other way round.
    if (!data.attributes.isEmpty() || !data.deviceStatistics.isEmpty()) {
        const SectorCounts c = sectorCounts(data);
        const std::pair<FailureCounter, double> ata[] = {
            {FailureCounter::Reallocated, c.reallocated},
            {FailureCounter::RemapEvents, c.events},
            {FailureCounter::Pending, c.pending},
            {FailureCounter::Offline, c.offline},
            {FailureCounter::Uncorrectable, c.uncorrectable},
            {FailureCounter::Timeouts, c.timeouts},
            {FailureCounter::Crc, c.crc},
            {FailureCounter::SpinRetries, c.spinRetries}};
        for (const auto& [counter, value] : ata) {
            // A plain 0 from sectorCounts does not tell "none counted" from "not reported", so it
            // is kept only when the drive has the counter's own attribute. With attribute 197
            // present, 0 pending sectors is stored as 0; without it the counter stays empty. A
            // count above 0 is stored either way.
            if (data.attribute(rowOf(counter).attribute) || value > 0)
                set(counter, value);
        }
    }
    if (data.nvme)
        set(FailureCounter::MediaErrors, data.nvme->mediaErrors);
    set(FailureCounter::GrownDefects, data.scsiGrownDefects);
    if (data.scsiErrors)
        set(FailureCounter::ScsiUncorrected, data.scsiErrors->total());
    if (assessment.usedEndurance)
        set(FailureCounter::UsedEndurance, *assessment.usedEndurance);
    set(FailureCounter::ErrorLog, data.selfTests.errorLogCount);
    // Has to come after the ATA block, because spareLeft is given the Reallocated value set there,
    // with 0 standing in for an unknown one. Drives of other kinds get no SpareLeft value.
    if (assessment.kind == DriveKind::SolidState) {
        const std::optional<int> spare =
            spareLeft(data, values[size_t(FailureCounter::Reallocated)].value_or(0));
        if (spare)
            set(FailureCounter::SpareLeft, *spare);
    }
    return values;
}

QString counterText(FailureCounter counter, double value, DriveKind kind) {
    const CounterRow& row = rowOf(counter);
    const bool solid = kind == DriveKind::SolidState && row.solidOne;
    // The same whole number picks the wording and is printed, so the two agree: 1 gives "1
    // reallocated sector", 0 gives "0 reallocated sectors", and 5 on a solid-state drive gives "5
    // retired blocks".
    const qlonglong whole = clampedInteger<qlonglong>(value);
    const char* form =
        whole == 1 ? (solid ? row.solidOne : row.one) : (solid ? row.solidMany : row.many);
    // arg replaces only the numbered marker. The bare percent sign in "%1 % of its spare left" has
    // no digit after it and stays, so 90 gives "90 % of its spare left".
    return QString::fromUtf8(form).arg(whole);
}

QString counterName(FailureCounter counter, DriveKind kind) {
    // These two have names of their own because their table texts go on with a percent sign:
    // cutting "%1 " would leave "% of its spare left".
    switch (counter) {
    case FailureCounter::UsedEndurance:
        return QStringLiteral("rated endurance used");
    case FailureCounter::SpareLeft:
        return QStringLiteral("spare left");
    default:
        break;
    }
    const CounterRow& row = rowOf(counter);
    const bool solid = kind == DriveKind::SolidState && row.solidMany;
    return QString::fromUtf8(solid ? row.solidMany : row.many).mid(3); // without "%1 "
}

QString counterMeaning(FailureCounter counter) {
    return QString::fromUtf8(rowOf(counter).meaning);
}

QString ataAttributeMeaning(int id) {
    // The first matching row wins. The ids above 0 each occur once, but 0 marks the rows without
    // an attribute, so the id passed in should be a real one: 0 would match the media errors row.
    for (const CounterRow& row : rows) {
        if (row.attribute == id)
            return QString::fromUtf8(row.meaning);
    }
    return {};
}

int counterAttribute(FailureCounter counter) {
    return rowOf(counter).attribute;
}

bool risingIsWorse(FailureCounter counter) {
    return counter != FailureCounter::SpareLeft;
}

bool counterCounts(FailureCounter counter, double value) {
    // The spare runs the other way from the rest: 100 is full and does not count, 99 already does.
    // For every other counter 0 is the only good value, so 1 % of endurance used counts as well.
    return counter == FailureCounter::SpareLeft ? value < 100 : value > 0;
}

} // namespace korvane
