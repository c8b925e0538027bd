#pragma once
// Option-button groups held as arrays: each group has a parent of its own, so its
// buttons exclude each other.

#include <QRadioButton>

#include <array>
#include <optional>

namespace orv::studio {

// The first chosen option, in index order.
template <size_t N>
std::optional<int> chosenOption(const std::array<QRadioButton *, N> &group)
{
    for (size_t i = 0; i < N; ++i)
        if (group[i]->isChecked())
            return int(i);
    return std::nullopt;
}

// Chooses one option, or clears the whole group.
template <size_t N>
void chooseOption(const std::array<QRadioButton *, N> &group, std::optional<int> index)
{
    if (index && *index >= 0 && *index < int(N)) {
        group[*index]->setChecked(true);
        return;
    }
    for (QRadioButton *button : group) {
        button->setAutoExclusive(false);
        button->setChecked(false);
        button->setAutoExclusive(true);
    }
}

} // namespace orv::studio
