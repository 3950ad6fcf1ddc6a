#pragma once
// Country detection from category and channel names, against a fixed table of 53 countries.
// Providers mark a country as a code in brackets ("[FR] Cinema"), a code before a separator
// ("UK | Sports") or the country's name ("Germany HD").
#include "models/media.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QStringView>

namespace kv {

struct Country {
    QString code;        // ISO 3166-1 alpha-2, upper case
    QString name;        // English name
    double longitude;    // a point inside the country, east positive
    double latitude;     // north positive
    QStringList aliases; // lower-case codes and names
};

// The 53 countries in table order. The entries live for the whole process.
const QList<Country> &countries();

// The country with that code (upper case), or nullptr.
const Country *countryByCode(QStringView code);

// The country a category or channel name names, or nullptr.
const Country *countryOf(QStringView text);
inline const Country *countryOf(const QString &text) {
    return countryOf(QStringView(text));
}

// countryOf of the item's name, computed once per item object.
const Country *nameCountryOf(const MediaItem &item);

// The category name without its country part; "General" when nothing else is left.
QString categoryLabel(const QString &categoryName);

struct CountryGroup {
    const Country *country;
    ItemList channels; // in catalogue order
};

// The live channels grouped by the country of their category (or, failing that, of their name),
// the largest group first; channels without a country are left out.
QList<CountryGroup> groupByCountry(const Catalog &catalog);

} // namespace kv
