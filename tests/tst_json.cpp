// The JSON helpers under hostile nesting: parsing refuses input deeper than kMaxJsonDepth with a
// FormatError, and printing a value built deeper than that fails the same way instead of running
// out of stack.
#include "util/error.h"
#include "util/json.h"

#include <QTest>

using namespace kv;

namespace {

// Produces depth opening brackets followed by as many closing ones. For example, nested(3) is
// "[[[]]]", which is three levels deep.
QByteArray nested(int depth, char open = '[', char close = ']') {
    return QByteArray(depth, open) + QByteArray(depth, close);
}

// A value nested `depth` arrays deep, built without recursion.
Json deepValue(int depth) {
    // Starts from the innermost empty array and wraps it once per loop pass, so the result has
    // exactly depth levels. A depth of 1 is just "[]". Moving the tree into each new wrapper
    // avoids copying a growing tree.
    Json j = Json::array();
    for (int i = 1; i < depth; ++i) {
        Json outer = Json::array();
        outer.push_back(std::move(j));
        j = std::move(outer);
    }
    return j;
}

} // namespace

class TstJson : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void nestingIsBoundedWhereTextComesIn_data() {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<bool>("accepted");
        // Text exactly kMaxJsonDepth levels deep is accepted, and one level more is refused.
        QTest::newRow("at the limit") << nested(kMaxJsonDepth) << true;
        QTest::newRow("one beyond") << nested(kMaxJsonDepth + 1) << false;
        QTest::newRow("100,000 arrays") << nested(100000) << false;
        // Arrays nested under an object member are counted too, so wrapping the deep part in an
        // object does not slip past the limit.
        QTest::newRow("100,000 objects in a member")
            << QByteArray("{\"a\":" + QByteArray(100000, '[') + QByteArray(100000, ']') + "}") << false;
        // Brackets, an escaped quote and a brace inside a string literal are plain characters, so
        // this text is a single array holding one string, one level deep.
        QTest::newRow("brackets inside strings do not count")
            << QByteArray("[\"" + QByteArray(100000, '[') + "\\\"{\"]") << true;
    }
    void nestingIsBoundedWhereTextComesIn() {
        QFETCH(QByteArray, text);
        QFETCH(bool, accepted);
        if (accepted) {
            const Json j = parseJson(text);
            // Accepted text must print back byte for byte, which also requires compact output with
            // no added whitespace.
            QCOMPARE(dumpJson(j), text);
            QVERIFY(tryParseJson(text.toStdString()).has_value());
        } else {
            try {
                (void)parseJson(text);
                QFAIL("deep JSON was accepted");
            } catch (const FormatError &e) {
                // The refusal names the nesting in its message, so a deep document is told apart
                // from other malformed input.
                QVERIFY(e.text().contains(QStringLiteral("nested")));
            }
            // tryParseJson reports the same refusal as an empty optional instead of throwing.
            QVERIFY(!tryParseJson(text.toStdString()).has_value());
        }
    }

    void deepValuesAreNotPrinted() {
        // Built in code rather than parsed, so it never meets the parser's limit. The printers
        // must check the depth themselves.
        const Json deep = deepValue(100000);
        QVERIFY(jsonTooDeep(deep));
        QVERIFY_THROWS_EXCEPTION(FormatError, dumpJson(deep));
        QVERIFY_THROWS_EXCEPTION(FormatError, jsonText(deep));
        // At exactly the limit, jsonText prints the same text that nested() builds.
        const Json fine = deepValue(kMaxJsonDepth);
        QVERIFY(!jsonTooDeep(fine));
        QCOMPARE(jsonText(fine), QString::fromLatin1(nested(kMaxJsonDepth)));
    }
};

QTEST_GUILESS_MAIN(TstJson)
#include "tst_json.moc"
