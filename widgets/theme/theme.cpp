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
/* field and filter boxes: the inputs inside draw no frame of their own, the box is their frame */
FieldBox QLineEdit, FieldBox QPlainTextEdit, FieldBox QComboBox,
FilterBox QLineEdit, FilterBox QComboBox { border: none; background: transparent; padding: 0px; }
FieldBox QLineEdit:focus, FieldBox QPlainTextEdit:focus, FieldBox QComboBox:focus, FieldBox QLineEdit[error="true"],
FilterBox QLineEdit:focus, FilterBox QComboBox:focus, FilterBox QLineEdit[error="true"] { border: none; }
FieldBox QComboBox::drop-down { border: none; width: 22px; }
FilterBox QComboBox::drop-down { border: none; width: 20px; }
FieldBox QComboBox::down-arrow, FilterBox QComboBox::down-arrow {
  image: url(:/engine/icons/expand_more.svg); width: 18px; height: 18px;
}
FieldBox QComboBox:disabled { color: %onSurfaceVariant; }
FieldBox QToolButton { border: none; background: transparent; padding: 2px; border-radius: 14px; }
FilterBox QToolButton { border: none; background: transparent; padding: 2px; border-radius: 12px; }
FieldBox QToolButton:hover, FilterBox QToolButton:hover { background: %surfaceContainer; }
QLabel#filterCaption { color: %primary; }
QLabel#filterToggleLabel { color: %onSurface; }
QLabel#filterToggleLabel[active="true"] { color: %primary; font-weight: 600; }
/* forms */
QScrollArea[formScroll="true"] QScrollBar:vertical { background: transparent; width: 10px; margin: 2px; }
QScrollArea[formScroll="true"] QScrollBar::handle:vertical {
  background: %outlineVariant; border-radius: 3px; min-height: 32px;
}
QScrollArea[formScroll="true"] QScrollBar::handle:vertical:hover { background: %outline; }
QScrollArea[formScroll="true"] QScrollBar::add-line:vertical,
QScrollArea[formScroll="true"] QScrollBar::sub-line:vertical { height: 0px; border: none; }
QScrollArea[formScroll="true"] QScrollBar::add-page:vertical,
QScrollArea[formScroll="true"] QScrollBar::sub-page:vertical { background: none; }
QFrame#panelFormDivider { background: %outlineVariant; border: none; }
JalaliDateTimeField QPushButton[chip="true"] {
  background: white; color: %onSurfaceVariant; border: 1px solid %outlineVariant; border-radius: 8px;
  padding: 3px 14px; min-height: 22px; font-weight: 500;
}
JalaliDateTimeField QPushButton[chip="true"]:hover { background: %surface; }
JalaliDateTimeField QPushButton[chip="true"][selected="true"] {
  background: %secondaryContainer; color: %onSurface; border-color: %secondaryContainer;
}
/* date picker */
QDialog#jalaliDatePicker, QDialog#timePicker { background: white; }
QDialog#jalaliDatePicker QToolButton#dayCell {
  border: none; border-radius: 20px; color: %onSurface; background: transparent; font-size: 10.5pt;
}
QDialog#jalaliDatePicker QToolButton#dayCell:hover { background: %bandTop; }
QDialog#jalaliDatePicker QToolButton#dayCell[today="true"] { border: 2px solid %primary; color: %primary; font-weight: 700; }
QDialog#jalaliDatePicker QToolButton#dayCell[selected="true"] {
  background: %primary; color: %onPrimary; font-weight: 700; border: none;
}
QDialog#jalaliDatePicker QToolButton#dayCell:disabled { color: %outlineVariant; background: transparent; }
QDialog#jalaliDatePicker QToolButton#dayCell[selected="true"]:disabled { background: %outlineVariant; color: %onPrimary; }
QDialog#jalaliDatePicker QToolButton#monthArrow { border: none; border-radius: 18px; background: transparent; }
QDialog#jalaliDatePicker QToolButton#monthArrow:hover { background: %bandTop; }
QDialog#jalaliDatePicker QLabel#monthTitle { font-size: 12pt; font-weight: 700; color: %onSurface; }
QDialog#jalaliDatePicker QLabel#weekday { color: %onSurfaceVariant; font-weight: 600; }
QDialog#jalaliDatePicker QLabel#selectedDate { color: %onSurfaceVariant; }
/* time picker */
QDialog#timePicker QLabel#timeTitle { color: %onSurfaceVariant; font-weight: 600; }
QDialog#timePicker QPushButton#timeSegment {
  background: %surfaceContainer; color: %onSurface; border-radius: 12px;
  font-size: 26pt; font-weight: 600; padding: 2px 10px; min-width: 84px; min-height: 64px;
}
QDialog#timePicker QPushButton#timeSegment[current="true"] { background: %primaryContainer; color: %onPrimaryContainer; }
QDialog#timePicker QLabel#timeColon { font-size: 26pt; font-weight: 600; color: %onSurface; }
/* the engine's confirmation question */
QDialog#resourceConfirmDialog { background: white; }
QDialog#resourceConfirmDialog QLabel#confirmBadge { background: %primaryContainer; border-radius: 20px; }
QDialog#resourceConfirmDialog[destructive="true"] QLabel#confirmBadge { background: #FDECEA; }
QDialog#resourceConfirmDialog QLabel#dialogTitle { font-size: 13pt; font-weight: 700; color: %onSurface; }
QDialog#resourceConfirmDialog QLabel#dialogMessage { font-size: 11pt; color: %onSurfaceVariant; }
QDialog#resourceConfirmDialog[destructive="true"] QPushButton#confirmYes { background: %error; color: white; }
QDialog#resourceConfirmDialog[destructive="true"] QPushButton#confirmYes:hover { background: %errorHover; }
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
/* start-up */
QWidget#SplashScreen {
  background: qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 #FFFFFF, stop:1 %bandTop);
}
QLabel#splashName { font-family: "Vazirmatn"; font-size: 30pt; font-weight: 800; color: %primary; }
QLabel#splashTagline { font-size: 12.5pt; color: %onSurfaceVariant; }
/* pages of the shell: the same surface under the app bar */
QWidget#ProfileScreen, QWidget#SupportScreen, QWidget#VersionChangesPage, QWidget#placeholderScreen,
QWidget#workspacePageArea, QWidget#pageFrame { background: %surface; }
QScrollArea#profileFormScroll, QScrollArea#profileFormScroll QWidget#qt_scrollarea_viewport,
QWidget#profileFormCanvas, QScrollArea#supportScroll, QScrollArea#supportScroll QWidget#qt_scrollarea_viewport,
QWidget#supportCanvas { background: transparent; }
/* profile */
QLineEdit#fieldInput { font-size: 11.5pt; }
QWidget#profileErrorView QLabel#errorIcon { background: #FDECEA; border-radius: 36px; }
QWidget#profileErrorView QLabel#errorText { font-size: 11.5pt; color: %onSurface; }
QPushButton#retryButton, QPushButton#downloadButton { text-align: center; }
QFrame#logoutDivider, QFrame#versionDivider { background: %outlineVariant; }
QPushButton#logoutButton {
  background: transparent; color: %error; border: 1.5px solid %error;
  border-radius: 18px; padding: 8px 22px; text-align: center;
}
QPushButton#logoutButton:hover { background: #FDECEA; }
QPushButton#logoutButton:disabled { color: %outline; border-color: %outlineVariant; background: transparent; }
QLabel#logoutBadge { background: #FDECEA; border-radius: 22px; }
QDialog#LogoutConfirmDialog QPushButton#confirmButton { background: %error; color: white; }
QDialog#LogoutConfirmDialog QPushButton#confirmButton:hover { background: %errorHover; }
/* support */
QLabel#supportBadge { background: %primaryContainer; border-radius: 38px; }
QLabel#supportHeading { font-size: 17pt; font-weight: 700; color: %onSurface; }
QLabel#supportIntro { font-size: 11pt; color: %onSurfaceVariant; }
QLabel#supportClosing { font-size: 10.5pt; font-weight: 600; color: %primary; }
QFrame#supportContactCard { background: white; border-radius: 16px; border: 1px solid transparent; }
QFrame#supportContactCard:hover, QFrame#supportContactCard:focus { border: 1px solid %cardEdge; }
QFrame#supportContactCard QLabel { border: none; }
QLabel#contactTitle { font-size: 12pt; font-weight: 700; color: %onSurface; }
QLabel#contactSubtitle { font-size: 10pt; color: %onSurfaceVariant; }
/* update check */
QFrame#updateBannerCard { background: white; border-radius: 16px; border: 1px solid %primaryContainer; }
QLabel#bannerIcon { background: %primaryContainer; border-radius: 24px; border: none; }
QLabel#versionBadge { background: %primaryContainer; border-radius: 22px; }
QFrame#versionBox[presentation="dialog"] { background: %versionBox; border-radius: 14px; }
QLabel[role="versionInfo"] { font-size: 11pt; color: %onSurface; }
QLabel[role="versionInfo"][tone="required"] { font-weight: 600; color: %error; }
QLabel[role="versionInfo"][tone="optional"] { font-weight: 600; color: %success; }
QFrame#descriptionBox { background: white; border: 1px solid %outlineVariant; border-radius: 12px; }
QScrollArea#descriptionArea, QWidget#descriptionCanvas { background: transparent; border: none; }
QLabel#description { font-size: 10.5pt; color: %onSurfaceVariant; border: none; }
/* workspace: tab strip, side menu, placeholders and the bottom bar of pages */
#tabStrip { background: white; border-bottom: 1px solid %outlineVariant; }
#tabStripRow { background: transparent; }
#tabStrip QScrollArea { background: transparent; border: none; }
#tabStrip QScrollBar:horizontal { height: 5px; background: transparent; }
#tabStrip QScrollBar::handle:horizontal { background: %outlineVariant; border-radius: 2px; }
#tabStrip QScrollBar::add-line, #tabStrip QScrollBar::sub-line { width: 0; }
QLabel#workspaceTabTitle { color: %onSurfaceVariant; font-size: 10.5pt; font-weight: 500; background: transparent; }
QLabel#workspaceTabTitle[selected="true"] { color: %primary; font-weight: 700; }
QScrollArea#sideMenuScroll, QScrollArea#sideMenuScroll #sideMenuList { background: transparent; }
QScrollArea#sideMenuScroll QScrollBar:vertical { width: 4px; margin: 4px 0; background: transparent; }
QScrollArea#sideMenuScroll QScrollBar::handle:vertical { background: %scrollHandle; border-radius: 2px; min-height: 40px; }
QScrollArea#sideMenuScroll QScrollBar::add-line, QScrollArea#sideMenuScroll QScrollBar::sub-line { height: 0; }
QScrollArea#sideMenuScroll QScrollBar::add-page, QScrollArea#sideMenuScroll QScrollBar::sub-page { background: transparent; }
QLabel#placeholderBadge { background: %primaryContainer; border-radius: 36px; }
#appBottomNav { background: white; border-top: 1px solid %outlineVariant; }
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
    // The derived tones first: their names begin with a base colour's name.
    css.replace(QLatin1String("%errorHover"), hex(c.error.lighter(115)));
    css.replace(QLatin1String("%cardEdge"), hex(c.primaryContainer.darker(108)));
    css.replace(QLatin1String("%versionBox"), hex(c.secondaryContainer.lighter(108)));
    css.replace(QLatin1String("%scrollHandle"),
                QColor(c.outline.red(), c.outline.green(), c.outline.blue(), 70).name(QColor::HexArgb));
    css.replace(QLatin1String("%success"), hex(c.success));
    css.replace(QLatin1String("%onPrimaryContainer"), hex(c.onPrimaryContainer));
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
