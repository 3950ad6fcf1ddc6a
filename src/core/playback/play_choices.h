#pragma once
#include <QString>
#include <optional>

namespace kv {

// Choices for one play; none means "as in the settings".
struct PlayChoices {
    std::optional<QString> audioLang;
    std::optional<QString> subLang;
    std::optional<bool> subsOn;
    std::optional<double> speed;
    bool operator==(const PlayChoices &o) const = default;
};

} // namespace kv
