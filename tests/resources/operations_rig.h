#pragma once

// What the tests of a resource list's operations share: a list's operations
// over a plain view in a window against the stand-in (Rig), server answers
// as the client reports them, and the values of a filled-in form.

#include "widgets/feedback/feedback.h"
#include "widgets/feedback/snack_host.h"
#include "core/net/api_error.h"
#include "widgets/net/no_internet_dialog.h"
#include "widgets/theme/theme.h"
#include "platform/fakes/fake_connectivity.h"
#include "platform/fakes/fake_file_saver.h"
#include "resources/list_pager.h"
#include "resources/resource_field_slot.h"
#include "resources/resource_form_dialog.h"
#include "resources/resource_operations.h"
#include "resources/resource_panel_form_dialog.h"
#include "tests/resources/list_fixture.h"

#include <QJsonArray>
#include <QLabel>
#include <QToolButton>
#include <QJsonDocument>
#include <QLineEdit>

#include <limits>
#include <stdexcept>

Q_DECLARE_METATYPE(ListPresentation)
Q_DECLARE_METATYPE(std::exception_ptr)

namespace ListTest {

using Ops = ResourceOperations<Gadget>;

// The JSON of `text`; nothing for an empty text.
inline QJsonValue json(const QByteArray& text)
{
    if (text.isEmpty())
        return {};
    const QJsonDocument document = QJsonDocument::fromJson(text);
    return document.isObject() ? QJsonValue(document.object()) : QJsonValue(document.array());
}

// A failure the server answered with `status` and `body`.
inline std::exception_ptr answered(int status, const QByteArray& body, const QString& message = QStringLiteral("پیام"))
{
    return std::make_exception_ptr(ApiError(ClientErrorKind::BadResponse, message, status, json(body), true));
}

// One list's operations over a plain view in the harness window.
struct Rig {
    explicit Rig(ListPresentation presentation, GadgetSetup setup = {})
    {
        harness.seedGadgets(3, setup.apiPath);
        view = harness.show(new QWidget);
        ops = std::make_shared<Ops>(harness.container(), gadgetDefinition(setup), gadgetProvider(setup.apiPath),
                                    presentation, view);
        QObject::connect(&harness.container(), &AppContainer::invalidated, view, [this](const void* provider) {
            if (provider == &ops->provider())
                ++invalidations;
        });
    }
    Gadget first() { return Gadget::fromJson(harness.collection(ops->definition().apiPath).records().first()); }
    QList<StandinRecord> sent(const QByteArray& method)
    {
        QList<StandinRecord> out;
        for (const StandinRecord& record : harness.standin().requests()) {
            if (record.method == method)
                out.append(record);
        }
        return out;
    }

    ListHarness harness;
    QWidget* view = nullptr;
    std::shared_ptr<Ops> ops;
    int invalidations = 0;
};

inline FormValues gadgetValues()
{
    return {{QStringLiteral("name"), QStringLiteral("چای سبز")},
            {QStringLiteral("price"), QStringLiteral("12000")},
            {QStringLiteral("note"), std::nullopt}};
}

} // namespace ListTest
