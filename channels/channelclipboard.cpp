#include "channels/channelclipboard.h"

#include "channels/channelmodel.h"
#include "core/texts.h"
#include "storage/channelcsv.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMimeData>
#include <QRegularExpression>
#include <QStringList>

namespace kvm2 {

const char ChannelMimeType[] = "application/x-kvm2-channels";

namespace {

constexpr int FieldsPerChannel = GridColumnCount - 1;

QStringList channelFields(const ChannelTexts& texts) {
    return QStringList(texts.begin() + ColRx, texts.end());
}

// Pasted lines as rows of the program's channel table, so they pass the checks an imported
// table passes; lines[i] is the line of the pasted text that row i came from.
struct PastedTable {
    QList<QStringList> rows; ///< the 12 grid texts of each channel
    QList<int> lines;
    QList<bool> numbered; ///< the line began with a channel number
};

ClipboardChannels refused(const QString& reason) {
    ClipboardChannels out;
    out.error = reason;
    return out;
}

// Runs the rows through the channel-table checks in one language; the error's line and
// column are those of the pasted text.
ChannelCsvParse checkRows(const PastedTable& table, int language) {
    QString csv = FormatCsvRecord(ChannelCsvHeader(language)) + u'\n';
    for (qsizetype i = 0; i < table.rows.size(); ++i)
        csv += FormatCsvRecord(QStringList{QString::number(i + 1)} + table.rows[i]) + u'\n';
    ChannelCsvParse parse = ParseChannelCsv(csv, language);
    if (!parse.ok && parse.error.line >= 2 && parse.error.line - 2 < table.lines.size()) {
        const qsizetype row = parse.error.line - 2;
        parse.error.line = table.lines[row];
        if (!table.numbered[row] && parse.error.column > 0)
            --parse.error.column;
    }
    return parse;
}

// Tries the grid's language first, then the other one, whose words are then translated.
ClipboardChannels checkedChannels(const PastedTable& table, int language) {
    const int other = language == Chinese ? English : Chinese;
    ChannelCsvParse parse = checkRows(table, language);
    if (!parse.ok) {
        ChannelCsvParse second = checkRows(table, other);
        if (!second.ok)
            return refused(parse.error.text(language));
        parse = second;
    }
    ClipboardChannels out;
    out.ok = true;
    for (const ChannelCsvRow& row : parse.rows)
        out.channels.append(ChannelRecordToTexts(row.record, language));
    return out;
}

bool isHeader(const QStringList& fields) {
    for (int language : {English, Chinese}) {
        const QStringList header = ChannelCsvHeader(language);
        if (fields == header || fields == header.mid(1))
            return true;
    }
    return false;
}

ClipboardChannels readText(const QString& text, int language) {
    static const QRegularExpression lineEnd(QStringLiteral("\r\n|\r|\n"));
    const QStringList lines = text.split(lineEnd);
    PastedTable table;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        if (lines[i].isEmpty())
            continue;
        QStringList fields = lines[i].split(u'\t');
        if (table.rows.isEmpty() && isHeader(fields))
            continue;
        const int line = int(i + 1);
        const bool numbered = fields.size() == GridColumnCount;
        if (numbered)
            fields.removeFirst();
        else if (fields.size() != FieldsPerChannel)
            return refused(QStringLiteral("line %1 has %2 fields, not %3 or %4")
                               .arg(line)
                               .arg(fields.size())
                               .arg(FieldsPerChannel)
                               .arg(GridColumnCount));
        if (table.rows.size() == ChannelCount)
            return refused(QStringLiteral("more than %1 channels").arg(ChannelCount));
        table.rows.append(fields);
        table.lines.append(line);
        table.numbered.append(numbered);
    }
    if (table.rows.isEmpty())
        return {};
    return checkedChannels(table, language);
}

// The program's own form holds grid texts as the grid had them. They are checked like
// pasted text all the same, since any program can put this format on the clipboard; a
// channel without Tx (its Tx and Enc cells emptied) stays without.
ClipboardChannels readOwnForm(const QByteArray& bytes, int language) {
    const QJsonObject root = QJsonDocument::fromJson(bytes).object();
    const int copiedIn = root.value(QLatin1String("language")).toInt(-1);
    const QJsonArray channels = root.value(QLatin1String("channels")).toArray();
    if ((copiedIn != English && copiedIn != Chinese) || channels.isEmpty() ||
        channels.size() > ChannelCount)
        return {};
    PastedTable table;
    QList<bool> withoutTx;
    for (const QJsonValue& channel : channels) {
        const QJsonArray texts = channel.toArray();
        if (texts.size() != FieldsPerChannel)
            return {};
        QStringList fields;
        for (const QJsonValue& text : texts) {
            if (!text.isString())
                return {};
            fields.append(text.toString());
        }
        // An empty channel is empty whatever else its row held (a name typed before the Rx).
        if (fields[ColRx - ColRx].isEmpty())
            fields = QStringList(FieldsPerChannel, QString());
        withoutTx.append(!fields[0].isEmpty() && fields[ColTx - ColRx].isEmpty());
        table.rows.append(fields);
        table.lines.append(int(table.rows.size()));
        table.numbered.append(false);
    }
    ClipboardChannels out = checkedChannels(table, copiedIn);
    if (!out.ok)
        return {};
    for (qsizetype i = 0; i < out.channels.size(); ++i) {
        if (!withoutTx[i])
            continue;
        out.channels[i][ColTx].clear();
        out.channels[i][ColEnc].clear();
    }
    for (ChannelTexts& texts : out.channels)
        texts = TranslateChannelTexts(texts, copiedIn, language);
    return out;
}

} // namespace

QString ChannelsToText(const ChannelTableModel& model, int first, int last) {
    QString out;
    for (int n = first; n <= last; ++n)
        out +=
            (QStringList{QString::number(n)} + channelFields(model.texts(n))).join(u'\t') + u'\n';
    return out;
}

QMimeData* ChannelsToMimeData(const ChannelTableModel& model, int first, int last) {
    QJsonArray channels;
    for (int n = first; n <= last; ++n)
        channels.append(QJsonArray::fromStringList(channelFields(model.texts(n))));
    QJsonObject root;
    root.insert(QLatin1String("language"), model.language());
    root.insert(QLatin1String("channels"), channels);

    auto* data = new QMimeData;
    data->setData(QLatin1String(ChannelMimeType),
                  QJsonDocument(root).toJson(QJsonDocument::Compact));
    data->setText(ChannelsToText(model, first, last));
    return data;
}

ClipboardChannels ReadClipboardChannels(const QMimeData& data, int language) {
    if (data.hasFormat(QLatin1String(ChannelMimeType))) {
        ClipboardChannels own = readOwnForm(data.data(QLatin1String(ChannelMimeType)), language);
        if (own.ok)
            return own;
    }
    if (data.hasText())
        return readText(data.text(), language);
    return {};
}

} // namespace kvm2
