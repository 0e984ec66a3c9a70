#pragma once

#include <QString>
#include <QStringView>

// The state of a text field that an input formatter sees: its text and the
// caret, as an offset in UTF-16 units.
struct TextEditValue {
    QString text;
    int cursor = 0;

    friend bool operator==(const TextEditValue&, const TextEditValue&) = default;

    // The caret offset just after the `count`-th character of `text` that is
    // not a "," grouping mark; 0 when count is 0, the end when text has fewer.
    static int offsetAfter(QStringView text, int count)
    {
        if (count <= 0)
            return 0;
        int seen = 0;
        for (qsizetype i = 0; i < text.size(); ++i) {
            if (text[i] != QLatin1Char(',') && ++seen == count)
                return static_cast<int>(i + 1);
        }
        return static_cast<int>(text.size());
    }
};
