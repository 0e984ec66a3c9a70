#pragma once

#include "resources/resource_definition.h"

#include <QColor>
#include <QString>
#include <QVariant>

#include <optional>

// The text of a plain list cell: "—" for no value or a blank text; for a
// currency column a number in its text is shown as toman ("۱۲٬۵۰۰ تومان"), for
// a number column grouped in Persian digits; anything else as it stands. A
// text that starts in Persian is wrapped in a right-to-left isolate
// (keepTextDirection) so that it reads the same in a left-to-right interface.
QString formatCellValue(const QVariant& value, ColumnType type);

// The colour of a row action's button in the grid: its own colour, else its
// tone's (edit blue, danger red, send teal, any other grey).
QColor gridActionColor(ActionTone tone, const std::optional<QColor>& color);
template <typename Row>
QColor gridActionColor(const RowAction<Row>& action)
{
    return gridActionColor(action.tone, action.color);
}

// The colour of an action button of the card list: the action's own colour
// when it has one (as in the grid), else its tone's (edit orange, danger red,
// view blue, pay green, back deep orange, any other blue grey).
QColor cardActionColor(ActionTone tone, const std::optional<QColor>& color = std::nullopt);
