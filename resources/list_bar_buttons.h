#pragma once

class QIcon;
class QPushButton;
class QString;
class QToolButton;
class QWidget;

// The buttons of a list's bars, ready-made so that a feature's own entry in a
// list's toolbar or app bar looks and behaves like the engine's export
// buttons beside it.

// A panel toolbar button: outlined, an 18 px icon before its text, a pointing
// cursor (the style sheet's `toolbarButton` look).
QPushButton* makeToolbarButton(const QIcon& icon, const QString& text, QWidget* parent);

// A page app-bar button: a round 40 x 40 icon button with a 22 px icon; the
// label is its tooltip and its accessible name.
QToolButton* makeAppBarButton(const QIcon& icon, const QString& label, QWidget* parent);

// Gives an existing tool button the app-bar button's look (for a button a
// class creates itself, such as one with a menu).
void styleAppBarButton(QToolButton* button, const QIcon& icon, const QString& label);
