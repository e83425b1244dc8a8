// SPDX-FileCopyrightText: 2026 Korvane light developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "judge/healthmodel.h"

#include "base/units.h"
#include "common/sharedfacts.h"
#include "judge/lifetimewrites.h"
#include "judge/penalty.h"
#include "judge/sectorcounts.h"

#include <algorithm>
#include <cmath>

namespace korvane {

namespace {

// Points per count; docs/health-model.md gives the reasons and sources for each row.
constexpr PenaltyCurve reallocatedCurve{10, 5, 40};
constexpr PenaltyCurve reallocationEventCurve{5, 3, 20};
constexpr PenaltyCurve unreadableCurve{20, 5, 50};
constexpr PenaltyCurve uncorrectableCurve{10, 5, 35};
constexpr PenaltyCurve timeoutCurve{2, 2, 15};
constexpr PenaltyCurve mediaErrorCurve{10, 5, 40};
constexpr PenaltyCurve grownDefectCurve{10, 5, 40};
constexpr PenaltyCurve scsiUncorrectedCurve{10, 5, 40};
// Solid-state drives retire blocks as a matter of course; they warn once less than half of the
// spare is left, and the points grow with each percentage point below that. The drives' own
// failing line is commonly 10 %; 50 % is our earlier warning, chosen with no published level to
// follow (docs/health-model.md says why).
constexpr int spareWarningLevel = 50;
constexpr PenaltyCurve lowSpareCurve{10, 5, 40};
// Wear alone warns ("plan to replace") once 10 % of the rated endurance or less is left: where a
// server maker's SSD guidance marks a drive as approaching the end of its rating.
constexpr int wearWarningLevel = 90;
constexpr int wearMentionLevel = 50;
// Wear also warns when, at the pace of the drive's life so far, the rated endurance runs out
// within half a year: the planning time the 90 % line gives a drive worn over five years. Only
// from half of it used: a new drive's heavy first days (restoring a backup) say little about its
// pace.
constexpr int wearPaceFrom = 50;
constexpr double wearPaceHorizonDays = 180;
constexpr PenaltyCurve crcCurve{5, 3, 30};
constexpr PenaltyCurve spinRetryCurve{10, 5, 40};
constexpr PenaltyCurve warningTemperatureCurve{2, 2, 20};
constexpr PenaltyCurve criticalTemperatureCurve{10, 5, 40};
constexpr int slowLinkPenalty = 40; // for a link at no speed at all; scaled by the shortfall
constexpr int criticalHealthCeiling = 10;
// The condition's bands, which the report's charts draw too.
using shared::replaceNowBelow; // condition below this: replace now
using shared::watchBelow;      // condition below this: a warning

QString plural(double count, const char* one, const char* many) {
    return countText(clampedInteger<qlonglong>(count), one, many);
}

// A hard disk's remaining lifetime from its health, since mechanical wear has no counter; the
// bands follow the condition's (docs/health-model.md, Estimated remaining lifetime).
// No sign of trouble: such drives fail at 1-2 % a year [Backblaze], so years are left; 1000 days
// says so without naming a date no study gives.
constexpr int untroubledFrom = 90;
constexpr double untroubledDays = 1000;
// Findings that do not warn: a year at least, the span the yearly failure figures count over.
constexpr double unwarnedDays = 365;
// A warning: the 60 days within which [Google] saw the odds of failure rise 14 to 39 times after
// a first remapping or scan error.
constexpr double warnedDays = 60;
// To be replaced now, and a solid-state drive past its rated endurance, whose data retention
// shortens [OMSA]: half the warned drives' time, so that the figure urges as the advice does.
constexpr double replaceNowDays = 30;

std::optional<Lifetime> lifetimeFromHealth(int health) {
    if (health >= untroubledFrom)
        return Lifetime{Lifetime::Bound::MoreThan, untroubledDays};
    if (health >= watchBelow)
        return Lifetime{Lifetime::Bound::MoreThan, unwarnedDays};
    if (health >= replaceNowBelow)
        return Lifetime{Lifetime::Bound::About, warnedDays};
    return Lifetime{Lifetime::Bound::LessThan, replaceNowDays};
}

std::optional<Lifetime> lifetimeFromWear(std::optional<int> used, std::optional<double> hours) {
    if (!used || !hours || *hours <= 0)
        return std::nullopt;
    const double days = *hours / 24;
    if (*used >= 100)
        return Lifetime{Lifetime::Bound::LessThan, replaceNowDays};
    if (*used == 0) {
        // Under 1 % in all this time: at least 99 times as long again. Too new to say otherwise.
        const double atLeast = days * 99;
        return atLeast >= 100
                   ? std::optional<Lifetime>(Lifetime{Lifetime::Bound::MoreThan, atLeast})
                   : std::nullopt;
    }
    return Lifetime{Lifetime::Bound::About, days * (100 - *used) / *used};
}

// Collects findings and points while the rules run over one drive.
class Judge {
public:
    Judge(Assessment& a, const std::optional<AcceptedWarnings>& accepted)
        : a_(a), accepted_(accepted) {}

    void costHealth(int points) { healthPenalty_ += points; }
    void costPerformance(int points) { performancePenalty_ += points; }
    int healthPenalty() const { return healthPenalty_; }
    int performancePenalty() const { return performancePenalty_; }

    void critical(const QString& finding) {
        a_.critical = true;
        add(finding, Advice::ReplaceNow);
    }
    void warning(const QString& finding, Advice advice) {
        a_.warning = true;
        add(finding, advice);
    }
    void add(const QString& finding, Advice advice) {
        if (!finding.isEmpty())
            a_.findings.append(finding);
        a_.advice = std::max(a_.advice, advice);
    }
    // A warning the user may accept, with the values it counts. Accepted with every value the
    // same or lower, it is named with the date and makes the drive yellow no more; a value risen
    // past the accepted one warns, saying so; a value never accepted warns as usual.
    void acceptableWarning(const QList<std::pair<QString, double>>& values, const QString& finding,
                           Advice advice) {
        bool allAccepted = accepted_.has_value();
        bool risen = false;
        for (const auto& [key, value] : values) {
            a_.acceptableValues.insert(key, value);
            if (!accepted_ || !accepted_->values.contains(key))
                allAccepted = false;
            else if (value > accepted_->values.value(key))
                risen = true;
        }
        a_.acceptableFindings.append(finding);
        if (!accepted_ || (!allAccepted && !risen)) {
            warning(finding, advice);
            return;
        }
        const QString date = reportDate(accepted_->acceptedAt);
        if (risen) {
            a_.worseSinceAccepted = true;
            warning(
                QStringLiteral("%1 It got worse since it was accepted on %2.").arg(finding, date),
                advice);
            return;
        }
        QString sentence = finding;
        if (sentence.endsWith(QLatin1Char('.')))
            sentence.chop(1);
        add(QStringLiteral("%1, accepted on %2; a rise warns again.").arg(sentence, date),
            Advice::None);
    }

private:
    Assessment& a_;
    const std::optional<AcceptedWarnings>& accepted_;
    int healthPenalty_ = 0;
    int performancePenalty_ = 0;
};

void judgeStatus(const SmartData& data, Judge& judge) {
    // For NVMe smartctl derives the status from the critical warning bits, which are judged
    // one by one below (a hot drive is not a failing one).
    if (data.smartPassed == false && !data.nvme)
        judge.critical(QStringLiteral("The drive's own health check reports that it is failing."));
    QStringList failingNow;
    QStringList failedBefore;
    QList<std::pair<QString, double>> failedBeforeKeys;
    for (const AtaAttribute& attribute : data.attributes) {
        // A threshold of 0 means the attribute can never fail.
        const bool atThreshold = attribute.threshold > 0 && attribute.value <= attribute.threshold;
        if (attribute.prefailure && (atThreshold || attribute.whenFailed == QLatin1String("now")))
            failingNow.append(QStringLiteral("%1 (%2)").arg(attribute.name).arg(attribute.id));
        else if (attribute.whenFailed == QLatin1String("past") ||
                 attribute.whenFailed == QLatin1String("now")) {
            failedBefore.append(QStringLiteral("%1 (%2)").arg(attribute.name).arg(attribute.id));
            failedBeforeKeys.append({QStringLiteral("threshold-past-%1").arg(attribute.id), 1});
        }
    }
    if (!failingNow.isEmpty())
        judge.critical(QStringLiteral("At or below its failure threshold: %1.")
                           .arg(failingNow.join(QLatin1String(", "))));
    if (!failedBefore.isEmpty())
        judge.acceptableWarning(failedBeforeKeys,
                                QStringLiteral("Reached its threshold at some time: %1.")
                                    .arg(failedBefore.join(QLatin1String(", "))),
                                Advice::Watch);
}

// On a solid-state drive remapped sectors are retired flash blocks, which every drive retires
// as a matter of course: they are judged against the spare the drive reports.
void judgeSpare(const SmartData& data, double retired, Judge& judge) {
    const std::optional<int> spare = spareLeft(data, retired);
    const bool belowNvmeThreshold = data.nvme && data.nvme->spareThreshold && spare &&
                                    *spare < *data.nvme->spareThreshold; // critical already
    if (!spare) {
        if (retired > 0) {
            judge.costHealth(penaltyFor(retired, reallocatedCurve));
            judge.acceptableWarning(
                {{QStringLiteral("retired"), retired}},
                QStringLiteral("%1; the drive does not report its spare.")
                    .arg(plural(retired, "block was retired", "blocks were retired")),
                Advice::Watch);
        }
        return;
    }
    const QString finding =
        retired > 0 ? QStringLiteral("%1; %2 % of the spare is left.")
                          .arg(plural(retired, "block was retired", "blocks were retired"))
                          .arg(*spare)
                    : QStringLiteral("%1 % of the spare is left.").arg(*spare);
    if (*spare < spareWarningLevel && !belowNvmeThreshold) {
        judge.costHealth(penaltyFor(spareWarningLevel - *spare, lowSpareCurve));
        // The spare used, so that a rise is a change for the worse like every other value.
        judge.acceptableWarning({{QStringLiteral("spare-used"), 100 - *spare}}, finding,
                                Advice::Watch);
    } else if (retired > 0) {
        judge.add(finding, Advice::None);
    }
}

void judgeSectors(const SmartData& data, DriveKind kind, Judge& judge) {
    const SectorCounts c = sectorCounts(data);
    const bool solidState = kind == DriveKind::SolidState;
    // Pending and offline-uncorrectable sectors are often the same sectors counted twice.
    const double unreadable = std::max(c.pending, c.offline);
    const double reallocated = solidState ? 0 : c.reallocated;
    const double events = solidState ? 0 : c.events;
    judge.costHealth(
        penaltyFor(reallocated, reallocatedCurve) + penaltyFor(events, reallocationEventCurve) +
        penaltyFor(unreadable, unreadableCurve) + penaltyFor(c.uncorrectable, uncorrectableCurve));
    if (solidState)
        judgeSpare(data, c.reallocated, judge);
    if (c.pending > 0 && reallocated > 0)
        judge.acceptableWarning(
            {{QStringLiteral("pending"), c.pending}, {QStringLiteral("reallocated"), reallocated}},
            QStringLiteral("%1 waiting to be remapped; %2 remapped already.")
                .arg(plural(c.pending, "sector is", "sectors are"),
                     plural(reallocated, "was", "were")),
            Advice::Watch);
    else if (c.pending > 0)
        judge.acceptableWarning({{QStringLiteral("pending"), c.pending}},
                                QStringLiteral("%1 waiting to be remapped.")
                                    .arg(plural(c.pending, "sector is", "sectors are")),
                                Advice::Watch);
    else if (reallocated > 0)
        judge.acceptableWarning({{QStringLiteral("reallocated"), reallocated}},
                                QStringLiteral("%1 remapped already.")
                                    .arg(plural(reallocated, "sector was", "sectors were")),
                                Advice::Watch);
    else if (events > 0)
        judge.acceptableWarning(
            {{QStringLiteral("events"), events}},
            QStringLiteral("%1 counted.")
                .arg(plural(events, "remapping event was", "remapping events were")),
            Advice::Watch);
    if (c.offline > c.pending)
        judge.acceptableWarning(
            {{QStringLiteral("offline"), c.offline}},
            QStringLiteral("%1 in the drive's own surface scan.")
                .arg(plural(c.offline, "sector could not be read", "sectors could not be read")),
            Advice::Watch);
    if (c.uncorrectable > 0)
        judge.acceptableWarning(
            {{QStringLiteral("uncorrectable"), c.uncorrectable}},
            QStringLiteral("%1.").arg(plural(c.uncorrectable, "read error could not be corrected",
                                             "read errors could not be corrected")),
            Advice::Watch);
    if (c.timeouts > 0) {
        judge.costHealth(penaltyFor(c.timeouts, timeoutCurve));
        judge.add(QStringLiteral("%1.").arg(
                      plural(c.timeouts, "command timed out", "commands timed out")),
                  Advice::CheckCable);
    }
}

void judgeScsi(const SmartData& data, Judge& judge) {
    if (data.scsiGrownDefects && *data.scsiGrownDefects > 0) {
        judge.costHealth(penaltyFor(*data.scsiGrownDefects, grownDefectCurve));
        judge.acceptableWarning(
            {{QStringLiteral("grown-defects"), *data.scsiGrownDefects}},
            QStringLiteral("%1 remapped since the drive was made.")
                .arg(plural(*data.scsiGrownDefects, "defect was", "defects were")),
            Advice::Watch);
    }
    if (data.scsiErrors && data.scsiErrors->total() > 0) {
        const ScsiErrorCounters& e = *data.scsiErrors;
        judge.costHealth(penaltyFor(e.total(), scsiUncorrectedCurve));
        judge.acceptableWarning(
            {{QStringLiteral("scsi-uncorrected"), e.total()}},
            QStringLiteral("The drive could not correct %1 (read %2, write %3, verify %4).")
                .arg(plural(e.total(), "error", "errors"))
                .arg(clampedInteger<qlonglong>(e.readUncorrected))
                .arg(clampedInteger<qlonglong>(e.writeUncorrected))
                .arg(clampedInteger<qlonglong>(e.verifyUncorrected)),
            Advice::Watch);
    }
}

void judgeNvme(const NvmeHealth& nvme, Judge& judge) {
    QStringList critical;
    if (nvme.criticalWarning & 0x01)
        critical.append(QStringLiteral("its spare space has fallen below the threshold"));
    if (nvme.criticalWarning & 0x04)
        critical.append(QStringLiteral("its reliability is degraded"));
    if (nvme.criticalWarning & 0x08)
        critical.append(QStringLiteral("it has made its media read-only"));
    if (nvme.criticalWarning & 0x10)
        critical.append(QStringLiteral("its volatile memory backup has failed"));
    if (nvme.criticalWarning & 0x20)
        critical.append(QStringLiteral("its persistent memory region is unreliable"));
    if (!critical.isEmpty())
        judge.critical(
            QStringLiteral("The drive warns that %1.").arg(critical.join(QLatin1String("; "))));
    if (!(nvme.criticalWarning & 0x01) && nvme.availableSpare && nvme.spareThreshold &&
        *nvme.availableSpare < *nvme.spareThreshold)
        judge.critical(QStringLiteral("Its spare space is at %1 %, below its threshold of %2 %.")
                           .arg(*nvme.availableSpare)
                           .arg(*nvme.spareThreshold));
    if (nvme.mediaErrors > 0) {
        judge.costHealth(penaltyFor(nvme.mediaErrors, mediaErrorCurve));
        judge.acceptableWarning(
            {{QStringLiteral("media-errors"), nvme.mediaErrors}},
            QStringLiteral("%1 counted.")
                .arg(plural(nvme.mediaErrors, "media and data integrity error was",
                            "media and data integrity errors were")),
            Advice::Watch);
    }
}

// A self-test the drive failed reads a part of its surface that it could not read: the scan
// error after which drives fail far more often. docs/health-model.md gives the source.
void judgeSelfTests(const DriveSelfTests& tests, Judge& judge) {
    if (const std::optional<SelfTestEntry> failed = tests.standingFailure()) {
        QString where;
        if (failed->powerOnHours)
            where += QStringLiteral(" at power-on hour %1")
                         .arg(clampedInteger<qlonglong>(*failed->powerOnHours));
        if (failed->firstFailingBlock)
            where += QStringLiteral(", first at block %1")
                         .arg(clampedInteger<qlonglong>(*failed->firstFailingBlock));
        // In a user's words: "The drive's own extended self-test could not read part of it at
        // power-on hour 27200, first at block 4132075584."; smartctl's own words stay in the
        // full report's self-test table, for whoever looks for them.
        const QString test = plainTestName(*failed);
        const bool unreadablePart =
            failed->readFailure ||
            failed->result.contains(QLatin1String("read"), Qt::CaseInsensitive);
        const QString fault = plainFault(*failed);
        judge.critical(
            unreadablePart
                ? QStringLiteral("The drive's own %1 could not read part of it%2.").arg(test, where)
                : QStringLiteral("The drive's own %1 found a fault%2: %3.")
                      .arg(test, where, fault));
    }
    judge.add(runningTestText(tests), Advice::None);
    judge.add(startedTestText(tests), Advice::None);
}

// Errors the drive reported to the computer (a read that failed, a command that timed out, a
// garbled transfer): new ones warn; a count that stays the same is history.
void judgeErrorLog(const DriveSelfTests& tests, const std::optional<ErrorLogBefore>& before,
                   Judge& judge) {
    if (!tests.errorLogCount || *tests.errorLogCount <= 0)
        return;
    const double count = *tests.errorLogCount;
    if (before && count > before->count) {
        judge.acceptableWarning(
            {{QStringLiteral("error-log"), count}},
            QStringLiteral("The drive reported %1 to the computer since %2: back up "
                           "your data and check its cable.")
                .arg(plural(count - before->count, "error", "errors"), reportDate(before->time)),
            Advice::Watch);
        return;
    }
    judge.add(QStringLiteral("The drive has logged %1 since it was made.")
                  .arg(plural(count, "error", "errors")),
              Advice::None);
}

void judgeTemperature(const SmartData& data, const Assessment& a, Judge& judge) {
    const std::optional<int> limit = temperatureLimit(data, a.kind);
    if (a.currentTemperature && limit && shared::tooHot(*a.currentTemperature, *limit))
        judge.warning(QStringLiteral("The drive is at %1 °C, at or above its limit of %2 °C.")
                          .arg(*a.currentTemperature)
                          .arg(*limit),
                      Advice::Cooling);
    else if (data.nvme && (data.nvme->criticalWarning & 0x02))
        judge.warning(QStringLiteral("The drive warns that its temperature is outside its limits."),
                      Advice::Cooling);
    if (!a.currentTemperature)
        judge.add(QStringLiteral("The drive reports no temperature."), Advice::None);
}

void judgePerformance(const SmartData& data, Judge& judge) {
    if (data.linkCurrent && data.linkMax && *data.linkCurrent < *data.linkMax) {
        judge.costPerformance(
            int(std::lround(slowLinkPenalty * (1 - *data.linkCurrent / *data.linkMax))));
        judge.add(QStringLiteral("The SATA link runs at %1, below the drive's %2.")
                      .arg(data.linkCurrentText, data.linkMaxText),
                  Advice::CheckCable);
    }
    const SectorCounts counts = sectorCounts(data);
    const double crc = counts.crc;
    if (crc > 0) {
        judge.costPerformance(penaltyFor(crc, crcCurve));
        judge.add(QStringLiteral("%1 on the data cable.")
                      .arg(plural(crc, "transfer error (CRC) was counted",
                                  "transfer errors (CRC) were counted")),
                  Advice::CheckCable);
    }
    const double spinRetries = counts.spinRetries;
    if (spinRetries > 0) {
        judge.costPerformance(penaltyFor(spinRetries, spinRetryCurve));
        judge.add(QStringLiteral("The motor needed %1 to spin up.")
                      .arg(plural(spinRetries, "retry", "retries")),
                  Advice::CheckPower);
    }
    if (data.nvme && data.nvme->warningTemperatureMinutes > 0) {
        judge.costPerformance(
            penaltyFor(data.nvme->warningTemperatureMinutes, warningTemperatureCurve));
        judge.add(QStringLiteral("It ran %1 above its warning temperature.")
                      .arg(plural(data.nvme->warningTemperatureMinutes, "minute", "minutes")),
                  Advice::Cooling);
    }
    if (data.nvme && data.nvme->criticalTemperatureMinutes > 0) {
        judge.costPerformance(
            penaltyFor(data.nvme->criticalTemperatureMinutes, criticalTemperatureCurve));
        judge.add(QStringLiteral("It ran %1 above its critical temperature.")
                      .arg(plural(data.nvme->criticalTemperatureMinutes, "minute", "minutes")),
                  Advice::Cooling);
    }
}

} // namespace

Assessment assessDrive(const SmartData& data, std::optional<int> highestSeen,
                       std::optional<ErrorLogBefore> errorsBefore,
                       const std::optional<AcceptedWarnings>& accepted) {
    Assessment a;
    a.kind = driveKind(data);
    a.currentTemperature = currentTemperature(data);
    a.highestTemperature = highestTemperature(data, a.currentTemperature, highestSeen);
    a.bytesWritten = lifetimeWrites(data);
    if (!data.hasSmart) {
        a.findings.append(
            QStringLiteral("The drive gives no SMART data, so its health is unknown."));
        return a;
    }
    a.accepted = accepted;
    Judge judge(a, accepted);
    judgeStatus(data, judge);
    judgeSectors(data, a.kind, judge);
    judgeScsi(data, judge);
    if (data.nvme)
        judgeNvme(*data.nvme, judge);
    judgeSelfTests(data.selfTests, judge);
    judgeErrorLog(data.selfTests, errorsBefore, judge);
    judgeTemperature(data, a, judge);
    judgePerformance(data, judge);

    // The drive's condition decides the verdict; wear alone at most asks to plan a replacement.
    int condition = std::clamp(100 - judge.healthPenalty(), 0, 100);
    if (a.critical)
        condition = std::min(condition, criticalHealthCeiling);
    a.condition = condition;
    a.usedEndurance = usedEndurance(data);
    // The health figure shows no more than the endurance left.
    int health = condition;
    if (a.usedEndurance) {
        health = std::min(health, std::max(0, 100 - *a.usedEndurance));
        const QString wear =
            QStringLiteral("%1 % of its rated write endurance is used.").arg(*a.usedEndurance);
        const std::optional<Lifetime> pace = lifetimeFromWear(a.usedEndurance, data.powerOnHours);
        const bool endsSoon = *a.usedEndurance >= wearPaceFrom && pace &&
                              pace->bound == Lifetime::Bound::About &&
                              pace->days <= wearPaceHorizonDays;
        if (*a.usedEndurance >= wearWarningLevel)
            judge.acceptableWarning({{QStringLiteral("wear"), *a.usedEndurance}}, wear,
                                    Advice::PlanReplacement);
        else if (endsSoon)
            judge.acceptableWarning(
                {{QStringLiteral("wear"), *a.usedEndurance}},
                QStringLiteral("%1 % of its rated write endurance is used; at its pace "
                               "so far it is used up in %2.")
                    .arg(*a.usedEndurance)
                    .arg(formatLifetime(pace)),
                Advice::PlanReplacement);
        else if (*a.usedEndurance >= wearMentionLevel)
            judge.add(wear, Advice::None);
    }
    a.health = health;
    a.performance = std::clamp(100 - judge.performancePenalty(), 0, 100);
    if (condition < replaceNowBelow)
        judge.add(QString(), Advice::ReplaceNow);

    if (a.kind == DriveKind::SolidState) {
        a.remaining = lifetimeFromWear(a.usedEndurance, data.powerOnHours);
        if (condition < watchBelow)
            a.remaining = shorterLifetime(a.remaining, lifetimeFromHealth(condition));
    } else {
        a.remaining = lifetimeFromHealth(health);
    }
    return a;
}

Verdict Assessment::verdict() const {
    if (!health || !condition)
        return Verdict::Unknown;
    if (critical || *condition < replaceNowBelow)
        return Verdict::Critical;
    // A condition as high as when its warnings were accepted is theirs: it keeps its figure, and
    // the colour follows the rest.
    const bool conditionAccepted =
        accepted && !worseSinceAccepted && *condition >= accepted->condition;
    if ((*condition < watchBelow && !conditionAccepted) || warning)
        return Verdict::Warning;
    return Verdict::Good;
}

QString Assessment::description() const {
    return findings.isEmpty() ? QStringLiteral("No problems found.")
                              : findings.join(QLatin1Char(' '));
}

QString Assessment::tip() const {
    if (!health)
        return QStringLiteral("No action possible: the drive does not report its health.");
    switch (advice) {
    case Advice::ReplaceNow:
        return QStringLiteral("Back up your data now and replace the drive.");
    case Advice::Watch:
        return QStringLiteral(
            "Back up your data and check the drive again soon; replace it if the numbers grow.");
    case Advice::PlanReplacement:
        return QStringLiteral("Plan to replace the drive and keep your backups current.");
    case Advice::Cooling:
        return QStringLiteral("Improve the cooling around the drive.");
    case Advice::CheckCable:
        return QStringLiteral(
            "Check the data cable and the port; replace the cable if the count grows.");
    case Advice::CheckPower:
        return QStringLiteral("Check the drive's power supply and power cable.");
    case Advice::None:
        break;
    }
    return QStringLiteral("No action needed.");
}

} // namespace korvane
