#include "core/texts.h"

#include <QFile>
#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QtGlobal>

// The table lives in a static library's resources; they must be registered explicitly.
static void initTextResources() {
    Q_INIT_RESOURCE(kvm2_texts);
}

namespace kvm2 {

namespace {

QHash<int, QString> loadTable() {
    initTextResources();
    QHash<int, QString> table;
    QFile file(QStringLiteral(":/kvm2/texts.json"));
    if (!file.open(QIODevice::ReadOnly))
        qFatal("text table resource missing");
    const QJsonArray entries = QJsonDocument::fromJson(file.readAll()).array();
    for (const QJsonValue& entry : entries) {
        const QJsonObject o = entry.toObject();
        const int id = o.value(QLatin1String("id")).toInt();
        table.insert(id, o.value(QLatin1String("en")).toString());
        table.insert(id + 1000, o.value(QLatin1String("zh")).toString());
    }
    return table;
}

const QHash<int, QString>& textTable() {
    static const QHash<int, QString> table = loadTable();
    return table;
}

} // namespace

QString LoadText(TextId text, int language) {
    const int id = (language == Chinese ? 1000 : 0) + static_cast<int>(text);
    const auto it = textTable().constFind(id);
    if (it == textTable().constEnd()) {
        qCritical("text %d is not in the text table", id);
        return QString();
    }
    return *it;
}

QString FormatText(TextId id, int language, const QStringList& values) {
    const QString pattern = LoadText(id, language);
    QString out;
    out.reserve(pattern.size());
    for (qsizetype i = 0; i < pattern.size(); ++i) {
        const int digit =
            i + 1 < pattern.size() && pattern[i] == u'%' ? pattern[i + 1].digitValue() : -1;
        if (digit >= 1 && digit <= values.size()) {
            out += values[digit - 1];
            ++i;
        } else {
            out += pattern[i];
        }
    }
    return out;
}

QString VisibleText(const QString& text) {
    QString out;
    out.reserve(text.size());
    for (QChar c : text) {
        const char16_t u = c.unicode();
        if (u < 0x20 || (u >= 0x7F && u <= 0x9F))
            out += QStringLiteral("\\x%1").arg(int(u), 2, 16, QLatin1Char('0'));
        else
            out += c;
    }
    return out;
}

bool HasText(int id) {
    return textTable().contains(id);
}

} // namespace kvm2
