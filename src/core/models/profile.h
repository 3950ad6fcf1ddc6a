#pragma once
#include "util/json.h"

#include <QString>
#include <optional>

namespace kv {

struct Profile {
    QString id;
    QString name;
    bool kids = false;
    bool locked = false;
    bool ownSettings = false;

    Json toJson() const;
    // Throws FormatError when "id" or "name" is missing or not text, or a flag is not a boolean.
    static Profile fromJson(const Json &j);

    // Fields left out of a designated initializer stay unchanged.
    struct Changes {
        std::optional<QString> name = {};
        std::optional<bool> kids = {};
        std::optional<bool> locked = {};
        std::optional<bool> ownSettings = {};
    };
    // The id never changes.
    Profile copyWith(const Changes &c) const;
};

} // namespace kv
