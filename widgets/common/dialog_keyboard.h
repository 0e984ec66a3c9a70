#pragma once

class QDialog;
class QWidget;

// The keyboard in a dialog that holds a form, as a user expects it:
//   - it opens with the keyboard on its first field (not on a close icon
//     that Space would press);
//   - Return or Enter on a focused button presses that button, whatever its
//     auto-default;
//   - with `screenOrder`, Tab walks the controls in the order they show on
//     screen: row by row from the top, each row from its leading side (the
//     right in a right-to-left layout).
// Call once, after the dialog's widgets are made.
void keepFormKeyboard(QDialog* dialog, bool screenOrder = false);

// The first field of `root` a user types into or chooses in (a line edit, a
// text box, a spin box, a combo box), in Tab order: visible, enabled and
// editable; else its first control that takes Tab; null when none.
QWidget* firstFormField(QWidget* root);

// Sets the Tab order of `root`'s visible controls to their order on screen.
void followScreenOrder(QWidget* root);
