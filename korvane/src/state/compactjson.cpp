#include "state/compactjson.h"

#include <QCborArray>
#include <QCborMap>

#include <charconv>
#include <string>

namespace korvane {

namespace {

void writeValue(const QCborValue& value, std::string& out);

char hexDigit(unsigned digit) {
    return char(digit < 10 ? '0' + digit : 'a' + digit - 10);
}

void writeEscape(char16_t unit, std::string& out) {
    const char escape[] = {'\\',
                           'u',
                           hexDigit((unit >> 12) & 0xf),
                           hexDigit((unit >> 8) & 0xf),
                           hexDigit((unit >> 4) & 0xf),
                           hexDigit(unit & 0xf)};
    out.append(escape, sizeof escape);
}

// As JSON asks, and as Qt writes it: the quote, the backslash and the control characters
// escaped (the usual ones by their letter), the rest in UTF-8; a surrogate without its pair,
// which UTF-8 cannot hold, as its escaped code.
void writeString(const QString& text, std::string& out) {
    out.push_back('"');
    const char16_t* c = reinterpret_cast<const char16_t*>(text.constData());
    const char16_t* const end = c + text.size();
    while (c != end) {
        const char16_t* plain = c;
        while (plain != end && *plain >= 0x20 && *plain < 0x80 && *plain != '"' && *plain != '\\')
            ++plain;
        // What needs no escape, in one piece: nearly every string is only that.
        const size_t at = out.size();
        out.resize(at + size_t(plain - c));
        for (char* to = out.data() + at; c != plain; ++c)
            *to++ = char(*c);
        if (c == end)
            break;
        const char16_t unit = *c++;
        if (unit < 0x80) {
            switch (unit) {
            case '"':
                out.append("\\\"", 2);
                break;
            case '\\':
                out.append("\\\\", 2);
                break;
            case '\b':
                out.append("\\b", 2);
                break;
            case '\f':
                out.append("\\f", 2);
                break;
            case '\n':
                out.append("\\n", 2);
                break;
            case '\r':
                out.append("\\r", 2);
                break;
            case '\t':
                out.append("\\t", 2);
                break;
            default:
                writeEscape(unit, out);
            }
        } else if (unit < 0x800) {
            out.push_back(char(0xc0 | (unit >> 6)));
            out.push_back(char(0x80 | (unit & 0x3f)));
        } else if (!QChar::isSurrogate(unit)) {
            out.push_back(char(0xe0 | (unit >> 12)));
            out.push_back(char(0x80 | ((unit >> 6) & 0x3f)));
            out.push_back(char(0x80 | (unit & 0x3f)));
        } else if (QChar::isHighSurrogate(unit) && c != end && QChar::isLowSurrogate(*c)) {
            const char32_t point = QChar::surrogateToUcs4(unit, *c++);
            out.push_back(char(0xf0 | (point >> 18)));
            out.push_back(char(0x80 | ((point >> 12) & 0x3f)));
            out.push_back(char(0x80 | ((point >> 6) & 0x3f)));
            out.push_back(char(0x80 | (point & 0x3f)));
        } else {
            writeEscape(unit, out);
        }
    }
    out.push_back('"');
}

void writeInteger(qint64 number, std::string& out) {
    char digits[24];
    const auto written = std::to_chars(digits, digits + sizeof digits, number);
    out.append(digits, written.ptr - digits);
}

void writeMap(const QCborMap& map, std::string& out) {
    out.push_back('{');
    bool first = true;
    for (auto it = map.cbegin(); it != map.cend(); ++it) {
        if (!first)
            out.push_back(',');
        first = false;
        writeString(it.key().toString(), out);
        out.push_back(':');
        writeValue(it.value(), out);
    }
    out.push_back('}');
}

void writeArray(const QCborArray& array, std::string& out) {
    out.push_back('[');
    bool first = true;
    for (const QCborValue& value : array) {
        if (!first)
            out.push_back(',');
        first = false;
        writeValue(value, out);
    }
    out.push_back(']');
}

void writeValue(const QCborValue& value, std::string& out) {
    switch (value.type()) {
    case QCborValue::False:
        out.append("false", 5);
        break;
    case QCborValue::True:
        out.append("true", 4);
        break;
    case QCborValue::Integer:
        writeInteger(value.toInteger(), out);
        break;
    case QCborValue::Double: {
        const double number = value.toDouble();
        if (qIsFinite(number))
            out.append(QByteArray::number(number, 'g', QLocale::FloatingPointShortest).constData());
        else
            out.append("null", 4);
        break;
    }
    case QCborValue::String:
        writeString(value.toString(), out);
        break;
    case QCborValue::Array:
        writeArray(value.toArray(), out);
        break;
    case QCborValue::Map:
        writeMap(value.toMap(), out);
        break;
    default:
        out.append("null", 4);
        break;
    }
}

} // namespace

QByteArray compactJson(const QJsonObject& object) {
    // Written into a standard string, whose appends are inline, and copied once at the end.
    std::string out;
    out.reserve(4096);
    writeMap(QCborMap::fromJsonObject(object), out);
    return QByteArray(out.data(), qsizetype(out.size()));
}

} // namespace korvane
