#pragma once

#include <QSizePolicy>
#include <QStackedWidget>

// Makes `stack` as tall as the page it shows, not as its tallest page: pages
// not shown ignore their size, and the stack resizes on each change.
inline void fitStackToCurrentPage(QStackedWidget* stack)
{
    QObject::connect(stack, &QStackedWidget::currentChanged, stack, [stack] {
        for (int i = 0; i < stack->count(); ++i)
            stack->widget(i)->setSizePolicy(QSizePolicy::Preferred, i == stack->currentIndex()
                                                                        ? QSizePolicy::Preferred
                                                                        : QSizePolicy::Ignored);
        stack->adjustSize();
    });
}
