// The money readers over any object: customers, bank accounts and cash
// boxes, the cheque record and a customer's summary (which never refuses).
// A record that reads must write back.

#include "cheques/cheque_record.h"
#include "core/util/json_format_error.h"
#include "fuzz/fuzz_target.h"
#include "money/customer_summary.h"
#include "money/money_records.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QJsonDocument document = Fuzz::json(data, size);
    if (!document.isObject())
        return 0;
    const QJsonObject json = document.object();
    Fuzz::tryRead([&] { CustomerRecord::fromJson(json).toJson(); });
    Fuzz::tryRead([&] { BankAccountRecord::fromJson(json).toJson(); });
    Fuzz::tryRead([&] { CashBoxRecord::fromJson(json).toJson(); });
    Fuzz::tryRead([&] { ChequeRecord::fromJson(json); });
    CustomerSummary::fromJson(json);
    return 0;
}
