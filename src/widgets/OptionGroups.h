#pragma once
// Option-button groups held as arrays or lists: each group has a parent of its own, so
// its buttons exclude each other.

#include <QRadioButton>

#include <iterator>
#include <optional>

namespace orv::widgets {

// The first chosen option, in index order.
template <class Group>
std::optional<int> chosenOption(const Group &group)
{
    for (int i = 0; i < int(std::size(group)); ++i)
        if (group[i]->isChecked())
            return i;
    return std::nullopt;
}

// Chooses one option, or clears the whole group.
template <class Group>
void chooseOption(const Group &group, std::optional<int> index)
{
    if (index && *index >= 0 && *index < int(std::size(group))) {
        group[*index]->setChecked(true);
        return;
    }
    for (QRadioButton *button : group) {
        button->setAutoExclusive(false);
        button->setChecked(false);
        button->setAutoExclusive(true);
    }
}

} // namespace orv::widgets
