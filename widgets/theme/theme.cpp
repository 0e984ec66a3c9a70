/*
 * Turns one set of colours into the look of the whole application. apply() registers the bundled
 * fonts, sets font and palette, installs the style sheet and then the modal shade. styleSheet()
 * joins the base rules with four further blocks and replaces tokens such as %primary with values
 * from colors(); the order of the blocks and of the replacements both decide the result. At run
 * time widgets pick their rules by dynamic properties, which setStyleProperty() and setLook()
 * change and re-polish.
 */
#include "widgets/theme/theme.h"

#include "widgets/theme/modal_shade.h"

#include <QApplication>
#include <QFontDatabase>
#include <QPalette>
#include <QResource>
#include <QStyle>
#include <QVariant>
#include <QWidget>

namespace Theme {

// The set is built on the first call and shared by the palette and the style sheet. The reference
// stays valid until the program ends, so callers may keep it.
const Colors& colors()
{
    static const Colors c;
    return c;
}

namespace {

// The bytes of a font file in the resources. Registered by name, Qt would
// read the file onto the heap twice: once to register it and again for the
// font engine of each face it opens. The fonts are stored uncompressed, so
// the bytes are used where they lie in the library, which stays loaded.
QByteArray resourceBytes(const QString& path)
{
    const QResource resource(path);
    // An unknown path gives an empty array, which the font database turns down with -1, so a
    // missing file ends as false from loadFonts().
    if (!resource.isValid())
        return {};
    // A compressed resource's data() is the packed form, which a font engine cannot read, so this
    // branch pays for an unpacked copy that the returned array owns.
    if (resource.compressionAlgorithm() != QResource::NoCompression)
        return resource.uncompressedData();
    // fromRawData() copies nothing: the array only points at the resource, so it is valid just as
    // long as the resource stays registered. Code that unregisters resources while these fonts are
    // in use would leave the font engine reading freed memory.
    return QByteArray::fromRawData(reinterpret_cast<const char*>(resource.data()), resource.size());
}

} // namespace

// Registers the three weights once and gives true only when all of them were accepted. The
// application object must exist before the first call, because the font database needs it.
bool loadFonts()
{
    // A local static runs the lambda on the first call alone. Later calls get the stored answer,
    // so no face is registered twice, and a failure is not tried again.
    static const bool loaded = [] {
        bool ok = true;
        // The registration stands before `&& ok` so that it runs even after a failure. If Regular
        // fails, ok is false, yet Medium and Bold are still registered; with `ok &&` in front they
        // would be skipped. Ids start at 0, so 0 counts as success.
        for (const char* file : {":/fonts/Vazirmatn-Regular.ttf", ":/fonts/Vazirmatn-Medium.ttf",
                                 ":/fonts/Vazirmatn-Bold.ttf"})
            ok = QFontDatabase::addApplicationFontFromData(resourceBytes(QString::fromLatin1(file))) >= 0 && ok;
        return ok;
    }();
    return loaded;
}

// Call once the application object exists, preferably before the first window, so that widgets are
// polished with the final look. A second call is harmless to the fonts and the shade, which are
// set up once, but builds the sheet again and re-polishes the existing widgets.
void apply(QApplication& app)
{
    // Comes first so that the family named below is known when text is first laid out. The result
    // is not checked: without the files Qt falls back to another font and the program still
    // starts.
    loadFonts();
    QFont font(QString::fromLatin1(fontFamily));
    // The sheet's base rule names the family but no size, so text that no rule gives a size of its
    // own keeps these 10 points.
    font.setPointSizeF(10);
    font.setStyleStrategy(QFont::PreferAntialias);
    QApplication::setFont(font);

    const Colors& c = colors();
    // The palette serves what the style sheet does not reach, such as code that paints with
    // palette colours. A role set without a group is written to the active, inactive and disabled
    // groups alike.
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
    // Tooltips are inverted, dark text colour as background and surface as text. The QToolTip rule
    // in shellStyleSheet() uses the same pair, so change both together.
    p.setColor(QPalette::ToolTipBase, c.onSurface);
    p.setColor(QPalette::ToolTipText, c.surface);
    p.setColor(QPalette::Link, c.primary);
    // These must follow the general roles above. Setting Text without a group also writes the
    // disabled group, so in the other order the disabled text would end up in the onSurface colour
    // again.
    p.setColor(QPalette::Disabled, QPalette::Text, c.outline);
    p.setColor(QPalette::Disabled, QPalette::ButtonText, c.outline);
    p.setColor(QPalette::Disabled, QPalette::WindowText, c.outline);
    QApplication::setPalette(p);
    // Setting the sheet on the application makes its rules reach each window, including those
    // opened later, so single widgets need only an object name or a property to be styled.
    app.setStyleSheet(styleSheet());
    ModalShade::install(app);
}

// Use this instead of a bare setProperty() for a property that the style sheet selects on. Qt does
// not match the rules again when a dynamic property changes, so a widget already on screen would
// keep its old look. A null widget is accepted and ignored.
void setStyleProperty(QWidget* widget, const char* name, const QVariant& value)
{
    // An equal value ends here and saves a costly re-polish. A property never set reads as an
    // invalid variant, so a first `false` still counts as a change, while an invalid value for a
    // missing property does nothing.
    if (!widget || widget->property(name) == value)
        return;
    // An invalid value removes a dynamic property, which is how setLook() takes a look away.
    widget->setProperty(name, value);
    // A widget not yet polished reads the property when it is.
    if (!widget->testAttribute(Qt::WA_WState_Polished))
        return;
    // Unpolish drops what the style kept for this widget and polish matches the rules against the
    // new value. Both are needed, in this order; the update() after them then repaints it even
    // when its size stays the same.
    QStyle* style = widget->style();
    style->unpolish(widget);
    style->polish(widget);
    widget->update();
}

// Takes the colour by value, so a shared one from colors() can be passed and stays as it is. Alpha
// runs from 0, clear, to 255, opaque: 128 gives about half.
QColor withAlpha(QColor color, int alpha)
{
    color.setAlpha(alpha);
    return color;
}

// A widget has one look at a time, since a new one overwrites the property. The name must match a
// rule in looksStyleSheet(); an unknown name is stored but changes nothing on screen.
void setLook(QWidget* widget, const QString& look)
{
    // A null or empty look becomes an invalid variant, so the property is removed and the widget
    // falls back to the rules for its type, name and other properties.
    setStyleProperty(widget, "look", look.isEmpty() ? QVariant() : QVariant(look));
}

namespace {
// ---- The resource engine's lists, grids, forms and dialogs and the catalogue
// screens, named by object names and dynamic properties set in resources/ and
// products/. Kept in a block of its own.
QString engineStyleSheet()
{
    // A selector's weight decides first: an object name counts 100, a property or state 10, a
    // class name 1; at equal weight the later rule wins. So `FieldBox QLineEdit` (2) loses to the
    // base `QLineEdit:focus` (11), and the boxes need their own focus and error rules (12) to stay
    // frameless. A day cell that is both today and selected looks selected because that rule comes
    // later. Names such as FieldBox are C++ class names, so renaming a class silently drops its
    // rules.
    return QStringLiteral(R"(
QToolButton[iconButton="round"] { border: none; border-radius: 18px; background: transparent; }
QToolButton[iconButton="round"]:hover { background: %surfaceContainer; }
QToolButton[iconButton="accent"] { border: none; border-radius: 18px; background: transparent; }
QToolButton[iconButton="accent"]:hover { background: %primaryContainer; }
QToolButton[iconButton="plain"] { border: none; background: transparent; padding: 1px; }
QToolButton[iconButton="fab"] { background: %primary; border: none; border-radius: 18px; }
QToolButton[iconButton="fab"]:hover { background: %primaryHover; }
QToolButton#exportMenuButton::menu-indicator { image: none; width: 0; }
/* the outlined look below gives toolbar buttons their padding */
QPushButton[toolbarButton="true"] { border-radius: 14px; }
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

// The looks that widgets take by their "look" property (Theme::setLook): the
// texts of screens and dialogs first, then frames and buttons.
QString looksStyleSheet()
{
    // `*[look=...]` weighs only 10, so a rule that also names a class wins where both set the same
    // thing: on a QLabel with role "subtitle" (11), that role's colour and size stay. A heading
    // named dialogTitle faces a rule of 101, hence the selector with name and look (111), which
    // gives 13pt instead of 14pt. The destructive button needs its own hover rule, because its
    // plain rule equals the base `QPushButton:hover` in weight and comes later, so the background
    // would not change under the mouse.
    return QStringLiteral(R"(
/* ---- looks ---- */
*[look="muted"] { color: %onSurfaceVariant; }
*[look="faint"] { color: %outline; }
*[look="dim"] { color: #757575; }
*[look="error"] { color: %error; }
*[look="strong"] { font-weight: 600; color: %onSurface; }
*[look="bold"] { font-weight: 700; }
*[look="accent"] { font-weight: 600; color: %primary; }
*[look="caption"] { font-weight: 600; color: %onSurfaceVariant; }
*[look="small"] { font-size: 9pt; }
*[look="note"] { font-size: 9pt; color: %onSurfaceVariant; }
*[look="faintNote"] { font-size: 9pt; color: %outline; }
*[look="errorNote"] { font-size: 9pt; color: %error; }
*[look="dimNote"] { font-size: 11px; color: #757575; }
*[look="dateNote"] { font-size: 9pt; color: #757575; }
*[look="faintDetail"] { font-size: 9pt; color: #9E9E9E; }
*[look="detail"] { font-size: 9.5pt; color: %onSurfaceVariant; }
*[look="message"] { font-size: 11pt; color: %onSurfaceVariant; }
*[look="notice"] { font-size: 11pt; color: %onSurface; }
*[look="failure"] { font-size: 11pt; color: %error; }
*[look="emptyNote"] { font-size: 11pt; color: %onSurfaceVariant; padding: 24px; }
*[look="emptyTitle"] { font-size: 12pt; font-weight: 600; color: %onSurface; }
*[look="lead"] { font-size: 16px; color: %onSurfaceVariant; }
/* a heading named dialogTitle keeps this size over the shell's dialog titles */
*[look="heading"], QLabel#dialogTitle[look="heading"] { font-size: 13pt; font-weight: 700; color: %onSurface; }
*[look="sheetTitle"] { font-size: 17px; font-weight: 700; }
*[look="pageHeading"] { font-size: 18pt; font-weight: 700; color: %onSurface; }
*[look="dashboardAmount"] { font-size: 17pt; font-weight: 700; color: %onSurface; }
*[look="cardTitle"] { font-size: 12pt; font-weight: 700; color: %onSurface; }
*[look="detailError"] { font-size: 9.5pt; color: %error; }
*[look="warningNote"] { font-size: 9pt; color: %warning; }
*[look="warningLine"] { font-size: 11pt; color: %errorSnack; }
*[look="alertNote"] { font-size: 11px; color: #B71C1C; }
*[look="variantTitle"] { font-size: 11pt; font-weight: 600; color: %onSurface; }
*[look="variantTitleInactive"] { font-size: 11pt; font-weight: 600; color: %onSurfaceVariant; }
QLabel[look="tag"] {
  background: %surfaceContainer; color: %onSurfaceVariant; border: none; border-radius: 9px;
  padding: 1px 8px; font-size: 9pt;
}
QLabel[look="successBadge"] {
  background: %success; color: white; border-radius: 8px; padding: 1px 8px; font-size: 11px;
}
QLabel[look="pageCount"] { background: #EEEEEE; border-radius: 8px; padding: 6px 14px; }
/* surfaces */
*[look="page"] { background: %surface; }
*[look="clear"] { background: transparent; }
QDialog[look="plain"] { background: white; }
QFrame[card="true"][look="outlined"] { border: 1px solid %outlineVariant; }
QFrame[look="historyRow"] { background: white; border: 1px solid #E0E0E0; border-radius: 10px; }
QFrame[look="divider"] { color: %outlineVariant; }
QFrame[look="lightDivider"] { color: #E0E0E0; }
QPushButton[look="choiceChip"] { background: white; border: 1px solid %outlineVariant; border-radius: 16px; padding: 6px 16px; color: %onSurface; }
QPushButton[look="choiceChip"]:hover { background: %surface; }
QPushButton[look="choiceChip"]:focus { border-color: %primary; }
QPushButton[look="choiceChip"]:checked { background: %primaryContainer; border-color: %primary; color: %onPrimaryContainer; font-weight: 600; }
QTabBar[look="pageTabs"]::tab { padding: 10px 18px; border: none; border-bottom: 3px solid transparent; color: %onSurfaceVariant; background: transparent; }
QTabBar[look="pageTabs"]::tab:selected { color: %primary; border-bottom-color: %primary; font-weight: 600; }
QTabBar[look="pageTabs"]::tab:hover { background: %surfaceContainer; }
QFrame[look="chip"] { background: %surfaceContainer; border: 1px solid %outlineVariant; border-radius: 12px; }
QFrame[look="chip"] QLabel { background: transparent; border: none; color: %onSurface; }
QFrame[look="variantCard"] { background: white; border: 2px solid %outlineVariant; border-radius: 14px; }
QFrame[look="variantCard"][inactive="true"] { background: %surfaceContainer; border-color: %surfaceContainer; }
QFrame[look="variantCard"]:focus { border-color: %primary; }
/* lists */
QListWidget[look="pickList"] { background: white; border: none; border-radius: 12px; }
QListWidget[look="pickList"]::item { border-bottom: 1px solid %outlineVariant; }
QListWidget[look="pickList"]::item:selected { background: %primaryContainer; }
QListWidget[look="plainList"] { border: none; background: white; }
QListWidget[look="plainList"]::item { border-bottom: 1px solid %outlineVariant; }
QListWidget[look="plainList"]::item:selected { background: %surfaceContainer; }
QListWidget[look="outlinedList"] { background: white; border: 1px solid %outlineVariant; border-radius: 10px; }
/* buttons */
QPushButton[look="extended"] { padding: 10px 22px; border-radius: 16px; }
QPushButton[look="destructive"] { background: %error; color: white; }
QPushButton[look="destructive"]:hover { background: %errorHover; }
QPushButton[look="choiceCard"] { background: white; border: 2px solid transparent; border-radius: 14px; padding: 0;
  min-height: 64px; }
QPushButton[look="choiceCard"]:hover { background: %surfaceContainer; border-color: transparent; }
QPushButton[look="choiceCard"]:focus { border-color: %primary; }
QPushButton[look="choiceChip"] {
  background: white; color: %onSurface; border: 1px solid %outlineVariant; border-radius: 14px;
  padding: 4px 14px; font-weight: 400; min-height: 18px;
}
QPushButton[look="choiceChip"]:checked { background: %primaryContainer; border-color: %primary; font-weight: 600; }
QPushButton[look="choiceChip"]:focus { border: 2px solid %primary; }
QToolButton[look="menu"]::menu-indicator { image: none; }
QToolButton[look="tonalRound"] { background: %secondaryContainer; border: 2px solid transparent; border-radius: 20px; }
QToolButton[look="tonalRound"]:focus { border-color: %primary; }
QToolButton[look="chipRemove"] {
  border: 2px solid transparent; border-radius: 11px; color: %onSurfaceVariant; background: transparent;
}
QToolButton[look="chipRemove"]:hover { background: %outlineVariant; }
QToolButton[look="chipRemove"]:focus { border-color: %primary; }
)");
}

// Single widgets of the feature screens, by their object names.
QString screensStyleSheet()
{
    // A focus border that grows takes its width from the padding, so the text does not move:
    // moneyFieldEdit has 1 + 6 pixels above the text at rest and 2 + 5 with focus. For moneySubmit
    // the equal minimum and maximum fix the content height at 46, or 50 when tall. Its tone rules
    // and its disabled rule weigh the same (111), so the disabled one must stay below them for a
    // disabled button to turn grey. Without a tone the button keeps the base %primary background.
    return QStringLiteral(R"(
/* ---- screens ---- */
#bottomSheet {
  background: %surface; border-top-left-radius: 20px; border-top-right-radius: 20px; border: 1px solid %outlineVariant;
}
QListView#suggestionList { background: white; border: 1px solid %outlineVariant; border-radius: 8px; padding: 4px; }
QListView#suggestionList::item { padding: 6px 8px; }
QListView#suggestionList::item:selected { background: %primaryContainer; color: %onPrimaryContainer; }
/* catalogue */
QToolButton#barcodeScanButton { background: white; border: none; border-radius: 20px; }
QToolButton#barcodeScanButton:hover { background: %surfaceContainer; }
QToolButton#barcodeScanButton:focus { border: 2px solid %primary; }
QComboBox#unitSelector {
  font-size: 13px; background: white; color: %onSurface; border: 1px solid %outlineVariant;
  border-radius: 8px; padding: 2px 8px;
}
QDialog#stockHistorySheet { background: white; border-top-left-radius: 16px; border-top-right-radius: 16px; }
/* money */
#customerSummaryBox { border: 1px solid #E0E0E0; border-radius: 12px; }
#customerHistoryInvoice { border: 1px solid #E0E0E0; border-radius: 10px; }
QDialog#moneyDialog { background: white; }
QLabel#moneyFieldLabel { color: %onSurfaceVariant; font-size: 9.5pt; }
QLabel#moneyFieldError { color: #D32F2F; font-size: 9pt; }
QLineEdit#moneyFieldEdit, QComboBox#moneyChoiceBox {
  background: #F5F5F5; border: 1px solid #BDBDBD; border-radius: 10px; padding: 6px 10px; min-height: 24px;
}
QLineEdit#moneyFieldEdit:focus, QComboBox#moneyChoiceBox:focus { border: 2px solid #2196F3; padding: 5px 9px; }
QLineEdit#moneyFieldEdit[invalid="true"] { border: 1px solid #D32F2F; }
QComboBox#moneyChoiceBox::drop-down { border: none; width: 28px; }
QComboBox#moneyChoiceBox::down-arrow { image: url(:/money/icons/chevron_down.svg); width: 14px; height: 14px; }
QFrame#moneySummary { background: #F1F3F4; border-radius: 12px; }
QLabel#moneySummaryHeading { font-weight: 700; }
QLabel#moneyBalanceText { color: #2E7D32; font-weight: 600; }
QPushButton#moneySubmit {
  border: none; border-radius: 12px; color: white; font-weight: 700; font-size: 11pt; padding: 0 16px;
  min-height: 46px; max-height: 46px;
}
QPushButton#moneySubmit[tall="true"] { min-height: 50px; max-height: 50px; }
QPushButton#moneySubmit[tone="green"] { background: #43A047; }
QPushButton#moneySubmit[tone="blue"] { background: #2196F3; }
QPushButton#moneySubmit:focus { border: 2px solid %onSurface; }
QPushButton#moneySubmit:disabled { background: #D6D6D6; color: #7A7A7A; }
QPushButton#moneySubmit QLabel { color: white; font-weight: 700; font-size: 11pt; background: transparent; }
QPushButton#moneySubmit QLabel:disabled { color: #7A7A7A; }
QLabel#moneyMuted { color: %onSurfaceVariant; }
QLabel#moneyDanger { color: #D32F2F; font-weight: 700; }
QFrame#moneyWarning { background: #FFF3E0; border: 1px solid #FFB74D; border-radius: 12px; }
QLabel#moneyWarningText { color: #E65100; }
/* printing */
QPushButton#choiceChip {
  background: white; color: #212121; border: 1px solid #BDBDBD; border-radius: 16px; padding: 6px 16px; font-weight: 400;
}
QPushButton#choiceChip:checked { background: %primary; color: white; border-color: %primary; font-weight: 700; }
QPushButton#choiceChip:focus { border: 2px solid %seed; }
QPushButton#receiptCopiesMinus, QPushButton#receiptCopiesPlus { padding: 0px; border-radius: 18px; font-size: 14pt; }
/* invoice editor */
QFrame#invoiceLinesHeader { background: %surfaceContainer; border-radius: 10px; }
QFrame#invoiceLineRow { border: none; border-bottom: 1px solid %outlineVariant; }
QLabel#invoiceLinesEmpty, QLabel#invoiceShippingHint, QLabel#invoiceLineUnitText { color: %onSurfaceVariant; }
QPushButton#invoiceLineQuantity {
  background: transparent; color: %primary; font-weight: 700; border: 1px solid transparent; border-radius: 8px; padding: 4px 6px;
}
QPushButton#invoiceLineQuantity:hover { background: %primaryContainer; }
QPushButton#invoiceLineQuantity:focus { border: 2px solid %primary; }
QToolButton#invoiceLineStep { border: 1px solid %outlineVariant; border-radius: 15px; background: white; font-size: 13pt; }
QToolButton#invoiceLineStep:focus { border: 2px solid %primary; }
QToolButton#invoiceLineStep:disabled { color: %disabledFg; background: %surface; }
QPushButton#invoiceAddressTile, QPushButton#invoiceDateTile {
  background: white; color: %onSurface; border: 1px solid %outlineVariant; border-radius: 12px; padding: 8px 12px;
  font-weight: 400; text-align: right;
}
QPushButton#invoiceAddressTile:hover, QPushButton#invoiceDateTile:hover { background: %surface; }
QPushButton#invoiceAddressTile:focus, QPushButton#invoiceDateTile:focus { border: 2px solid %primary; }
QPushButton#invoiceAddressTile[placeholder="true"] { color: %onSurfaceVariant; }
QPushButton#invoiceSavePrintButton { background: white; color: %primary; border: 1px solid %primary; }
QPushButton#invoiceSavePrintButton:hover { background: %primaryContainer; }
QPushButton#invoiceSavePrintButton:disabled { background: %disabledBg; color: %disabledFg; border-color: %disabledBg; }
QPushButton#invoiceSaveButton:focus, QPushButton#invoiceSavePrintButton:focus { border: 2px solid %onSurface; }
QLabel#invoiceEditorTotal { color: %onSurface; }
QLabel#invoiceEditorTotal[error="true"] { color: %error; }
QLabel#invoiceEditorMessage { color: %error; }
)");
}

// The shell's and the shared widgets' looks: tooltips, keyboard focus, icon
// buttons, cards and the pages of the shell.
QString shellStyleSheet()
{
    // Borders are kept transparent at rest so that focus or hover only colours them and nothing
    // shifts. Where the width does change, the padding makes up for it: an outlined button has 1 +
    // 8 pixels above and below its text and 2 + 7 with focus, and goToPageButton has 1 + 6 and
    // then 2 + 5. When you change one border or padding, change its partner too, or the button
    // jumps as focus moves through the page.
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
QPushButton#goToPageButton {
  background: %surface; color: %onSurfaceVariant; border: 1px solid %outlineVariant; border-radius: 14px;
  padding: 6px 14px; font-weight: 500;
}
QPushButton#goToPageButton:hover { border-color: %primary; }
QPushButton#goToPageButton:focus { border: 2px solid %primary; padding: 5px 13px; }
QLabel#goToPageTitle { font-size: 13pt; font-weight: 700; color: %onSurface; }
QListWidget#goToPageList { border: 1px solid %outlineVariant; border-radius: 12px; background: white; padding: 4px; font-size: 11pt; }
QListWidget#goToPageList::item { padding: 8px 10px; border-radius: 8px; color: %onSurface; }
QListWidget#goToPageList::item:selected { background: %primaryContainer; color: %onSurface; }
QListWidget#goToPageList QScrollBar:vertical { width: 4px; margin: 6px 0; background: transparent; }
QListWidget#goToPageList QScrollBar::handle:vertical { background: %scrollHandle; border-radius: 2px; min-height: 40px; }
QListWidget#goToPageList QScrollBar::add-line, QListWidget#goToPageList QScrollBar::sub-line { height: 0; }
QListWidget#goToPageList QScrollBar::add-page, QListWidget#goToPageList QScrollBar::sub-page { background: transparent; }
QLabel#goToPageEmpty { color: %onSurfaceVariant; font-size: 10.5pt; }
QLabel#accountAvatar { color: %primary; font-size: 11pt; font-weight: 700; background: transparent; }
QLabel#accountName { font-size: 10.5pt; font-weight: 600; color: %onSurface; background: transparent; }
#appBottomNav { background: white; border-top: 1px solid %outlineVariant; }
)");
}

} // namespace

// Builds the text anew on each call and keeps no copy, so call it when the look is set and not
// once per widget. It works in two steps: first all the blocks are joined, then the tokens are
// replaced in the whole text, so each block can use every token.
QString styleSheet()
{
    const Colors& c = colors();
    // The base rules, lightest in weight, go by widget class and also match subclasses. `flat` is
    // a real QPushButton property, so setFlat(true) is enough to get the text button. That rule
    // stands after `QPushButton:hover` with equal weight, which keeps a flat button from being
    // filled with %primaryHover; its own hover rule then gives the paler tone.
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
    // From here the order counts: a later block overrides an earlier one at equal weight. The
    // engine's dialog titles still win over the shell's `QLabel#dialogTitle` (101), because they
    // name the dialog as well (202).
    css += engineStyleSheet();
    // Must follow the base rules, whose plain `QPushButton` it overrides at equal weight. The base
    // asks for no border and 8 by 22 pixels of padding; the shell has a 2-pixel border and 6 by
    // 20, so the button keeps its size and gains room for a focus ring.
    css += shellStyleSheet();
    css += screensStyleSheet();
    // Last, so that at equal weight a look wins over what the other blocks say:
    // `QPushButton[look="extended"]` gets its own padding although
    // `QPushButton[variant="outlined"]` weighs the same.
    css += looksStyleSheet();
    // Writes six digits and drops the alpha: QColor(0, 128, 255) becomes #0080ff. A token that has
    // to stay translucent needs HexArgb, as %scrollHandle has.
    const auto hex = [](const QColor& color) { return color.name(QColor::HexRgb); };
    // The derived tones first: their names begin with a base colour's name.
    css.replace(QLatin1String("%errorHover"), hex(c.error.lighter(115)));
    // darker(108) divides the brightness by 1.08, so 216 would become 200: an edge just visible
    // against the primaryContainer tone.
    css.replace(QLatin1String("%cardEdge"), hex(c.primaryContainer.darker(108)));
    css.replace(QLatin1String("%versionBox"), hex(c.secondaryContainer.lighter(108)));
    // The only translucent token, written with the alpha first. 70 is 46 in hexadecimal, so the
    // text is #46 followed by the outline colour, about 27 percent opaque, and the page shows
    // through the scroll bar's handle.
    css.replace(QLatin1String("%scrollHandle"),
                QColor(c.outline.red(), c.outline.green(), c.outline.blue(), 70).name(QColor::HexArgb));
    css.replace(QLatin1String("%success"), hex(c.success));
    // Has to come before %error. Replaced the other way round, %errorSnack would turn into the
    // error colour's digits followed by "Snack", which is no colour.
    css.replace(QLatin1String("%errorSnack"), hex(c.errorSnack));
    css.replace(QLatin1String("%warning"), hex(c.warning));
    css.replace(QLatin1String("%seed"), hex(c.seed));
    // Has to come before %onPrimary, which is the start of its name. %primaryContainer does not
    // touch it, since the percent sign is part of each token.
    css.replace(QLatin1String("%onPrimaryContainer"), hex(c.onPrimaryContainer));
    // lighter(120) multiplies the brightness by 1.2, so 150 would become 180. Like
    // %primaryContainer below, it must be replaced before plain %primary.
    css.replace(QLatin1String("%primaryHover"), hex(c.primary.lighter(120)));
    css.replace(QLatin1String("%primaryContainer"), hex(c.primaryContainer));
    css.replace(QLatin1String("%surfaceContainer"), hex(c.surfaceContainer));
    // Safe only after the two longer names that start with it; a new token such as
    // %primarySomething has to be added above this line.
    css.replace(QLatin1String("%primary"), hex(c.primary));
    css.replace(QLatin1String("%onPrimary"), hex(c.onPrimary));
    css.replace(QLatin1String("%secondaryContainer"), hex(c.secondaryContainer));
    css.replace(QLatin1String("%secondary"), hex(c.secondary));
    // lighter(112) can push the brightness past its limit: 240 would become 268, so it stops at
    // 255 and the excess is taken from the saturation, which makes the band paler.
    css.replace(QLatin1String("%bandTop"), hex(c.primaryContainer.lighter(112)));
    // The longer name goes first here too, and likewise for the outline pair below.
    css.replace(QLatin1String("%onSurfaceVariant"), hex(c.onSurfaceVariant));
    css.replace(QLatin1String("%onSurface"), hex(c.onSurface));
    css.replace(QLatin1String("%outlineVariant"), hex(c.outlineVariant));
    css.replace(QLatin1String("%outline"), hex(c.outline));
    // Relies on %surfaceContainer having been replaced further up. %onSurface is not at risk, as
    // its percent sign stands before "on".
    css.replace(QLatin1String("%surface"), hex(c.surface));
    css.replace(QLatin1String("%error"), hex(c.error));
    // The disabled tones are borrowed, not colours of their own. %disabledFg is the outline colour
    // that apply() also gives to disabled text in the palette, so keep the two in step.
    css.replace(QLatin1String("%disabledBg"), hex(c.surfaceContainer));
    css.replace(QLatin1String("%disabledFg"), hex(c.outline));
    // A token without a replace line would still stand here as plain text, and the declaration
    // using it would have no valid colour. Add the line together with a new token.
    return css;
}

} // namespace Theme
