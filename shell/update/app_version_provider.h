#pragma once

#include "core/state/async_value.h"
#include "core/state/notifier.h"
#include "core/state/provider.h"
#include "shell/update/app_version_model.h"

#include <QString>

#include <QCoro/QCoroTask>

#include <memory>

class ApiClient;

// The platform the update check asks about. The vendor publishes the desktop
// program's packages under this name; it stays so as long as the server
// answers for it.
inline constexpr char kUpdateCheckPlatform[] = "windows";

// GET /appversion/version for this program's version and build: the model,
// or ApiError / JsonFormatError.
QCoro::Task<AppVersionModel> fetchAppVersion(std::shared_ptr<ApiClient> client, QString version, QString build);

// The update check of this run: it starts when the holder is created (on its
// first read) and runs once; its answer is shared by the dashboard's banner,
// the dialog and the version changes page. Nothing asks again.
class AppVersionNotifier : public StateNotifier<AsyncValue<AppVersionModel>> {
    Q_OBJECT
public:
    AppVersionNotifier(std::shared_ptr<ApiClient> client, QString version, QString build,
                       QObject* parent = nullptr);

    // True when the check answered that a newer version exists.
    bool hasUpdate() const { return state().hasData() && state().value()->hasUpdate; }

private:
    QCoro::Task<void> check(std::shared_ptr<ApiClient> client, QString version, QString build);
};

// The version and build number come from the device information plug-in (the
// host's version block, "2.2.6+1" → "2.2.6" and "1").
extern const Provider<AppVersionNotifier> appVersionProvider;
