#pragma once

#include "products/unit_of_measure.h"
#include "sales/invoice_line.h"

#include <QList>
#include <QWidget>

class AppContainer;
class QLabel;
class QPushButton;
class QToolButton;
class QVBoxLayout;
class UnitSelector;

// A header cell of a lines table: the label in bold, centred, `width` wide
// (0: it takes the free width, shared by stretch).
QLabel* linesHeaderCell(const QString& label, int width, QWidget* parent = nullptr);

// The lines of an invoice being written, as a table: "محصول", "واحد",
// "تعداد" (minus, the quantity, plus), "قیمت واحد", "جمع", "حذف". It holds no
// lines of its own: the editor sets them after every change and hears what
// the user asks through the signals, by row. Rows are kept and updated in
// place (only a row whose line changed is drawn again), so a change in a
// long invoice costs one row, not the table.
//
// Keyboard: every control is in the tab chain; on the quantity, Return or
// Space opens the quantity dialog and "+" or "-" steps it.
class InvoiceLinesTable : public QWidget {
    Q_OBJECT
public:
    explicit InvoiceLinesTable(AppContainer& container, QWidget* parent = nullptr);
    ~InvoiceLinesTable() override;

    void setLines(const QList<InvoiceLine>& lines);
    int rowCount() const;

    QLabel* emptyLabel() const { return m_empty; }
    QLabel* nameLabel(int row) const;
    QLabel* unitLabel(int row) const;
    UnitSelector* unitSelector(int row) const;   // null for a line without unit group
    QToolButton* stepDownButton(int row) const;
    QPushButton* quantityButton(int row) const;
    QToolButton* stepUpButton(int row) const;
    QLabel* priceLabel(int row) const;
    QLabel* totalLabel(int row) const;
    QToolButton* removeButton(int row) const;

Q_SIGNALS:
    void stepRequested(int row, bool up);
    void quantityRequested(int row);
    void unitChosen(int row, const UnitOfMeasure& unit);
    void removeRequested(int row);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct Row;
    Row* makeRow();
    void showLine(Row& row, const InvoiceLine& line);
    int indexOf(const Row* row) const;
    const Row* shownRow(int index) const;   // null past the lines

    AppContainer& m_container;
    QVBoxLayout* m_rowsLayout = nullptr;
    QLabel* m_empty = nullptr;
    QList<Row*> m_rows;
    int m_shown = 0;
};
