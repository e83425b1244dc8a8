// SPDX-FileCopyrightText: 2026 Korvane light developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "levelcolour.h"

#include "common/sharedfacts.h"

#include <QGuiApplication>
#include <QPalette>

namespace korvanelight {

namespace {
// Turns a drive's readings and its report's colour cell into the colours and words the window
// shows. A reading is put in a band, and the band with its sense picks one table row, from which
// both LevelColour and levelWords answer. A report colour becomes a verdict first, and the verdict
// is then looked up for its colour. The tables are constant, so no call depends on an earlier one.
enum class LevelBand { Low, Middle, High };

// Each limit belongs to the band above it: with 50 and 58, 49 is Low, 50 and 57 are Middle, 58 is
// High.
LevelBand levelBand(int reading) {
    if (reading < shared::warmFrom) {
        return LevelBand::Low;
    }
    return reading < shared::hotFrom ? LevelBand::Middle : LevelBand::High;
}

// One row per band and sense: its colour and its word, so that the two cannot disagree.
struct LevelForm {
    LevelSense sense;
    LevelBand band;
    const QColor& colour;
    const char* word;
};

const LevelForm levelForms[] = {
    {LevelSense::Temperature, LevelBand::Low, Colours::Lime, "cool"},
    {LevelSense::Temperature, LevelBand::Middle, Colours::Yellow, "warm"},
    {LevelSense::Temperature, LevelBand::High, Colours::Red, "hot"},
    {LevelSense::Performance, LevelBand::Low, Colours::Red, "low"},
    {LevelSense::Performance, LevelBand::Middle, Colours::Yellow, "reduced"},
    {LevelSense::Performance, LevelBand::High, Colours::Lime, "good"},
};

const LevelForm& levelForm(int reading, LevelSense sense) {
    const LevelBand band = levelBand(reading);
    for (const LevelForm& form : levelForms) {
        if (form.sense == sense && form.band == band) {
            return form;
        }
    }
    // The table must keep a row for every pair of sense and band: a new enumerator without its
    // rows would reach this point, which is undefined behaviour.
    Q_UNREACHABLE();
}

// The report's colour cell read as the window reads it: only the good and the warning colour
// as they stand; any other text, grey and misspelt ones included, as red.
Verdict colourVerdict(const QString& reportColour) {
    const std::optional<Verdict> verdict = shared::verdictOfColour(reportColour);
    // An empty optional equals neither verdict, so it falls through to Critical and is never
    // dereferenced.
    return verdict == Verdict::Good || verdict == Verdict::Warning ? *verdict : Verdict::Critical;
}

// The description's colour for each verdict the report's colour can give.
const std::pair<Verdict, const QColor&> verdictColours[] = {
    {Verdict::Good, Colours::Lime},
    {Verdict::Warning, Colours::Yellow},
    {Verdict::Critical, Colours::Red},
};
} // namespace

QColor Colours::grayText() {
    return QGuiApplication::palette().color(QPalette::Disabled, QPalette::Text);
}

QColor LevelColour(int reading, LevelSense sense) {
    return levelForm(reading, sense).colour;
}

QString levelWords(int reading, LevelSense sense) {
    const QString unit =
        sense == LevelSense::Temperature ? QStringLiteral("\u00B0C") : QStringLiteral("%");
    const LevelForm& form = levelForm(reading, sense);
    QString range;
    switch (form.band) {
    case LevelBand::Low:
        // Readings are whole numbers, so the band ends one below the next limit: 50 gives "49 °C
        // or less".
        range = QStringLiteral("%1 %2 or less").arg(shared::warmFrom - 1).arg(unit);
        break;
    case LevelBand::Middle:
        range =
            QStringLiteral("%1 to %2 %3").arg(shared::warmFrom).arg(shared::hotFrom - 1).arg(unit);
        break;
    case LevelBand::High:
        range = QStringLiteral("%1 %2 or more").arg(shared::hotFrom).arg(unit);
        break;
    }
    return QLatin1String(form.word) + QStringLiteral(", ") + range;
}

Verdict verdictOf(const QString& reportColour, const QString& health) {
    // Tested before the colour, so a "?" drive is Unknown even when its cell holds the good
    // colour.
    if (health == QLatin1String("?")) {
        return Verdict::Unknown;
    }
    return colourVerdict(reportColour);
}

QColor verdictLampColour(Verdict verdict) {
    for (const auto& [known, colour] : verdictColours) {
        if (known == verdict) {
            return colour;
        }
    }
    // Unknown has no row in the table and ends here, which leaves its lamp unfilled.
    return Colours::None;
}

QColor memoColourFor(const QString& reportColour) {
    return verdictLampColour(colourVerdict(reportColour));
}

QString verdictShownWord(Verdict verdict) {
    return shared::verdictCapitalised(verdict);
}

QString colourWord(const QColor& colour) {
    // Must come first: an invalid colour matches no named one and would otherwise be called grey.
    if (!colour.isValid()) {
        return QStringLiteral("no colour");
    }
    const std::pair<const QColor&, const char*> named[] = {
        {Colours::Lime, "green"}, {Colours::Yellow, "yellow"}, {Colours::Red, "red"}};
    for (const auto& [known, word] : named) {
        // Only an exact match counts; a slightly different green is called grey.
        if (colour == known) {
            return QLatin1String(word);
        }
    }
    return QStringLiteral("grey");
}

} // namespace korvanelight
