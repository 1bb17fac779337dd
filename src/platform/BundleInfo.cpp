/*
 * Provides build and deployment values through a replaceable process-wide instance. The default
 * instance starts with version values from the build, then lays the JSON file and the environment
 * on top, each later source overwriting the earlier ones.
 */
#include "platform/BundleInfo.h"
#include "platform/ServiceSlot.h"

#include "mizzpet_version.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>

using BundleInfoSlot = ServiceSlot<BundleInfo, DefaultBundleInfo>;

namespace {

const char *const deploymentKeys[] = {"MizzGatewayAPIKey", "ZavudIdazurOrazADI", "MizzGatewayBaseURL"};
} // namespace

BundleInfo &BundleInfo::main() { return *BundleInfoSlot::get(); }

void BundleInfo::setMain(std::shared_ptr<BundleInfo> info) { BundleInfoSlot::set(std::move(info)); }

DefaultBundleInfo::DefaultBundleInfo(const QString &infoJsonPath) {
    m_values.insert(QStringLiteral("CFBundleShortVersionString"), QStringLiteral(MIZZPET_VERSION));
    m_values.insert(QStringLiteral("CFBundleVersion"), QStringLiteral(MIZZPET_BUILD));

    QString path = infoJsonPath;
    // With no path given and no application instance, no file is read.
    if (path.isEmpty() && QCoreApplication::instance())
        path = QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("Info.json"));
    if (!path.isEmpty()) {
        QFile file(path);
        if (file.open(QIODevice::ReadOnly)) {
            // Unparsable JSON or a non-object gives an empty object, so nothing is taken from the
            // file.
            const QJsonObject obj = QJsonDocument::fromJson(file.readAll()).object();
            for (const char *key : deploymentKeys) {
                const QJsonValue v = obj.value(QLatin1String(key));
                // Only non-empty strings count; other JSON types are skipped.
                if (v.isString() && !v.toString().isEmpty()) m_values.insert(QLatin1String(key), v.toString());
            }
        }
    }
    for (const char *key : deploymentKeys) {
        const QString env = qEnvironmentVariable(key);
        if (!env.isEmpty()) m_values.insert(QLatin1String(key), env);
    }
}

std::optional<QString> DefaultBundleInfo::value(const QString &key) const {
    auto it = m_values.constFind(key);
    // An empty stored value reads as absent, just like a missing key.
    if (it == m_values.constEnd() || it->isEmpty()) return std::nullopt;
    return *it;
}
