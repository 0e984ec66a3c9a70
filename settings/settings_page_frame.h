#pragma once

#include <QString>

class QLabel;
class QWidget;

// A wrapping plain-text label in grey, `points` large (subtitles, hints).
QLabel* settingsGreyLabel(const QString& text, qreal points);

// `content` in a vertical scroll area, at most `maxWidth` wide and centred at
// the top (0: the full width), with `margin` around it.
QWidget* scrollingPage(QWidget* content, int maxWidth = 0, int margin = 0);

// A full-screen settings page: the app bar with the back arrow and `title`;
// `body` below, at most 700 wide and centred at the top, scrolling.
QWidget* settingsFullPage(const QString& title, QWidget* body);
