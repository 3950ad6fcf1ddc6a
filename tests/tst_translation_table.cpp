// The translation table (src/core/l10n/strings.json) against the agreed list of English keys
// (tests/fixtures/l10n/keys.txt, one JSON string per line): same keys in the same order, a
// Spanish, Italian and Portuguese text for each, placeholders, line breaks and the spaces at
// either end kept, and the rows whose wording is fixed.
#include <QFile>
#include <QPair>
#include <QRegularExpression>
#include <QSet>
#include <QTest>

#include <nlohmann/json.hpp>

#include <algorithm>

namespace {

using Json = nlohmann::json;

// Checks the translation table against the agreed key list. initTestCase reads both files once
// into members and records any read or shape failure as text instead of failing. Each test first
// checks that the text it depends on is empty, so a broken file fails every dependent test with
// the same message. The key list is checked on its own, then the table's English column position
// by position, then each language column against the English form, and last a few rows against
// exact wording. Both paths are string literals built from KV_FIXTURES_DIR, which the build must
// define.
const QString kTablePath = QStringLiteral(KV_FIXTURES_DIR "/../../src/core/l10n/strings.json");
const QString kKeysPath = QStringLiteral(KV_FIXTURES_DIR "/l10n/keys.txt");
// The codes both name the data-driven rows and pick a column through Entry::in.
const char *const kLanguages[] = {"es", "it", "pt"};

// Passes the byte count, so the whole UTF-8 content converts, embedded NUL bytes and non-ASCII
// text included.
QString fromStd(const std::string &s) { return QString::fromUtf8(s.data(), qsizetype(s.size())); }

// Returns the whole file, or an empty array with *error set when it cannot be opened. On success
// error is left untouched, so callers must pass an empty string and test it afterwards.
QByteArray readFile(const QString &path, QString *error)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) {
        *error = QStringLiteral("cannot read %1").arg(path);
        return {};
    }
    return f.readAll();
}

// Each non-empty line must parse as one JSON string, which lets a key carry an escaped line break
// or keep its edge blanks. Parsing runs without exceptions, so a bad line yields a discarded
// value, fails is_string and ends the read with an empty list. An unreadable file splits into a
// single empty line that is skipped, so the result is empty with readFile's error set.
QStringList readKeys(QString *error)
{
    QStringList keys;
    const QList<QByteArray> lines = readFile(kKeysPath, error).split('\n');
    for (const QByteArray &line : lines) {
        if (line.isEmpty())
            continue;
        const Json key = Json::parse(line.toStdString(), nullptr, false);
        if (!key.is_string()) {
            *error = QStringLiteral("key list line is not a JSON string: %1").arg(QString::fromUtf8(line));
            return {};
        }
        keys << fromStd(key.get<std::string>());
    }
    return keys;
}

// One table row: the English key and its three translations.
struct Entry {
    QString en, es, it, pt;
    // Any code other than "es" or "it" selects the Portuguese text.
    QString in(const char *lang) const
    {
        return qstrcmp(lang, "es") == 0 ? es : qstrcmp(lang, "it") == 0 ? it : pt;
    }
};

// Reads the table; any entry that is not an object of exactly the four string members is an
// error.
QList<Entry> readTable(QString *error)
{
    QList<Entry> out;
    // readFile reports failure only through error, so error must be empty on entry for this test
    // to mean the read failed.
    const QByteArray bytes = readFile(kTablePath, error);
    if (!error->isEmpty())
        return {};
    Json doc;
    try {
        doc = Json::parse(bytes.toStdString());
    } catch (const Json::exception &e) {
        *error = QStringLiteral("the table is not valid JSON: %1").arg(QString::fromUtf8(e.what()));
        return {};
    }
    if (!doc.is_array()) {
        *error = QStringLiteral("the table is not a JSON array");
        return {};
    }
    for (size_t i = 0; i < doc.size(); ++i) {
        const Json &o = doc[i];
        // The size of 4 together with the four contains checks rejects any extra member, such as
        // an added "fr", as well as a missing one.
        const bool shaped = o.is_object() && o.size() == 4 && o.contains("en") && o.contains("es")
            && o.contains("it") && o.contains("pt") && o["en"].is_string() && o["es"].is_string()
            && o["it"].is_string() && o["pt"].is_string();
        if (!shaped) {
            *error = QStringLiteral("entry %1 is not {en, es, it, pt} with string values: %2")
                         .arg(i + 1)
                         .arg(fromStd(o.dump()));
            return {};
        }
        // Entries keep the file's order; sameKeysInSameOrder relies on that order.
        out << Entry{fromStd(o["en"]), fromStd(o["es"]), fromStd(o["it"]), fromStd(o["pt"])};
    }
    return out;
}

QSet<QString> placeholders(const QString &text)
{
    // A placeholder is a brace-wrapped identifier, so "{done}" counts but "{1}" and "{ name }" do
    // not. The expression is compiled once and reused.
    static const QRegularExpression re(QStringLiteral("\\{[A-Za-z_][A-Za-z0-9_]*\\}"));
    // A set ignores order and repeats, so a translation may move a placeholder, as "\"{item}\"
    // rimosso da {list}" does, but may not drop one or add another.
    QSet<QString> names;
    for (auto it = re.globalMatch(text); it.hasNext();)
        names.insert(it.next().captured());
    return names;
}

// Blanks at the start and at the end: texts joined from pieces rely on them.
QPair<int, int> edgeSpaces(const QString &text)
{
    int lead = 0, trail = 0;
    while (lead < text.size() && text.at(lead) == QLatin1Char(' '))
        ++lead;
    // The trailing scan stops at the blanks already counted as leading, so an all-blank text like
    // "   " gives {3, 0} rather than {3, 3}. Only spaces are counted, not tabs.
    while (trail < text.size() - lead && text.at(text.size() - 1 - trail) == QLatin1Char(' '))
        ++trail;
    return {lead, trail};
}

// A text as it reads in the key list, for failure messages.
QString shown(const QString &text)
{
    // Works on a copy and writes each line break as \n, so a failure message stays on one line; no
    // other character is escaped.
    return QStringLiteral("\"%1\"").arg(QString(text).replace(QLatin1Char('\n'), QLatin1String("\\n")));
}

} // namespace

// initTestCase runs before the other slots and fills the members; the tests read them without
// reloading.
class TranslationTableTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void agreedKeyList();
    void sameKeysInSameOrder();
    void everyTranslationKeepsItsKeysForm_data();
    void everyTranslationKeepsItsKeysForm();
    void fixedWordingRows_data();
    void fixedWordingRows();

private:
    // Filled once by initTestCase; an empty error string means the matching list loaded.
    QStringList m_keys;
    QList<Entry> m_table;
    QString m_keysError, m_tableError;
};

void TranslationTableTest::initTestCase()
{
    m_keys = readKeys(&m_keysError);
    m_table = readTable(&m_tableError);
}

// Guards the fixture itself: a damaged or hand-edited key list would make every other check
// compare against the wrong thing.
void TranslationTableTest::agreedKeyList()
{
    QVERIFY2(m_keysError.isEmpty(), qPrintable(m_keysError));
    const QStringList &keys = m_keys;
    // The counts pin the fixture: 1022 keys, all distinct because the set keeps the same size, 61
    // with at least one placeholder and 4 with a line break.
    QCOMPARE(keys.size(), 1022);
    QCOMPARE(QSet<QString>(keys.begin(), keys.end()).size(), 1022);
    int withPlaceholders = 0, withBreaks = 0;
    for (const QString &k : keys) {
        withPlaceholders += placeholders(k).isEmpty() ? 0 : 1;
        withBreaks += k.contains(QLatin1Char('\n')) ? 1 : 0;
    }
    QCOMPARE(withPlaceholders, 61);
    QCOMPARE(withBreaks, 4);
    // The key with two trailing blanks must be present and its trimmed form absent, which shows
    // the list's edge blanks were not stripped.
    QVERIFY(keys.contains(QStringLiteral("Enter the PIN  ")));
    QVERIFY(!keys.contains(QStringLiteral("Enter the PIN")));
}

void TranslationTableTest::sameKeysInSameOrder()
{
    QVERIFY2(m_keysError.isEmpty(), qPrintable(m_keysError));
    QVERIFY2(m_tableError.isEmpty(), qPrintable(m_tableError));
    const QList<Entry> &table = m_table;
    const QStringList &keys = m_keys;
    // The common prefix is compared first, so the first differing position is reported with both
    // texts. The size comparison after it catches rows added or missing at the end.
    for (int i = 0; i < qMin(table.size(), keys.size()); ++i) {
        QVERIFY2(table[i].en == keys[i],
                 qPrintable(QStringLiteral("entry %1 is %2, expected %3")
                                .arg(i + 1)
                                .arg(shown(table[i].en), shown(keys[i]))));
    }
    QCOMPARE(table.size(), keys.size());
}

void TranslationTableTest::everyTranslationKeepsItsKeysForm_data()
{
    QTest::addColumn<QString>("lang");
    // One data row per language, named by its code, e.g. "es".
    for (const char *lang : kLanguages)
        QTest::newRow(lang) << QString::fromLatin1(lang);
}

// Every entry of one language: a text that is not blank, the key's placeholders and no
// others, as many line breaks as the key, and the key's blanks at either end.
void TranslationTableTest::everyTranslationKeepsItsKeysForm()
{
    QFETCH(QString, lang);
    QVERIFY2(m_tableError.isEmpty(), qPrintable(m_tableError));
    const QList<Entry> &table = m_table;
    // Stops an empty table from passing the loop below without checking anything.
    QVERIFY(!table.isEmpty());

    // Entry::in takes a C string, so the code is converted once and kept alive for the whole loop.
    const QByteArray code = lang.toLatin1();
    QStringList faults;
    // All faults of the language are gathered before failing, instead of stopping at the first.
    for (const Entry &e : table) {
        const QString t = e.in(code.constData());
        // With trimmed(), a text made only of blanks or line breaks also counts as missing.
        if (t.trimmed().isEmpty())
            faults << QStringLiteral("%1: no translation").arg(shown(e.en));
        if (placeholders(t) != placeholders(e.en))
            faults << QStringLiteral("%1: placeholders differ in %2").arg(shown(e.en), shown(t));
        if (t.count(QLatin1Char('\n')) != e.en.count(QLatin1Char('\n')))
            faults << QStringLiteral("%1: line breaks differ in %2").arg(shown(e.en), shown(t));
        if (edgeSpaces(t) != edgeSpaces(e.en))
            faults << QStringLiteral("%1: leading or trailing blanks differ in %2").arg(shown(e.en), shown(t));
    }
    // Only the first ten faults are printed, so a wholly untranslated column still gives a
    // readable message.
    QVERIFY2(faults.isEmpty(), qPrintable(faults.mid(0, 10).join(QLatin1Char('\n'))));
}

void TranslationTableTest::fixedWordingRows_data()
{
    // Each row gives a key and the exact Spanish, Italian and Portuguese text it must have.
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("es");
    QTest::addColumn<QString>("it");
    QTest::addColumn<QString>("pt");

    QTest::newRow("go back") << QStringLiteral("Go back to {name}") << QStringLiteral("Volver a {name}")
                             << QStringLiteral("Torna a {name}") << QStringLiteral("Voltar para {name}");
    QTest::newRow("checking") << QStringLiteral("Checking… {done} of {total}")
                              << QStringLiteral("Comprobando… {done} de {total}")
                              << QStringLiteral("Controllo… {done} di {total}")
                              << QStringLiteral("Verificando… {done} de {total}");
    QTest::newRow("removed") << QStringLiteral("Removed \"{item}\" from {list}")
                             << QStringLiteral("Se quitó \"{item}\" de {list}")
                             << QStringLiteral("\"{item}\" rimosso da {list}")
                             << QStringLiteral("\"{item}\" removido de {list}");
    QTest::newRow("next episode") << QStringLiteral("Next episode in {n}")
                                  << QStringLiteral("Siguiente episodio en {n}")
                                  << QStringLiteral("Prossimo episodio tra {n}")
                                  << QStringLiteral("Próximo episódio em {n}");
    QTest::newRow("sleep") << QStringLiteral("Sleep {t}") << QStringLiteral("Apagado en {t}")
                           << QStringLiteral("Spegnimento tra {t}") << QStringLiteral("Desligar em {t}");
    QTest::newRow("results") << QStringLiteral("{n} results") << QStringLiteral("{n} resultados")
                             << QStringLiteral("{n} risultati") << QStringLiteral("{n} resultados");
    // The text is the same in every language; it still passes the form checks because its blanks,
    // breaks and placeholders match.
    QTest::newRow("speed") << QStringLiteral("1×") << QStringLiteral("1×") << QStringLiteral("1×")
                           << QStringLiteral("1×");
    QTest::newRow("player only") << QStringLiteral("Kestrovane is a player only")
                                 << QStringLiteral("Kestrovane es solo un reproductor")
                                 << QStringLiteral("Kestrovane è solo un player")
                                 << QStringLiteral("O Kestrovane é apenas um player");
}

void TranslationTableTest::fixedWordingRows()
{
    QFETCH(QString, key);
    QFETCH(QString, es);
    QFETCH(QString, it);
    QFETCH(QString, pt);
    QVERIFY2(m_tableError.isEmpty(), qPrintable(m_tableError));
    const QList<Entry> &table = m_table;
    // Takes the first entry with that English text; agreedKeyList checks that the keys are
    // distinct.
    const auto found = std::find_if(table.begin(), table.end(), [&](const Entry &e) { return e.en == key; });
    QVERIFY2(found != table.end(), qPrintable(QStringLiteral("%1 is not in the table").arg(shown(key))));
    QCOMPARE(found->es, es);
    QCOMPARE(found->it, it);
    QCOMPARE(found->pt, pt);
}

// Runs the tests under a QCoreApplication, since no GUI is needed.
QTEST_GUILESS_MAIN(TranslationTableTest)
#include "tst_translation_table.moc"
