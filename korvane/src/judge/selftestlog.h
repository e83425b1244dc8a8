// SPDX-FileCopyrightText: 2026 Korvane light developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QJsonObject>
#include <QList>
#include <QString>

#include <optional>

namespace korvane {

// One finished (or cut short) self-test from the drive's own log.
struct SelfTestEntry {
    enum class Outcome { Passed, Failed, NotFinished }; // aborted, interrupted, still running
    QString kind;          // the drive's own words: "Short offline", "Background long", "Extended"
    bool extended = false; // a test of the whole surface, which vouches for every block
    Outcome outcome = Outcome::NotFinished;
    QString result; // the drive's own words: "Completed: read failure"
    // The same in a user's words, from the codes rather than the strings: "Extended (whole
    // surface)", "Failed: part of the surface could not be read".
    QString plainKind;
    QString plainResult;
    bool readFailure = false; // it failed because part of the surface could not be read
    std::optional<double> powerOnHours;
    std::optional<double> firstFailingBlock;
};

// What a drive says of its own tests and of the errors it reported to the computer. Values the
// drive or smartctl does not give stay empty; nothing is guessed.
struct DriveSelfTests {
    bool supported = false;          // the drive can be asked to test itself
    QList<SelfTestEntry> log;        // newest first
    bool running = false;            // a test runs now
    QString runningKind;             // "short", "extended" when Korvane started it; else empty
    std::optional<int> percentLeft;  // of the running test
    std::optional<int> shortMinutes; // how long the drive says each kind takes
    std::optional<int> extendedMinutes;
    std::optional<double> errorLogCount; // errors the drive logged since it was made (ATA)
    // A test Korvane started after the reading these values come from (a reading used again
    // within moments, or of a drive left alone): the report says it was started and when it
    // should end, as the log cannot show it yet.
    struct Started {
        QString kind; // "short", "extended"
        qint64 at = 0;
        qint64 expectedEnd = 0;
    };
    std::optional<Started> startedSinceReading;

    // The newest failed test that no later passed extended test outdates; nothing when none.
    // A short test reads only part of the surface, so only a whole-surface test that passed
    // after the failure clears it: the rule smartctl counts "error_count_outdated" by.
    std::optional<SelfTestEntry> standingFailure() const;
    // Where that failure stands in the log.
    std::optional<qsizetype> standingFailureIndex() const;
    // Failed tests that a later passed extended test outdates.
    int outdatedFailures() const;
    // Failed tests in the log, outdated or not.
    int failures() const;
};

DriveSelfTests parseSelfTests(const QJsonObject& json);

// "extended self-test", "short self-test"; "self-test (Vendor 5)" for a kind without plain
// words.
QString plainTestName(const SelfTestEntry& entry);

// A failed test's fault in a user's words: "part of the surface could not be read".
QString plainFault(const SelfTestEntry& entry);

// "A self-test is running; about 60 % is left."; empty when none runs.
QString runningTestText(const DriveSelfTests& tests);

// "A short self-test was started at 2026-12-14 20:51; it should end at about 20:53. These
// values are from before it." Empty when no test was started since the reading.
QString startedTestText(const DriveSelfTests& tests);

// The key under which a reading used again carries the test Korvane started after it (see
// DriveSelfTests::startedSinceReading); never kept in the state.
inline constexpr char startedSinceReadingKey[] = "korvane_self_test_started_since_reading";

// The newest self-test that has ended, in words short enough for the window's status bar:
// "Short self-test passed (power-on hour 1234)."; "Extended self-test failed: could not read
// part of the drive (power-on hour 1234)."; empty when the log holds none. The power-on hour tells
// one test from the next, so a reader that keeps the text sees when a new one has ended.
QString lastSelfTestText(const DriveSelfTests& tests);

// The self-test and error log sections of smartctl's answer, as Korvane keeps them: the
// self-test logs whole, the error log's count without its table of register dumps.
void keepSelfTestSections(const QJsonObject& json, QJsonObject& kept);

} // namespace korvane
