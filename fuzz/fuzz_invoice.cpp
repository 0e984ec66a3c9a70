// The sales invoice reader (lines, payments, shipping) and the calendar
// events page over any object.

#include "calendar/calendar_event.h"
#include "core/util/json_format_error.h"
#include "fuzz/fuzz_target.h"
#include "sales/sales_invoice.h"

#include <stdexcept>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QJsonDocument document = Fuzz::json(data, size);
    if (!document.isObject())
        return 0;
    const QJsonObject json = document.object();
    Fuzz::tryRead([&] { SalesInvoice::fromJson(json); });
    Fuzz::tryRead([&] { InvoiceShipping::fromJson(json); });
    Fuzz::tryRead([&] { ShippingOptions::fromJson(json); });
    Fuzz::tryRead([&] { CalendarEvent::fromJson(json); });
    Fuzz::tryRead([&] { CalendarEventsPage::fromJson(json); });
    return 0;
}
