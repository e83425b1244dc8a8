// SPDX-FileCopyrightText: 2026 Korvane light developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "xmltext.h"

#include <algorithm>
#include <array>
#include <optional>

namespace korvanelight {

namespace {

struct NamedEntity {
    QLatin1StringView name;
    QChar character;
};
constexpr std::array<NamedEntity, 5> namedEntities{{
    {QLatin1StringView("amp"), u'&'},
    {QLatin1StringView("lt"), u'<'},
    {QLatin1StringView("gt"), u'>'},
    {QLatin1StringView("quot"), u'"'},
    {QLatin1StringView("apos"), u'\''},
}};

// The longest reference read: "#x10FFFF" and a few leading zeros; anything longer is no
// reference this reader knows.
constexpr qsizetype longestReference = 12;

// The code point of a numeric reference's text ("#233", "#xE9"), when it names a character.
std::optional<char32_t> numericReference(QStringView reference) {
    if (reference.size() < 2 || reference.front() != u'#')
        return std::nullopt;
    const bool hex = reference.at(1) == u'x' || reference.at(1) == u'X';
    const QStringView digits = reference.sliced(hex ? 2 : 1);
    if (digits.isEmpty())
        return std::nullopt;
    char32_t value = 0;
    for (const QChar c : digits) {
        int digit = -1;
        if (c >= u'0' && c <= u'9')
            digit = c.unicode() - u'0';
        else if (hex && c >= u'a' && c <= u'f')
            digit = c.unicode() - u'a' + 10;
        else if (hex && c >= u'A' && c <= u'F')
            digit = c.unicode() - u'A' + 10;
        if (digit < 0)
            return std::nullopt;
        value = value * (hex ? 16 : 10) + char32_t(digit);
        if (value > 0x10FFFF)
            return std::nullopt;
    }
    if (value == 0 || (value >= 0xD800 && value <= 0xDFFF))
        return std::nullopt;
    return value;
}

// What the reference between "&" and ";" stands for, or nothing when it is none.
std::optional<QString> referenceText(QStringView reference) {
    for (const NamedEntity& entity : namedEntities)
        if (reference == entity.name)
            return QString(entity.character);
    if (const std::optional<char32_t> code = numericReference(reference)) {
        const char32_t codePoint = *code;
        return QString::fromUcs4(&codePoint, 1);
    }
    return std::nullopt;
}

} // namespace

QString decodeXmlText(const QString& value) {
    qsizetype amp = value.indexOf(u'&');
    if (amp < 0)
        return value;
    QString text;
    text.reserve(value.size());
    qsizetype copied = 0;
    while (amp >= 0) {
        // The ";" is looked for only as far as the longest reference reaches: searching the
        // whole rest from every "&" would make a value of many "&" take a time that grows with
        // its length squared, and hold the window for seconds.
        const QStringView after = QStringView(value).sliced(amp + 1);
        const qsizetype semicolon =
            after.first(std::min(after.size(), longestReference + 1)).indexOf(u';');
        qsizetype next = amp + 1;
        if (semicolon >= 0) {
            if (const std::optional<QString> replacement = referenceText(after.first(semicolon))) {
                text += QStringView(value).sliced(copied, amp - copied);
                text += *replacement;
                copied = amp + 1 + semicolon + 1;
                next = copied;
            }
        }
        amp = value.indexOf(u'&', next);
    }
    text += QStringView(value).sliced(copied);
    return text;
}

} // namespace korvanelight
