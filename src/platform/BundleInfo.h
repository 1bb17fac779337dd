#pragma once

#include <QHash>
#include <QString>
#include <memory>
#include <optional>

// Build and deployment values: the version from the build, deployment values
// ("MizzGatewayAPIKey", "ZavudIdazurOrazADI", "MizzGatewayBaseURL") from an Info.json
// beside the program or from environment variables of the same names (environment wins).
// The gateway key must never be logged, shown, written or put into an error text.
class BundleInfo {
public:
    virtual ~BundleInfo() = default;
    // A missing or non-text (or empty) value reads as absent.
    virtual std::optional<QString> value(const QString &key) const = 0;

    static BundleInfo &main();
    static void setMain(std::shared_ptr<BundleInfo> info);
};

class DefaultBundleInfo : public BundleInfo {
public:
    // Reads `infoJsonPath` when given, else Info.json beside the running program.
    explicit DefaultBundleInfo(const QString &infoJsonPath = {});
    std::optional<QString> value(const QString &key) const override;

private:
    QHash<QString, QString> m_values;
};

// Fixed values, for tests.
class StaticBundleInfo : public BundleInfo {
public:
    explicit StaticBundleInfo(QHash<QString, QString> values) : m_values(std::move(values)) {}
    std::optional<QString> value(const QString &key) const override {
        auto it = m_values.constFind(key);
        if (it == m_values.constEnd()) return std::nullopt;
        return *it;
    }

private:
    QHash<QString, QString> m_values;
};
