// The translation lookup over the compiled tables: exact matching, the English fallback, the
// placeholders of trf, the language setting and switching at run time.
#include "l10n/l10n.h"

#include <QCoreApplication>
#include <QSignalSpy>
#include <QTest>

using namespace kv;

class TstL10n : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Qt Test runs init before every test function, so each test starts from English whatever
    // language the previous one left behind.
    void init() { L10n::use(QStringLiteral("en")); }

    // Pins both the order of AppLanguage::all and each language's own name for itself; adding a
    // language means extending both lists in step.
    void theLanguages() {
        QStringList codes, names;
        for (const AppLanguage &l : AppLanguage::all()) {
            codes << l.code;
            names << l.name;
        }
        QCOMPARE(codes, QStringList({"en", "es", "it", "pt"}));
        QCOMPARE(names, QStringList({"English", "Español", "Italiano", "Português"}));
    }

    // Each row gives a stored setting, a system locale name and the expected code. "system" takes
    // the system locale's language only when it is one of the four codes, so fr_FR and the C
    // locale give en. Any other setting must equal a code exactly: "ES" and "pt_BR" do not match,
    // and unknown or empty settings also give en.
    void resolve_data() {
        QTest::addColumn<QString>("setting");
        QTest::addColumn<QString>("system");
        QTest::addColumn<QString>("code");
        QTest::newRow("system on a French system") << "system" << "fr_FR" << "en";
        QTest::newRow("system on a Spanish system") << "system" << "es_MX" << "es";
        QTest::newRow("system on a Brazilian system") << "system" << "pt_BR" << "pt";
        QTest::newRow("system without a language") << "system" << "C" << "en";
        QTest::newRow("a code") << "it" << "fr_FR" << "it";
        QTest::newRow("codes compare exactly") << "ES" << "fr_FR" << "en";
        QTest::newRow("a locale name is not a code") << "pt_BR" << "fr_FR" << "en";
        QTest::newRow("unknown") << "de" << "es_ES" << "en";
        QTest::newRow("empty") << "" << "es_ES" << "en";
    }
    void resolve() {
        QFETCH(QString, setting);
        QFETCH(QString, system);
        QFETCH(QString, code);
        // The system locale is passed in, so the rows do not depend on the machine running the
        // test.
        QCOMPARE(AppLanguage::resolve(setting, QLocale(system)), code);
    }

    // One row per language for each English source, plus an en row where the source must come back
    // as itself.
    void tellingRows_data() {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("english");
        QTest::addColumn<QString>("translated");
        // The sources contain "…" and "×", so every field is read with QString::fromUtf8 rather
        // than as Latin-1.
        const struct {
            const char *en, *es, *it, *pt;
        } rows[] = {
            {"Go back to {name}", "Volver a {name}", "Torna a {name}", "Voltar para {name}"},
            {"Checking… {done} of {total}", "Comprobando… {done} de {total}", "Controllo… {done} di {total}",
             "Verificando… {done} de {total}"},
            {"Removed \"{item}\" from {list}", "Se quitó \"{item}\" de {list}", "\"{item}\" rimosso da {list}",
             "\"{item}\" removido de {list}"},
            {"Next episode in {n}", "Siguiente episodio en {n}", "Prossimo episodio tra {n}", "Próximo episódio em {n}"},
            {"Sleep {t}", "Apagado en {t}", "Spegnimento tra {t}", "Desligar em {t}"},
            {"{n} results", "{n} resultados", "{n} risultati", "{n} resultados"},
            {"1×", "1×", "1×", "1×"},
            {"Kestrovane is a player only", "Kestrovane es solo un reproductor", "Kestrovane è solo un player",
             "O Kestrovane é apenas um player"},
        };
        for (const auto &r : rows) {
            QTest::addRow("es: %s", r.en) << "es" << QString::fromUtf8(r.en) << QString::fromUtf8(r.es);
            QTest::addRow("it: %s", r.en) << "it" << QString::fromUtf8(r.en) << QString::fromUtf8(r.it);
            QTest::addRow("pt: %s", r.en) << "pt" << QString::fromUtf8(r.en) << QString::fromUtf8(r.pt);
            QTest::addRow("en: %s", r.en) << "en" << QString::fromUtf8(r.en) << QString::fromUtf8(r.en);
        }
    }
    void tellingRows() {
        QFETCH(QString, language);
        QFETCH(QString, english);
        QFETCH(QString, translated);
        L10n::use(language);
        // kv::tr looks the English text up in the table of the language last set with L10n::use.
        QCOMPARE(kv::tr(english), translated);
    }

    // Near misses of real table entries, plus text no table holds. Each must come back unchanged
    // in every language, so lookup does no trimming, case folding or punctuation normalising, and
    // unmatched text is returned as it is.
    void onlyTheExactTextMatches_data() {
        QTest::addColumn<QString>("text");
        QTest::newRow("trailing space") << "Go back to {name} ";
        QTest::newRow("leading space") << " Go back to {name}";
        QTest::newRow("letter case") << "go back to {name}";
        QTest::newRow("three dots for the ellipsis") << "Checking... {done} of {total}";
        QTest::newRow("typographic quotes") << "Removed “{item}” from {list}";
        QTest::newRow("x for the multiplication sign") << "1x";
        QTest::newRow("a provider's category name") << "Deportes HD";
        QTest::newRow("empty") << "";
    }
    void onlyTheExactTextMatches() {
        QFETCH(QString, text);
        // English is checked last, after the three translated tables.
        for (const char *lang : {"es", "it", "pt", "en"}) {
            L10n::use(QString::fromLatin1(lang));
            QCOMPARE(kv::tr(text), text);
        }
    }

    // trf takes name and value pairs; numbers are formatted plainly, so 3 becomes "3" and 2.5
    // becomes "2.5".
    void trfFillsPlaceholders() {
        L10n::use(QStringLiteral("es"));
        QCOMPARE(trf(QStringLiteral("Go back to {name}"), {{QStringLiteral("name"), QStringLiteral("Cable Box")}}),
                 QStringLiteral("Volver a Cable Box"));
        QCOMPARE(trf(QStringLiteral("Checking… {done} of {total}"),
                     {{QStringLiteral("done"), 3}, {QStringLiteral("total"), 12}}),
                 QStringLiteral("Comprobando… 3 de 12"));
        L10n::use(QStringLiteral("en"));
        QCOMPARE(trf(QStringLiteral("{n} results"), {{QStringLiteral("n"), 3}}), QStringLiteral("3 results"));
        QCOMPARE(trf(QStringLiteral("{n} results"), {{QStringLiteral("n"), 2.5}}), QStringLiteral("2.5 results"));
        // A placeholder without a value stays.
        QCOMPARE(trf(QStringLiteral("Checking… {done} of {total}"), {{QStringLiteral("done"), 1}}),
                 QStringLiteral("Checking… 1 of {total}"));
        // A value holding a later placeholder gets it filled too; an earlier one does not.
        QCOMPARE(trf(QStringLiteral("Checking… {done} of {total}"),
                     {{QStringLiteral("done"), QStringLiteral("{total}")}, {QStringLiteral("total"), 9}}),
                 QStringLiteral("Checking… 9 of 9"));
        // Traced: filling total first gives "Checking… {done} of 9", then done inserts "{total}",
        // which is never revisited, so the pairs are applied one at a time in the caller's order
        // over the text built so far.
        QCOMPARE(trf(QStringLiteral("Checking… {done} of {total}"),
                     {{QStringLiteral("total"), 9}, {QStringLiteral("done"), QStringLiteral("{total}")}}),
                 QStringLiteral("Checking… {total} of 9"));
        // Every occurrence.
        QCOMPARE(trf(QStringLiteral("{n}/{n}"), {{QStringLiteral("n"), 4}}), QStringLiteral("4/4"));
        // From QML.
        QCOMPARE(L10n::instance().tf(QStringLiteral("Sleep {t}"), {QStringLiteral("5:00")}),
                 QStringLiteral("Sleep 5:00"));
    }

    // QML's form: values in the order the placeholders first appear in the English text, filled
    // in one pass.
    void tfFillsInTheCallersOrder_data() {
        // The language column lets one row check that the placeholders of the translated text are
        // filled from the same list.
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QVariantList>("values");
        QTest::addColumn<QString>("expected");
        // Shared by most rows; its names in first-appearance order are done, then total.
        const QString checking = QStringLiteral("Checking… {done} of {total}");
        QTest::newRow("in order") << "en" << checking << QVariantList{3, 12} << "Checking… 3 of 12";
        QTest::newRow("translated") << "es" << checking << QVariantList{3, 12} << "Comprobando… 3 de 12";
        // A value holding another placeholder's name is shown as it is, whichever comes first.
        QTest::newRow("value names a later placeholder")
            << "en" << checking << QVariantList{QStringLiteral("{total}"), 9} << "Checking… {total} of 9";
        // Traced: 3 fills done, then "{done}" fills total and stays literal, because a single pass
        // never rescans inserted text.
        QTest::newRow("value names an earlier placeholder")
            << "en" << checking << QVariantList{3, QStringLiteral("{done}")} << "Checking… 3 of {done}";
        // Even a value equal to its own placeholder is inserted as it is, with no loop.
        QTest::newRow("value names itself")
            << "en" << QStringLiteral("{n} results") << QVariantList{QStringLiteral("{n}")} << "{n} results";
        // Not alphabetical: "b" appears first.
        QTest::newRow("first appearance")
            << "en" << QStringLiteral("{b} before {a}")
            << QVariantList{QStringLiteral("B"), QStringLiteral("A")} << "B before A";
        // One value serves every occurrence of a name, so n takes 4 twice and m takes the second
        // value, 5.
        QTest::newRow("repeated") << "en" << QStringLiteral("{n}/{n} and {m}") << QVariantList{4, 5}
                                  << "4/4 and 5";
        // A placeholder with no matching value stays as written.
        QTest::newRow("missing value") << "en" << checking << QVariantList{1} << "Checking… 1 of {total}";
        // Values beyond the number of distinct placeholders are ignored.
        QTest::newRow("extra value") << "en" << QStringLiteral("{n} results") << QVariantList{2.5, 7}
                                     << "2.5 results";
        // Empty braces, a name containing a space and an unclosed brace are not placeholders, so
        // they take no value and stay in the text.
        QTest::newRow("not placeholders")
            << "en" << QStringLiteral("{} {a b} {x") << QVariantList{1} << "{} {a b} {x";
        // Only the inner "{n}" is a placeholder, and the outer braces are kept around the value.
        QTest::newRow("brace before a placeholder")
            << "en" << QStringLiteral("{{n}}") << QVariantList{QStringLiteral("v")} << "{v}";
    }
    void tfFillsInTheCallersOrder() {
        QFETCH(QString, language);
        QFETCH(QString, text);
        QFETCH(QVariantList, values);
        QFETCH(QString, expected);
        L10n::use(language);
        QCOMPARE(L10n::instance().tf(text, values), expected);
        L10n::use(QStringLiteral("en"));
    }

    // Each distinct name is listed once, in order of first appearance. Empty braces are skipped,
    // and names may hold underscores and digits.
    void placeholderNamesInOrder() {
        QCOMPARE(placeholderNames(QStringLiteral("{b} {a} {b} {} {c_1}")), QStringList({"b", "a", "c_1"}));
        QVERIFY(placeholderNames(QStringLiteral("no placeholders")).isEmpty());
    }

    // L10n::use returns true and emits languageChanged exactly once only when the current language
    // changes. Setting the same language again returns false and emits nothing.
    void switchingLanguage() {
        QSignalSpy spy(&L10n::instance(), &L10n::languageChanged);
        QVERIFY(L10n::use(QStringLiteral("es")));
        QCOMPARE(spy.count(), 1);
        QCOMPARE(L10n::current(), QStringLiteral("es"));
        QCOMPARE(L10n::locale().language(), QLocale::Spanish);
        QVERIFY(!L10n::use(QStringLiteral("es")));
        QCOMPARE(spy.count(), 1);
        // The unknown code resolves to English, which differs from the current Spanish, so it
        // counts as a change and emits a second signal.
        QVERIFY(L10n::use(QStringLiteral("xx")));  // falls back to English
        QCOMPARE(L10n::current(), QStringLiteral("en"));
        QCOMPARE(spy.count(), 2);
        // After the fallback the Spanish entry no longer applies and the source comes back
        // untranslated.
        QCOMPARE(kv::tr(QStringLiteral("Sleep {t}")), QStringLiteral("Sleep {t}"));
    }

    // The one-argument resolve reads the machine's own locale, so the assertions hold whatever
    // that locale is.
    void systemResolvingToTheSameLanguageChangesNothing() {
        const QString systemCode = AppLanguage::resolve(QStringLiteral("system"));
        // Moves off English first, so the later switch to "system" is a real change unless the
        // system itself resolves to it.
        QVERIFY(L10n::use(QStringLiteral("it")) || systemCode == QLatin1String("it"));
        L10n::use(QStringLiteral("system"));
        // current reports the resolved code, never the word "system".
        QCOMPARE(L10n::current(), systemCode);
        // Once "system" has been applied, naming its resolved code directly changes nothing.
        QVERIFY(!L10n::use(systemCode));
    }

    void qmlTextsSeeTheSameTable() {
        // QML looks texts up with qsTranslate in the same context, through the application's
        // translator, which follows the language.
        L10n::use(QStringLiteral("pt"));
        // L10n::context is the translation context that the installed translator answers in for
        // the current language.
        QCOMPARE(QCoreApplication::translate(L10n::context, "Sleep {t}"), QStringLiteral("Desligar em {t}"));
        QCOMPARE(L10n::instance().t(QStringLiteral("Sleep {t}")), QStringLiteral("Desligar em {t}"));
        L10n::use(QStringLiteral("en"));
        // With English selected the translator gives back the source text.
        QCOMPARE(QCoreApplication::translate(L10n::context, "Sleep {t}"), QStringLiteral("Sleep {t}"));
    }
};

// A console-only application object is enough here, and QCoreApplication::translate needs one to
// exist.
QTEST_GUILESS_MAIN(TstL10n)
#include "tst_l10n.moc"
