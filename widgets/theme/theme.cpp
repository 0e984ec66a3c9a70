#include "widgets/theme/theme.h"

#include "widgets/theme/modal_shade.h"

#include <QApplication>
#include <QFontDatabase>
#include <QPalette>

namespace Theme {

const Colors& colors()
{
    static const Colors c;
    return c;
}

bool loadFonts()
{
    static const bool loaded = [] {
        bool ok = true;
        for (const char* file : {":/fonts/Vazirmatn-Regular.ttf", ":/fonts/Vazirmatn-Medium.ttf",
                                 ":/fonts/Vazirmatn-Bold.ttf"})
            ok = QFontDatabase::addApplicationFont(QString::fromLatin1(file)) >= 0 && ok;
        return ok;
    }();
    return loaded;
}

void apply(QApplication& app)
{
    loadFonts();
    QFont font(QString::fromLatin1(fontFamily));
    font.setPointSizeF(10);
    font.setStyleStrategy(QFont::PreferAntialias);
    QApplication::setFont(font);

    const Colors& c = colors();
    QPalette p;
    p.setColor(QPalette::Window, c.surface);
    p.setColor(QPalette::WindowText, c.onSurface);
    p.setColor(QPalette::Base, Qt::white);
    p.setColor(QPalette::AlternateBase, c.surfaceContainer);
    p.setColor(QPalette::Text, c.onSurface);
    p.setColor(QPalette::PlaceholderText, c.outline);
    p.setColor(QPalette::Button, c.surfaceContainer);
    p.setColor(QPalette::ButtonText, c.onSurface);
    p.setColor(QPalette::Highlight, c.primary);
    p.setColor(QPalette::HighlightedText, c.onPrimary);
    p.setColor(QPalette::ToolTipBase, c.onSurface);
    p.setColor(QPalette::ToolTipText, c.surface);
    p.setColor(QPalette::Link, c.primary);
    p.setColor(QPalette::Disabled, QPalette::Text, c.outline);
    p.setColor(QPalette::Disabled, QPalette::ButtonText, c.outline);
    p.setColor(QPalette::Disabled, QPalette::WindowText, c.outline);
    QApplication::setPalette(p);
    app.setStyleSheet(styleSheet());
    ModalShade::install(app);
}

namespace {
// ---- The resource engine's lists, grids, forms and dialogs and the catalogue
// screens, named by object names and dynamic properties set in resources/ and
// products/. Kept in a block of its own.
QString engineStyleSheet()
{
    return QStringLiteral(R"(
QToolButton[iconButton="round"] { border: none; border-radius: 18px; background: transparent; }
QToolButton[iconButton="round"]:hover { background: %surfaceContainer; }
QToolButton[iconButton="accent"] { border: none; border-radius: 18px; background: transparent; }
QToolButton[iconButton="accent"]:hover { background: %primaryContainer; }
QToolButton[iconButton="plain"] { border: none; background: transparent; padding: 1px; }
QToolButton[iconButton="fab"] { background: %primary; border: none; border-radius: 18px; }
QToolButton[iconButton="fab"]:hover { background: %primaryHover; }
QToolButton#exportMenuButton::menu-indicator { image: none; width: 0; }
QPushButton[toolbarButton="true"] { padding: 6px 14px; border-radius: 14px; }
QPushButton[toolbarButton="true"]:hover { background: %primaryContainer; }
QFrame#searchBox { background: white; border: 1px solid %outlineVariant; border-radius: 20px; }
QLineEdit#searchField { border: none; background: transparent; padding: 0 4px; }
QLabel#listError { font-size: 11pt; color: %error; }
QLabel#listEmpty { font-size: 11.5pt; color: %onSurfaceVariant; }
QLabel#dataGridEmptyText { font-size: 11pt; color: %onSurfaceVariant; }
QLabel#fieldLabel { font-weight: 600; color: %onSurface; }
QLabel#helpTitle { font-size: 13pt; font-weight: 700; }
ResourceFormDialog QLabel#formTitle { font-size: 14pt; font-weight: 700; }
ResourcePanelFormDialog QLabel#formTitle { font-size: 13pt; font-weight: 700; }
QLabel#pagerText { font-size: 10.5pt; color: %onSurface; }
QFrame#pagerFrame { background: %surface; border: 1px solid %outlineVariant; border-radius: 12px; }
QFrame#pagerDivider { background: %outlineVariant; }
QLabel#pagerBadge { background: %primary; color: %onPrimary; border-radius: 8px; padding: 0 8px; font-weight: 700; }
QLabel[role="muted"] { color: %onSurfaceVariant; }
QWidget#resourceListScreen { background: %surface; }
QDialog#productLargeDialog { background: %surface; }
QWidget#productLargeDialogHeader { background: white; border-bottom: 1px solid %outlineVariant; }
QLabel#productLargeDialogTitle { font-size: 13pt; font-weight: 700; color: %onSurface; }
QLabel#pendingBadge { background: %primaryContainer; border-radius: 32px; }
QLabel#pendingTitle { font-size: 14pt; font-weight: 700; color: %onSurface; }
QLabel#pendingName { font-size: 11.5pt; font-weight: 600; color: %primary; }
QLabel#pendingDetail { font-size: 10.5pt; color: %onSurface; }
QLabel#pendingText { font-size: 10pt; color: %onSurfaceVariant; padding-top: 6px; }
)");
}

// The shell's and the shared widgets' looks: tooltips, keyboard focus, icon
// buttons, cards and the pages of the shell.
QString shellStyleSheet()
{
    return QStringLiteral(R"(
/* ---- shell and shared widgets ---- */
QToolTip {
  background: %onSurface; color: %surface; border: 1px solid %onSurface;
  padding: 4px 8px; font-size: 9.5pt;
}
QPushButton { border: 2px solid transparent; padding: 6px 20px; }
QPushButton:focus { border-color: %primaryContainer; }
QPushButton[flat="true"], QPushButton[variant="text"] { padding: 4px 10px; }
QPushButton[flat="true"]:focus, QPushButton[variant="text"]:focus { border-color: %primary; }
QPushButton[variant="outlined"] { padding: 8px 22px; }
QPushButton[variant="outlined"]:focus { border: 2px solid %primary; padding: 7px 21px; }
QSpinBox:focus, QDoubleSpinBox:focus, QDateEdit:focus, QTimeEdit:focus { border: 2px solid %primary; }
QCheckBox:focus, QRadioButton:focus { color: %primary; }
QToolButton[iconButton="true"] {
  border: 2px solid transparent; border-radius: 12px; background: transparent; padding: 0;
}
QToolButton[iconButton="true"]:hover { background: %surfaceContainer; }
QToolButton[iconButton="true"]:focus { border-color: %primary; }
QAbstractButton[card="true"] { background: white; border: 2px solid transparent; border-radius: 16px; }
QAbstractButton[card="true"]:hover { border-color: %outlineVariant; }
QAbstractButton[card="true"]:focus { border-color: %primary; }
QLabel#languageName { font-size: 15pt; font-weight: 600; }
QFrame#snackHost QLabel#snackText { color: white; font-size: 10.5pt; }
QFrame#snackHost QPushButton#snackAction { color: %primaryContainer; background: transparent; font-weight: 700; }
QWidget[signinPage="true"] {
  background: qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 %secondaryContainer, stop:0.45 %surface, stop:1 %surface);
}
QScrollArea#signinScroll, QScrollArea#signinScroll > QWidget#qt_scrollarea_viewport, QWidget#signinCanvas {
  background: transparent;
}
QFrame#headerBand {
  border-top-left-radius: 16px; border-top-right-radius: 16px;
  background: qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 %bandTop, stop:1 #ffffff);
}
QLabel#headerSubtitle { font-size: 10pt; color: %secondary; }
QLabel#headerTitle { font-size: 20pt; font-weight: 700; color: %primary; }
QLabel[role="signinIntro"] { font-size: 11pt; color: %onSurfaceVariant; }
QLabel[role="signinNote"] { font-size: 9.5pt; color: %onSurfaceVariant; }
QLabel#noAccount, QLabel#fieldCaption { color: %onSurfaceVariant; }
QLabel#fieldCaption { font-weight: 600; }
QWidget[signinPage="true"] QPushButton[variant="text"]:disabled { color: %outline; background: transparent; }
QLineEdit[role="signinInput"] { font-size: 12pt; }
QLabel#prefixBox {
  background: %surfaceContainer; color: %onSurface; border: 1px solid %outlineVariant;
  border-radius: 12px; font-size: 12pt; font-weight: 600; padding: 0 10px;
}
QLabel#prefixText { color: %onSurfaceVariant; font-size: 12pt; font-weight: 600; background: transparent; }
QFrame#errorBox { background: #FDECEA; border: 1px solid #F5C2BD; border-radius: 12px; }
QLabel#errorBoxText { color: %error; background: transparent; }
QLineEdit[role="codeBox"] {
  font-size: 20pt; font-weight: 700; padding: 0; border-radius: 14px; background: %surface;
}
QLineEdit[role="codeBox"]:focus { background: white; }
QDialog#LogoutConfirmDialog, QDialog#UpdateDialog { background: white; }
QLabel#placeholderTitle { font-size: 15pt; font-weight: 700; color: %onSurface; }
QLabel#placeholderRecord { font-size: 11pt; font-weight: 600; color: %primary; }
QLabel#placeholderText { font-size: 10.5pt; color: %onSurfaceVariant; }
QLabel#panelTitle { font-size: 16pt; font-weight: 700; color: %onSurface; }
QLabel#workspaceEmptyText { font-size: 12pt; color: %onSurfaceVariant; }
QLabel#versionMessage { font-size: 12pt; color: %onSurface; }
QLabel#dialogTitle { font-size: 14pt; font-weight: 700; color: %onSurface; }
QLabel#newVersionReady { font-size: 14pt; font-weight: 700; color: %primary; }
QLabel#changesHeading { font-size: 11.5pt; font-weight: 700; color: %onSurface; }
QLabel#bannerTitle { font-size: 12pt; font-weight: 700; color: %onSurface; border: none; }
QLabel#bannerSubtitle { font-size: 10pt; color: %onSurfaceVariant; border: none; }
QLabel#dialogMessage { font-size: 11pt; color: %onSurfaceVariant; }
)");
}

} // namespace

QString styleSheet()
{
    const Colors& c = colors();
    QString css = QStringLiteral(R"(
QWidget { font-family: "Vazirmatn"; }
QPushButton {
  background: %primary; color: %onPrimary; border: none; border-radius: 18px;
  padding: 8px 22px; min-height: 20px; font-weight: 600;
}
QPushButton:hover { background: %primaryHover; }
QPushButton:disabled { background: %disabledBg; color: %disabledFg; }
QPushButton[flat="true"], QPushButton[variant="text"] {
  background: transparent; color: %primary; padding: 6px 12px;
}
QPushButton[flat="true"]:hover, QPushButton[variant="text"]:hover { background: %primaryContainer; }
QPushButton[variant="outlined"] {
  background: transparent; color: %primary; border: 1px solid %outline;
}
QPushButton[variant="tonal"] { background: %secondaryContainer; color: %onSurface; }
QLineEdit, QPlainTextEdit, QTextEdit, QComboBox, QSpinBox, QDoubleSpinBox {
  background: white; border: 1px solid %outlineVariant; border-radius: 12px;
  padding: 7px 12px; selection-background-color: %primary;
}
QLineEdit:focus, QPlainTextEdit:focus, QTextEdit:focus, QComboBox:focus { border: 2px solid %primary; }
QLineEdit[error="true"] { border: 2px solid %error; }
QLabel[role="title"] { font-size: 18pt; font-weight: 700; color: %onSurface; }
QLabel[role="subtitle"] { font-size: 11pt; color: %onSurfaceVariant; }
QLabel[role="error"] { color: %error; }
QFrame[card="true"] { background: white; border-radius: 16px; }
QWidget[appBar="true"] { background: %surface; border-bottom: 1px solid %outlineVariant; }
QLabel[role="appBarTitle"] { font-size: 14pt; font-weight: 700; }
QScrollArea { background: transparent; border: none; }
QDialog { background: %surface; }
)");
    css += engineStyleSheet();
    css += shellStyleSheet();
    const auto hex = [](const QColor& color) { return color.name(QColor::HexRgb); };
    css.replace(QLatin1String("%primaryHover"), hex(c.primary.lighter(120)));
    css.replace(QLatin1String("%primaryContainer"), hex(c.primaryContainer));
    css.replace(QLatin1String("%surfaceContainer"), hex(c.surfaceContainer));
    css.replace(QLatin1String("%primary"), hex(c.primary));
    css.replace(QLatin1String("%onPrimary"), hex(c.onPrimary));
    css.replace(QLatin1String("%secondaryContainer"), hex(c.secondaryContainer));
    css.replace(QLatin1String("%secondary"), hex(c.secondary));
    css.replace(QLatin1String("%bandTop"), hex(c.primaryContainer.lighter(112)));
    css.replace(QLatin1String("%onSurfaceVariant"), hex(c.onSurfaceVariant));
    css.replace(QLatin1String("%onSurface"), hex(c.onSurface));
    css.replace(QLatin1String("%outlineVariant"), hex(c.outlineVariant));
    css.replace(QLatin1String("%outline"), hex(c.outline));
    css.replace(QLatin1String("%surface"), hex(c.surface));
    css.replace(QLatin1String("%error"), hex(c.error));
    css.replace(QLatin1String("%disabledBg"), hex(c.surfaceContainer));
    css.replace(QLatin1String("%disabledFg"), hex(c.outline));
    return css;
}

} // namespace Theme
