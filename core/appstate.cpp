#include "core/appstate.h"

#include "core/texts.h"
#include "core/textvalue.h"

#include <QLocale>

namespace kvm2 {

QStringList DefaultBandNames() {
    return {QStringLiteral("136 - 150(MHz)"), QStringLiteral("136 - 174(MHz)"),
            QStringLiteral("150 - 174(MHz)"), QStringLiteral("216 - 223(MHz)"),
            QStringLiteral("350 - 370(MHz)"), QStringLiteral("350 - 390(MHz)"),
            QStringLiteral("370 - 390(MHz)"), QStringLiteral("400 - 420(MHz)"),
            QStringLiteral("400 - 470(MHz)"), QStringLiteral("440 - 480(MHz)"),
            QStringLiteral("450 - 470(MHz)"), QStringLiteral("450 - 490(MHz)"),
            QStringLiteral("470 - 650(MHz)")};
}

quint8 ModelIndexFromSetting(const QString& text) {
    if (text.isEmpty())
        return 4;
    // Two's complement AND, as for any integer: -1 gives 15.
    return static_cast<quint8>(RoundHalfEvenToInt(NumericValue(text)) & 15);
}

quint8 LanguageIndexFromSetting(const QString& text) {
    if (text.isEmpty())
        return 0;
    return RoundHalfEvenToInt(NumericValue(text)) == 1 ? 1 : 0;
}

quint8 LanguageIndexForLocale(const QLocale& locale) {
    for (const QString& name : locale.uiLanguages()) {
        switch (QLocale(name).language()) {
        case QLocale::Chinese:
            return Chinese;
        case QLocale::English:
            return English;
        default:
            break;
        }
    }
    return English;
}

void Workspace::startUp(const QString& modelSetting, const QString& languageSetting) {
    state = AppState();
    state.modelIndex = ModelIndexFromSetting(modelSetting);
    state.languageIndex = languageSetting.isEmpty() ? LanguageIndexForLocale(QLocale())
                                                    : LanguageIndexFromSetting(languageSetting);
    state.bandNames = DefaultBandNames();
    state.dataFilePath = UntitledFileName();
    resetBandLimits();
    initImage();
    copyImageToShadow();
}

void Workspace::resetBandLimits() {
    state.bandUpperMHz = HighestBandMHz;
    state.bandLowerMHz = LowestBandMHz;
}

QString Workspace::buildTitle() {
    if (state.dataFilePath.endsWith(QLatin1Char('\\')))
        state.dataFilePath.chop(1);
    return QStringLiteral("KV-M2[%1 - %2 MHz]{ FileName: %3]")
        .arg(state.bandLowerMHz)
        .arg(state.bandUpperMHz)
        .arg(state.dataFilePath);
}

QString Workspace::modelSettingText() const {
    return QString::number(image.at(ImageAddress::ModelByte));
}

} // namespace kvm2
