/*
 * Compares compactJson with Qt's own compact writer, byte for byte, on every JSON object among the
 * fixtures and on hand-made edge cases. The expected text is never written down: Qt produces it
 * during the test.
 */
#include "state/compactjson.h"

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QTest>

#include <cmath>

using namespace korvane;

// The state files are written by our own writer: they must stay what Qt's writer made of the
// same object, so that files written before and after read the same and compare equal.
class CompactJsonTest : public QObject {
    Q_OBJECT

private slots:
    void writesWhatQtWrites_data() {
        QTest::addColumn<QJsonObject>("object");
        const QDir fixtures(QStringLiteral(FIXTURES_DIR));
        // New fixtures join by themselves. A document with another root than an object is passed
        // over, since compactJson takes an object.
        for (const QString& name : fixtures.entryList({QStringLiteral("*.json")})) {
            QFile file(fixtures.filePath(name));
            QVERIFY(file.open(QIODevice::ReadOnly));
            const QJsonDocument document = QJsonDocument::fromJson(file.readAll());
            if (document.isObject())
                QTest::newRow(qPrintable(name)) << document.object();
        }
        const auto parsed = [](const char* text) {
            return QJsonDocument::fromJson(QByteArray(text)).object();
        };
        QTest::newRow("escapes") << parsed("{\"a\\\"b\":\"\\u0001\\u001f\\b\\f\\n\\r\\t\\\"\\\\/"
                                           "\\u007f\",\"c\\u0000\":\"\\u0000\"}");
        QTest::newRow("beyond ASCII, lone surrogates")
            << parsed("{\"s\":\"\\ud800x\\udc00\\ud83d\\ude00\\u00e9\\u20ac\\udbff\",\"\\udfff\":"
                      "\"\\u07ff\"}");
        // Some of these sit on the edge of a number type: 9007199254740993 is 2^53 + 1, which a
        // double cannot hold, and 9223372036854775808 is one more than the largest qint64.
        QTest::newRow("numbers as parsed")
            << parsed("{\"n\":[0,-1,9007199254740993,-9223372036854775808,9223372036854775808,"
                      "1e300,1.5,-0.0,1E2,123456789012345678901234567890,0.1,2.5e-8]}");
        QTest::newRow("empty and nested") << parsed(
            "{\"a\":{},\"b\":[],\"c\":[[],{},[{\"x\":[null]}]],\"d\":null,\"e\":true,\"f\":false}");
        QTest::newRow("nothing") << QJsonObject();
        // Built in code because JSON text cannot express a NaN or an infinity, and to have
        // 88000000 once as a double and once as an integer.
        QTest::newRow("numbers as stored")
            << QJsonObject{{QStringLiteral("whole double"), 88000000.0},
                           {QStringLiteral("whole integer"), qint64(88000000)},
                           {QStringLiteral("int"), 7},
                           {QStringLiteral("not a number"), std::nan("")},
                           {QStringLiteral("infinite"), HUGE_VAL},
                           {QStringLiteral("large"), 1e21},
                           {QStringLiteral("small"), 1e-7},
                           {QStringLiteral("fraction"), 500107862016.25},
                           {QStringLiteral("lowest"), std::numeric_limits<qint64>::min()}};
    }
    void writesWhatQtWrites() {
        QFETCH(QJsonObject, object);
        // Both sides are byte arrays, so key order, escapes and number format all count.
        QCOMPARE(compactJson(object), QJsonDocument(object).toJson(QJsonDocument::Compact));
    }
};

QTEST_GUILESS_MAIN(CompactJsonTest)
#include "compactjson_test.moc"
