#pragma once

#include "OperationsFilter.h"

#include <QString>
#include <optional>

// What the filter form tells the history when the user confirms it.
class FilterViewControllerDelegate {
public:
    virtual ~FilterViewControllerDelegate() = default;
    virtual void applyFilter(OperationsFilter filterType, const std::optional<QString> &startDate,
                             const std::optional<QString> &finishDate) = 0;
};
