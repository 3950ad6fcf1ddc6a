#pragma once
// Language detection from category and item names, against a fixed table of 34 languages: a code
// before a separator ("EN | News"), a tag in brackets ("(VOSTFR)"), a marker word ("Dublado"), or
// at least a country.
#include "models/media.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QStringView>
#include <functional>
#include <optional>
#include <utility>

namespace kv {

struct Country;

struct Language {
    QString code;        // ISO 639-1, two lower-case letters
    QString name;        // English name
    QStringList aliases; // lower-case codes, names and marker words
};

// An item's category name (empty when it has none); supplied by the caller. It depends only on
// the item's kind and category id, so the filters ask it once per category within a call.
using CategoryNameOf = std::function<QString(const MediaItem &)>;

// The 34 languages in table order. The entries live for the whole process.
const QList<Language> &languages();

// The language with that code, or nullptr.
const Language *languageByCode(QStringView code);

// The language spoken in a country, or nullptr (Belgium, Switzerland and Malaysia have none).
const Language *languageOfCountry(const Country &country);

// The language a text names, or nullptr.
const Language *languageOf(QStringView text);
inline const Language *languageOf(const QString &text) {
    return languageOf(QStringView(text));
}

// The language of an item: that of its category name when the name tells one, else that of the
// item's own name. Category names are judged once for the life of the process (the memory starts
// over past 4,000 names), item names once per item object. Meant for one thread (the UI loop).
std::optional<QString> languageCodeOf(const MediaItem &item, const QString &categoryName);

// The two halves of languageCodeOf: the language of a category name (remembered as above) and
// the language of an item's own name (once per item object).
std::optional<QString> categoryLanguageCode(const QString &categoryName);
std::optional<QString> nameLanguageCode(const MediaItem &item);

// The table's name for a code, or the code itself when the table has none.
QString languageName(const QString &code);

// The languages of a list with their numbers of items, the most frequent first (equal counts in
// order of first appearance).
QList<std::pair<const Language *, int>> languagesIn(const ItemList &items,
                                                    const CategoryNameOf &categoryName);

} // namespace kv
