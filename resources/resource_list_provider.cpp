/*
 * Turns a ListQuery into a GET through the container's ApiClient and returns the body as an
 * object. Any other body throws JsonFormatError, which ResourceListEntry::load catches separately
 * to show its unreadable-record text.
 */
#include "resources/resource_list_provider.h"

#include "core/net/api_client.h"
#include "core/util/json_format_error.h"

QCoro::Task<QJsonObject> fetchResourcePage(AppContainer& container, QString apiPath, ListQuery query)
{
    ApiClient& client = container.read(apiClientProvider);
    QueryParams parameters;
    for (const auto& [key, value] : query.toQueryParameters())
        parameters.append({key, QueryParameters::valueText(value)});
    const ApiResponse response = co_await client.get(apiPath, parameters);
    if (!response.body.isObject())
        throw JsonFormatError("list answer: the body is not an object");
    co_return response.body.toObject();
}
