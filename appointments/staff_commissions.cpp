#include "appointments/staff_commissions.h"

#include "appointments/appointments_texts.h"
#include "core/util/digits.h"
#include "core/util/json_number.h"

#include <QJsonArray>

#include <cmath>

namespace {

namespace txt = AppointmentTexts;

std::optional<double> parseShare(const QString& text)
{
    const QString ascii = normalizeDigits(text.trimmed());
    bool ok = false;
    const double value = ascii.toDouble(&ok);
    if (!ok || !std::isfinite(value))
        return std::nullopt;
    return value;
}

} // namespace

StaffCommissionModel::StaffCommissionModel(const ServiceRecord& service, QList<StaffRecord> staff)
    : m_serviceId(service.id)
    , m_staff(std::move(staff))
{
    for (const QJsonObject& share : service.staffCommissions) {
        const QString id = staffJsonText(share.value(QLatin1String("staff_id")));
        if (id.isEmpty() || m_stored.contains(id))
            continue;
        const QJsonValue percent = share.value(QLatin1String("commission_percent"));
        m_stored.insert(id, percent.isDouble() ? percent : QJsonValue(0));
        m_selection.append(id);
    }
}

bool StaffCommissionModel::canToggle(const StaffRecord& member) const
{
    return member.isActive || isSelected(member.id);
}

void StaffCommissionModel::setSelected(const QString& id, bool selected)
{
    if (selected && !m_selection.contains(id))
        m_selection.append(id);
    else if (!selected)
        m_selection.removeAll(id);
}

QString StaffCommissionModel::initialText(const QString& id) const
{
    return JsonNumber::text(m_stored.value(id, QJsonValue(0)).toDouble());
}

QJsonObject StaffCommissionModel::requestBody(const QHash<QString, QString>& texts) const
{
    QJsonArray shares;
    for (const QString& id : m_selection) {
        QJsonValue percent = m_stored.value(id, QJsonValue(0));
        if (const auto typed = texts.constFind(id); typed != texts.cend() && typed.value() != initialText(id))
            percent = shareValue(typed.value());
        shares.append(QJsonObject{{QStringLiteral("staff_id"), id}, {QStringLiteral("commission_percent"), percent}});
    }
    return {{QStringLiteral("staff_commissions"), shares}};
}

QString staffShareName(const StaffRecord& member)
{
    QString name = QString(member.name + u' ' + member.lastname).trimmed();
    if (name.isEmpty())
        name = member.phone;
    if (name.isEmpty())
        name = member.id;
    return member.isActive ? name : name + txt::inactiveSuffix;
}

std::optional<QString> validateShareText(const QString& text)
{
    const std::optional<double> value = parseShare(text);
    if (!value)
        return txt::shareInvalid;
    if (*value < 0 || *value > 100)
        return txt::shareRange;
    return std::nullopt;
}

double shareValue(const QString& text)
{
    return parseShare(text).value_or(0);
}
